#!/usr/bin/env bash
# Installs (when missing) and starts a real Firebird server on 127.0.0.1 for
# the multi-terminal tests, then prints the settings the tests need:
#   VENDARO_TEST_SERVER=127.0.0.1 VENDARO_TEST_DB_USER=SYSDBA VENDARO_TEST_DB_PASSWORD=...
# The server has its own lock folder, apart from the embedded engine's.
set -euo pipefail
if ! dpkg-query -W -f='${Status}' firebird3.0-server 2>/dev/null | grep -q "install ok installed"; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >&2
  apt-get install -y -qq firebird3.0-server >&2
fi
PWFILE=/etc/firebird/3.0/SYSDBA.password
PASSWORD="$(. "$PWFILE"; echo "$ISC_PASSWORD")"
LOCKDIR=/run/firebird3.0/lock
mkdir -p "$LOCKDIR"
chown -R firebird:firebird /run/firebird3.0
export FIREBIRD_LOCK="$LOCKDIR"
if ! (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; then
  start-stop-daemon --start --quiet --chuid firebird --exec /usr/sbin/fbguard -- -daemon -forever \
    -pidfile /run/firebird3.0/firebird.pid >&2 || true
  for _ in $(seq 1 50); do
    (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null && break
    sleep 0.2
  done
fi
if ! (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; then
  echo "El servidor Firebird no arrancó en 127.0.0.1:3050" >&2
  exit 1
fi
echo "VENDARO_TEST_SERVER=127.0.0.1"
echo "VENDARO_TEST_DB_USER=SYSDBA"
echo "VENDARO_TEST_DB_PASSWORD=$PASSWORD"
