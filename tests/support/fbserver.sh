#!/usr/bin/env bash
# Starts or stops the private Firebird server the test suites also run against:
# its own root folder, security database and SYSDBA password, bound to 127.0.0.1
# on a free port. `start DIR` writes DIR/address ("127.0.0.1/PORT"); `stop DIR`
# ends the server by its own process id and removes DIR.
set -euo pipefail
cmd="$1"; dir="$2"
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

case "$cmd" in
  stop) stop; exit 0 ;;
  start) ;;
  *) echo "usage: $0 start|stop DIR" >&2; exit 2 ;;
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

FIREBIRD=$root setsid /usr/sbin/firebird >"$dir/server.log" 2>&1 < /dev/null &
echo $! > "$dir/pid"
for _ in $(seq 100); do
  if (echo > /dev/tcp/127.0.0.1/"$port") 2>/dev/null; then
    echo "127.0.0.1/$port" > "$dir/address"
    echo "firebird test server on 127.0.0.1/$port (pid $(cat "$dir/pid"))"
    exit 0
  fi
  sleep 0.1
done
echo "the Firebird test server did not start; its log:" >&2
cat "$dir/server.log" >&2 || true
stop
exit 1
