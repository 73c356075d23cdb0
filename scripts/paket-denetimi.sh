#!/usr/bin/env bash
# Builds the Debian package from a finished build into a folder of its own and checks it:
# what it installs and where, the dependencies dpkg-shlibdeps worked out, the launcher,
# the AppStream file, the manual pages, lintian (no errors), and that the packaged
# database tool creates, backs up and restores a database. About 15 seconds.
#
# Usage: scripts/paket-denetimi.sh [BUILD_DIR]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "paket-denetimi: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" > "$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log" >&2; fail "cpack could not build the package"; }
deb=$(ls "$work"/out/*.deb)
echo "paket: $(basename "$deb")"

dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|' > "$work/files"
for f in /usr/bin/teknik-servis /usr/bin/teknik-servis-db \
         /usr/share/teknik-servis/guncelleme.ini \
         /usr/share/teknik-servis/schema/main.sql /usr/share/teknik-servis/schema/seed.sql \
         /usr/share/teknik-servis/schema/demo.sql /usr/share/teknik-servis/schema/photo.sql \
         /usr/share/applications/com.vey.TeknikServis.desktop \
         /usr/share/metainfo/com.vey.TeknikServis.metainfo.xml \
         /usr/share/icons/hicolor/scalable/apps/teknik-servis.svg \
         /usr/share/man/man1/teknik-servis-db.1.gz /usr/share/man/man1/teknik-servis.1.gz \
         /usr/share/doc/teknik-servis/copyright; do
  grep -qx "$f" "$work/files" || fail "missing from the package: $f"
done
for size in 16 22 24 32 48 64 128 256; do
  grep -qx "/usr/share/icons/hicolor/${size}x${size}/apps/teknik-servis.png" "$work/files" \
    || fail "missing icon size ${size}x${size}"
done

depends=$(dpkg-deb -f "$deb" Depends)
for d in libqt6widgets6 libqt6core6 libfbclient2 libxlsxwriter4 libc6 firebird3.0-server-core qt6-qpa-plugins; do
  grep -qE "(^|, )$d( |,|$)" <<< "$depends" || fail "Depends lacks $d: $depends"
done

mkdir "$work/root"
dpkg-deb -x "$deb" "$work/root"
desktop="$work/root/usr/share/applications/com.vey.TeknikServis.desktop"
desktop-file-validate "$desktop" || fail "the launcher does not validate"
grep -qx 'Categories=Office;.*' "$desktop" || fail "the launcher is not in the Office category"
grep -q '^Name\[tr\]=Teknik Servis$' "$desktop" || fail "the launcher has no Turkish name"
grep -q '^Comment\[tr\]=.' "$desktop" || fail "the launcher has no Turkish comment"
grep -qx 'Exec=teknik-servis' "$desktop" || fail "the launcher does not start the program"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/com.vey.TeknikServis.metainfo.xml" > "$work/as.log" 2>&1 \
  || { cat "$work/as.log" >&2; fail "the AppStream file does not validate"; }
for page in teknik-servis teknik-servis-db; do
  zcat "$work/root/usr/share/man/man1/$page.1.gz" | grep -q '^\.TH ' || fail "$page.1 is no manual page"
done
zcat "$work/root/usr/share/man/man1/teknik-servis-db.1.gz" | grep -q '^\.B teknik-servis-db backup' \
  || fail "the manual page does not tell of backup"

lintian --fail-on error --tag-display-limit 0 "$deb" > "$work/lintian.log" 2>&1 \
  || { cat "$work/lintian.log" >&2; fail "lintian reports errors"; }
grep '^E: ' "$work/lintian.log" && fail "lintian reports errors"
sed -n 's/^\([WI]: .*\)/lintian: \1/p' "$work/lintian.log"

# The packaged tool on its own: create, back up, restore (embedded engine).
tool="$work/root/usr/bin/teknik-servis-db"
"$tool" create --demo "$work/veri.fdb" > /dev/null
"$tool" backup "$work/veri.fdb" "$work/veri.fbk" > /dev/null
"$tool" restore "$work/veri.fbk" "$work/geri.fdb" > "$work/restore.log"
grep -q '^  MUSTERI: [1-9]' "$work/restore.log" || { cat "$work/restore.log" >&2; fail "the packaged tool's restore lost the customers"; }
echo "paket-denetimi: tamam"
