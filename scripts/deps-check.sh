#!/usr/bin/env bash
# Holds when everything the build reads and everything the tests and scripts start
# comes from a Debian package that scripts/setup.sh installs, that one of those
# packages pulls in, or that every Debian root has (Essential or Priority: required).
#
# What is looked at, as the build actually used it:
#   - headers: the compiler's dependency records (`ninja -t deps`);
#   - CMake's own files: what the configure step read (build.ninja's re-run rule);
#   - tools: the programs build.ninja runs (compiler, archiver, cmake, moc, rcc);
#   - libraries: every file on the link lines, and what the built programs load (ldd);
#   - programs: those the shell scripts, the Makefile, CMake's test commands and the
#     C++ sources (QProcess with a fixed name) start.
# Each file is traced to its package through dpkg's file lists; a file that no package
# owns (put there by hand) fails too. Reads only local files: no network.
#
# Usage: scripts/deps-check.sh [BUILD_DIR]      (default: build)
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$(cd "${1:-build}" 2>/dev/null && pwd) || { echo "deps-check: no build folder ${1:-build}" >&2; exit 2; }
[ -f "$build/build.ninja" ] || { echo "deps-check: $build holds no build.ninja; build first" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# --- The packages setup.sh names, and what installing them brings -----------------------
sed -n '/^packages=(/,/^)/p' scripts/setup.sh | sed '1d;$d' | sed 's/#.*//' | tr -s ' \t' '\n' | grep -v '^$' \
  | sort -u > "$work/named"
[ -s "$work/named" ] || { echo "deps-check: no packages=( ... ) list in scripts/setup.sh" >&2; exit 2; }

# What apt would install on a root that has nothing yet: the same resolver as setup.sh,
# from the local package lists, against an empty status.
if apt-get -s -q -o Dir::State::status=/dev/null -o Debug::NoLocking=1 install --no-install-recommends \
     $(cat "$work/named") > "$work/sim" 2> "$work/sim.err"; then
  awk '$1 == "Inst" { print $2 }' "$work/sim" > "$work/closure"
  how="apt-get's plan for a fresh root"
else
  # No package lists (never updated): follow the installed packages' own dependencies.
  dpkg-query -W -f='${Package}\t${Pre-Depends}, ${Depends}\t${Provides}\n' > "$work/status"
  awk -F'\t' '
    function clean(d) { sub(/^ +/, "", d); sub(/ .*/, "", d); sub(/:.*/, "", d); return d }
    FILENAME == ARGV[1] { have[$1] = 1; deps[$1] = $2
      n = split($3, pr, ","); for (i = 1; i <= n; i++) { p = clean(pr[i]); if (p != "") prov[p] = prov[p] " " $1 }
      next }
    { queue[++tail] = $1 }
    END {
      while (head < tail) {
        p = queue[++head]; if (p in seen) continue; seen[p] = 1
        if (!(p in have)) { m = split(prov[p], alt, " "); for (j = 1; j <= m; j++) queue[++tail] = alt[j]; continue }
        print p
        n = split(deps[p], clause, ",")
        for (i = 1; i <= n; i++) {
          k = split(clause[i], alt, "|")
          for (j = 1; j <= k; j++) { d = clean(alt[j]); if (d != "" && ((d in have) || (d in prov))) queue[++tail] = d }
        }
      }
    }' "$work/status" "$work/named" > "$work/closure"
  how="the installed packages' dependencies (no package lists: run apt-get update for apt's own plan)"
fi
dpkg-query -W -f='${Package}\t${Essential}\t${Priority}\n' \
  | awk -F'\t' '$2 == "yes" || $3 == "required" { print $1 }' > "$work/base"
cat "$work/named" "$work/closure" "$work/base" | sort -u > "$work/provided"

# --- What the build read ----------------------------------------------------------------
# Lines: KIND <tab> PATH
outside() { grep -v -e "^$root/" -e "^$build/" | grep '^/'; }
{
  ninja -C "$build" -t deps 2>/dev/null | sed -n 's/^ \{4\}//p' | outside | sed 's/^/header\t/'
  awk '/^build build\.ninja:/ { on = 1 } on { print } on && /^$/ { exit }' "$build/build.ninja" \
    | tr ' ' '\n' | sed 's/\$$//' | outside | sed 's/^/cmake file\t/'
  grep -E '^\s+(command|COMMAND) = ' "$build/build.ninja" "$build/CMakeFiles/rules.ninja" 2>/dev/null \
    | grep -oE '(^|[ =])/usr/[A-Za-z0-9_./+-]+' | sed 's/^[ =]//' | sed 's/^/build tool\t/'
  find "$build" -name AutogenInfo.json -exec grep -hoE '"[A-Z_]+_EXECUTABLE" : "/[^"]+"' {} + 2>/dev/null \
    | sed -E 's/.*: "(.*)"/build tool\t\1/'
  grep -E '^\s+LINK_LIBRARIES = ' "$build/build.ninja" | tr ' ' '\n' | grep '^/' | outside | sed 's/^/linked\t/'
  cxx=$(awk -F= '/^CMAKE_CXX_COMPILER:FILEPATH=/ { print $2 }' "$build/CMakeCache.txt")
  for l in $(grep -E '^\s+LINK_LIBRARIES = ' "$build/build.ninja" | tr ' ' '\n' | sed -n 's/^-l\([A-Za-z0-9_+.-]*\)$/\1/p' | sort -u); do
    f=$("${cxx:-c++}" -print-file-name="lib$l.so")
    [ "${f#/}" != "$f" ] || f=$("${cxx:-c++}" -print-file-name="lib$l.a")
    if [ "${f#/}" != "$f" ]; then printf 'linked\t%s\n' "$f"; else printf 'missing\t-l%s (no library file)\n' "$l"; fi
  done
  find "$build" -maxdepth 3 -type f -perm -u+x ! -name '*.so*' ! -name '*.sh' \
    -exec sh -c 'head -c 4 "$1" | grep -q ELF' _ {} \; -print 2>/dev/null \
    | while read -r exe; do ldd "$exe" 2>/dev/null; done \
    | sed -n 's/.*=> \(\/[^ ]*\) (.*/\1/p' | sort -u | sed 's/^/loaded\t/'
} | sort -u > "$work/used"

# --- What the tests and scripts start ---------------------------------------------------
scripts=$(ls scripts/*.sh tests/*/*.sh .ci/run 2>/dev/null)
# The first word of every command in a shell text, and of the command after exec, sudo,
# timeout, find -exec and the like. Quoted texts, comments, here-documents, array values,
# arithmetic and case patterns start nothing.
read -r -d '' commands_awk <<'AWK'
BEGIN {
  split("if then elif else do while until ! time { coproc", kw, " "); for (i in kw) stay[kw[i]] = 1
  split("fi done esac } ]] ;;", kw, " "); for (i in kw) closer[kw[i]] = 1
  split("for case select function [[ in", kw, " "); for (i in kw) stop[kw[i]] = 1
  split("exec sudo command nohup setsid env nice xargs timeout flock", kw, " "); for (i in kw) prefix[kw[i]] = 1
  split("-d -a -E -I -L -n -P -s -k -u -C", kw, " "); for (i in kw) witharg[kw[i]] = 1
}
function word_end(why) {
  if (w == "") return
  if (skipnext) { skipnext = 0; w = ""; return }
  if (why == ")" && depth == 0) { w = ""; cmd = 1; return }   # a case pattern
  if (cmd) {
    if (w ~ /^[A-Za-z_][A-Za-z0-9_]*(\[[^]]*\])?\+?=/) { w = ""; return }
    if (w in stay) { w = ""; return }
    if (w in closer) { w = ""; cmd = 0; return }
    if (w in stop) { w = ""; cmd = 0; return }
    print w
    cmd = 0; if (w in prefix) aftprefix = 1
  } else if (!aftprefix && (w == "-exec" || w == "-execdir")) {
    aftprefix = 1                                              # find runs what follows
  } else if (aftprefix) {
    if (optarg) { optarg = 0; w = ""; return }
    if (w ~ /^-/ || w ~ /^[0-9.]+[smhd]?$/ || w ~ /^[A-Za-z_][A-Za-z0-9_]*=/) { optarg = (w in witharg); w = ""; return }
    aftprefix = 0; print w
    if (w in prefix) aftprefix = 1
  }
  w = ""
}
FNR == 1 { depth = 0; top = "N"; heredoc = ""; w = ""; cmd = 1; array = 0 }
heredoc != "" { t = $0; if (hstrip) sub(/^\t+/, "", t); if (t == heredoc) heredoc = ""; next }
{
  line = $0; n = length(line); pend = ""; cont = 0
  for (i = 1; i <= n; i++) {
    c = substr(line, i, 1); c2 = substr(line, i, 2)
    if (top == "S") { if (c == "\047") top = st[depth--]; else w = w c; continue }
    if (top == "A") { if (c2 == "))") { top = st[depth--]; i++ } continue }
    if (top == "P") { if (c == "}") top = st[depth--]; continue }
    if (top == "D") {
      if (c == "\\") { i++; continue }
      if (c == "\"") { top = st[depth--]; continue }
      if (c2 == "$(" && substr(line, i, 3) != "$((") { word_end(); st[++depth] = top; top = "N"; i++; cmd = 1; continue }
      if (c2 == "$(") { st[++depth] = top; top = "A"; i += 2; w = w "$"; continue }
      if (c2 == "${") { st[++depth] = top; top = "P"; i++; w = w "$"; continue }
      w = w c; continue
    }
    # normal text
    if (array) { if (c == ")") array = 0; continue }
    if (c == "\\") { if (i == n) cont = 1; else w = w substr(line, i + 1, 1); i++; continue }
    if (c == "#" && w == "") break
    if (c == "\047") { st[++depth] = top; top = "S"; continue }
    if (c == "\"") { st[++depth] = top; top = "D"; w = w "\""; continue }
    if (substr(line, i, 3) == "$((") { st[++depth] = top; top = "A"; i += 2; w = w "$"; continue }
    if (c2 == "$(") { word_end(); st[++depth] = top; top = "N"; i++; cmd = 1; continue }
    if (c2 == "${") { st[++depth] = top; top = "P"; i++; w = w "$"; continue }
    if (c2 == "<<" && substr(line, i, 3) != "<<<") {
      word_end(); rest = substr(line, i + 2); hs = (rest ~ /^-/)
      if (match(rest, /^-?[ \t]*["\047]?[A-Za-z_][A-Za-z0-9_]*/)) { t = substr(rest, 1, RLENGTH); gsub(/^-?[ \t]*["\047]?/, "", t); pend = t; phs = hs
        i += 1 + RLENGTH; if (substr(line, i + 1, 1) ~ /["\047]/) i++ }
      continue
    }
    if (c2 == "<(" || c2 == ">(") { word_end(); st[++depth] = top; top = "N"; i++; cmd = 1; continue }
    if (c == ">" || c == "<") { if (w ~ /^[0-9]*$/ || w == "&") w = ""; else word_end(); skipnext = 1
      while (substr(line, i + 1, 1) ~ /[>&|]/) i++
      if (substr(line, i + 1, 1) ~ /[0-9-]/ && substr(line, i, 1) == "&") skipnext = 0
      continue }
    if (c == "(" && w ~ /=$/) { w = ""; array = 1; continue }
    if (c2 == "()") { word_end(); i++; continue }
    if (c == "(") { word_end(); st[++depth] = top; top = "N"; cmd = 1; continue }
    if (c == ")") { word_end(")"); if (depth > 0) top = st[depth--]; cmd = 0; continue }
    if (c == "`") { word_end(); if (bq) { bq = 0; top = st[depth--]; cmd = 0 } else { bq = 1; st[++depth] = top; top = "N"; cmd = 1 } continue }
    if ((c == "{" || c == "}") && (w != "" || substr(line, i + 1, 1) !~ /^([ \t;]|$)/)) { w = w c; continue }
    if (c ~ /[;&|{}]/) { word_end(); cmd = 1; aftprefix = 0; continue }
    if (c ~ /[ \t]/) { word_end(); continue }
    w = w c
  }
  if (top == "N" && !cont) { word_end(); cmd = 1; aftprefix = 0 } else if (cont) word_end()
  if (pend != "") { heredoc = pend; hstrip = phs }
}
AWK
commands_of() { awk "$commands_awk" "$@"; }
# The names of the functions a script defines: those are not programs.
functions_of() { grep -hoE '^\s*(function\s+)?[A-Za-z_][A-Za-z0-9_-]*\s*\(\)' "$@" | sed -E 's/^\s*(function\s+)?//; s/\s*\(\)//'; }
{
  commands_of $scripts
  # The Makefile's recipes, with make's own variables and functions set aside.
  sed -n 's/^\t[@-]*//p' Makefile | sed -E 's/\$\(shell /$(/g; s/\$\([A-Za-z_]+\)/VAR/g' | commands_of /dev/stdin
  # The interpreters named on the first line of scripts.
  for f in scripts/* tests/*/*.sh .ci/run; do
    sed -n '1s/^#! *//p' "$f" | awk '{ print $1; if ($1 ~ /\/env$/) print $2 }'
  done
  # Commands of CMake's tests, and programs the C++ code starts by a fixed name.
  grep -rhoE 'COMMAND +[A-Za-z0-9_./+-]+' --include=CMakeLists.txt . 2>/dev/null | awk '{ print $2 }'
  grep -rhoE '(start|execute|startDetached)\(QStringLiteral\("[^"/]+"' tests bench 2>/dev/null | sed -E 's/.*\("//; s/"$//'
} | sort -u > "$work/words"
functions_of $scripts | sort -u > "$work/functions"
compgen -b -k | sort -u > "$work/builtins"
while read -r word; do
  case "$word" in
    */*) [ "${word#/}" != "$word" ] || continue ;;     # a path in the project: ours
  esac
  [[ "$word" =~ ^[A-Za-z0-9_./+-]+$ ]] || continue       # variables and the like
  grep -qxF -- "$word" "$work/functions" "$work/builtins" && continue
  # Looked up where a Debian root keeps its programs, not in this shell's own PATH.
  if f=$(PATH=/usr/sbin:/usr/bin:/sbin:/bin type -P -- "$word"); then printf 'program\t%s\n' "$f"; else printf 'missing\t%s (a program not found on this machine)\n' "$word"; fi
done < "$work/words" >> "$work/used"

# --- Each file to its package -----------------------------------------------------------
# A path and the file it leads to are both looked up, each also without /usr in front
# (dpkg records some files under /lib or /bin); a symlink's package (the -dev package
# of an unversioned .so) and its target's package must both be provided.
awk -F'\t' '$1 != "missing" { print $2 }' "$work/used" > "$work/paths"
xargs -r -d '\n' realpath -m -- < "$work/paths" > "$work/real"
paste "$work/paths" "$work/real" > "$work/pairs"
awk '{ n = FILENAME; sub(/.*\//, "", n); sub(/\.list$/, "", n); sub(/:.*/, "", n); print $0 "\t" n }' \
  /var/lib/dpkg/info/*.list > "$work/owners"

awk -F'\t' -v provided="$work/provided" -v owners="$work/owners" -v pairs="$work/pairs" '
  BEGIN {
    while ((getline l < provided) > 0) ok[l] = 1
    while ((getline l < owners) > 0) { split(l, o, "\t"); if (owner[o[1]] == "") owner[o[1]] = o[2]; else if (index(" " owner[o[1]] " ", " " o[2] " ") == 0) owner[o[1]] = owner[o[1]] " " o[2] }
    while ((getline l < pairs) > 0) { split(l, p, "\t"); real[p[1]] = p[2] }
  }
  function owners_of(path,   r, alt) {
    r = owner[path]
    if (path ~ /^\/usr\/(lib|lib32|lib64|libx32|bin|sbin)\//) { alt = substr(path, 5); if (owner[alt] != "") r = r " " owner[alt] }
    return r
  }
  $1 == "missing" { bad[++nbad] = $2; next }
  {
    kind = $1; path = $2
    list = owners_of(path) " " owners_of(real[path])
    n = split(list, pk, " ")
    if (n == 0) { bad[++nbad] = path " (" kind "): belongs to no Debian package"; next }
    for (i = 1; i <= n; i++) {
      if (pk[i] in ok || (pk[i] SUBSEP path) in told) continue
      told[pk[i], path] = 1
      if (!(pk[i] in count)) order[++npk] = pk[i]
      if (++count[pk[i]] <= 3) example[pk[i]] = example[pk[i]] (count[pk[i]] > 1 ? ", " : "") path " (" kind ")"
    }
    checked++
  }
  END {
    for (i = 1; i <= npk; i++) {
      q = order[i]
      bad[++nbad] = q ": " example[q] (count[q] > 3 ? sprintf(" and %d more", count[q] - 3) : "")
    }
    if (nbad) {
      print "deps-check: used by the build, the tests or the scripts, but installed by nothing in scripts/setup.sh:"
      for (i = 1; i <= nbad; i++) print "  " bad[i]
      exit 1
    }
    printf "deps-check: the %d files and programs the build, tests and scripts use come from the packages of scripts/setup.sh\n", checked
  }' "$work/used"
status=$?
[ $status -eq 0 ] || echo "deps-check: (packages provided = those named, $how, and the Essential/required ones)"
exit $status
