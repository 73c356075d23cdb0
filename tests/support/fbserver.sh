#!/usr/bin/env bash
# Starts or stops the private Firebird server the test suites also run against:
# its own root folder, security database and SYSDBA password, bound to 127.0.0.1
# on a free port. `start DIR [PID]` writes DIR/address ("127.0.0.1/PORT"); with
# PID, the server is stopped once that process has ended. `stop DIR` ends the
# server by its own process id and removes DIR. `halt DIR` ends the server but
# keeps DIR; `resume DIR` starts it again on the same port with the same root.
set -euo pipefail
cmd="$1"; dir="$2"; watch="${3:-}"
fbroot=/usr/lib/x86_64-linux-gnu/firebird/3.0

stop() {
  if [ -f "$dir/pid" ]; then
    pid=$(cat "$dir/pid")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  fi
  rm -rf "$dir"
}

free_port() {
  python3 - <<'PY' 2>/dev/null || echo $((20000 + RANDOM % 20000))
import socket
s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()
PY
}

halt() {
  if [ -f "$dir/pid" ]; then
    pid=$(cat "$dir/pid")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
    rm -f "$dir/pid"
  fi
}

launch() {
  root="$dir/root"
  port=$(sed -n 's/^RemoteServicePort = //p' "$root/firebird.conf")
  FIREBIRD=$root setsid /usr/sbin/firebird >>"$dir/server.log" 2>&1 < /dev/null &
  echo $! > "$dir/pid"
  for _ in $(seq 100); do
    if (echo > /dev/tcp/127.0.0.1/"$port") 2>/dev/null; then
      echo "127.0.0.1/$port" > "$dir/address"
      echo "firebird test server on 127.0.0.1/$port (pid $(cat "$dir/pid"))"
      return 0
    fi
    sleep 0.1
  done
  echo "the Firebird test server did not start; its log:" >&2
  cat "$dir/server.log" >&2 || true
  stop
  exit 1
}

case "$cmd" in
  stop) stop; exit 0 ;;
  halt) halt; exit 0 ;;
  resume) launch; exit 0 ;;
  start) ;;
  *) echo "usage: $0 start|stop|halt|resume DIR [PID]" >&2; exit 2 ;;
esac

stop
mkdir -p "$dir/root" "$dir/db"
root="$dir/root"
for f in firebird.msg intl plugins lib UDF plugins.conf databases.conf fbtrace.conf; do
  ln -s "$fbroot/$f" "$root/$f"
done
if [ -f /var/lib/firebird/3.0/system/security3.fdb ]; then
  cp /var/lib/firebird/3.0/system/security3.fdb "$root/security3.fdb"
else
  echo "CREATE DATABASE '$root/security3.fdb' USER 'SYSDBA' PASSWORD 'masterkey';" > "$root/c.sql"
  FIREBIRD=$root isql-fb -q -i "$root/c.sql"
  FIREBIRD=$root isql-fb -q -user SYSDBA -i /usr/share/firebird/3.0/security.sql "$root/security3.fdb"
fi
port=$(free_port)
printf 'RemoteServicePort = %s\nRemoteBindAddress = 127.0.0.1\nSecurityDatabase = %s\nGuardianOption = 0\n' \
  "$port" "$root/security3.fdb" > "$root/firebird.conf"
echo "create or alter user SYSDBA password 'masterkey' using plugin Srp; commit;" > "$root/u.sql"
FIREBIRD=$root isql-fb -q -user SYSDBA -i "$root/u.sql" "$root/security3.fdb"

launch
if [ -n "$watch" ]; then
  # Outlives a test program that ends without stopping its server.
  setsid bash -c 'while kill -0 "$1" 2>/dev/null; do sleep 1; done; bash "$2" stop "$3"' \
    _ "$watch" "$0" "$dir" >/dev/null 2>&1 < /dev/null &
fi
