#!/usr/bin/env bash
# Makes the programs' own database user (README, "A database user of the
# programs' own") on the Firebird server of 127.0.0.1, with a new random
# password each time, for the tests that run against that server as the
# programs do; then prints the settings those tests need:
#   VENDARO_TEST_ADMIN_USER=... VENDARO_TEST_ADMIN_PASSWORD=...  the administrator given
#   VENDARO_TEST_DB_USER=NAME VENDARO_TEST_DB_PASSWORD=...       the programs' user
#
#   set -a; . /etc/firebird/3.0/SYSDBA.password; set +a   (the administrator, on Debian's server)
#   scripts/create-program-user.sh [NAME]
#
# NAME defaults to VENDARO. The administrator comes from ISC_USER and
# ISC_PASSWORD; the new password reaches isql on its standard input only.
# The user gets no right here: db/grant-program-user.sh gives it its rights
# on each database (the tests do that on theirs).
set -euo pipefail
name=${1:-VENDARO}
if ! [[ "$name" =~ ^[A-Za-z][A-Za-z0-9_$]{0,30}$ ]]; then
  echo "error: nombre de usuario no válido: $name" >&2
  exit 1
fi
name=${name^^}
: "${ISC_USER:?falta ISC_USER (el administrador del servidor)}"
: "${ISC_PASSWORD:?falta ISC_PASSWORD}"
isql=$(command -v isql-fb || command -v isql || true)
if [ -z "$isql" ]; then
  echo "error: no se encontró isql-fb (paquete firebird3.0-utils)" >&2
  exit 1
fi

password=$(head -c 48 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 24)
# A user is made while attached to a database: a scratch one of the
# server's own (the server runs as another user), dropped at once.
scratch=$(mktemp -d)
log=$(mktemp)
trap 'rm -rf "$scratch" "$log"' EXIT
chmod 777 "$scratch"
if ! "$isql" -q -bail > "$log" 2>&1 <<EOF
create database '127.0.0.1:$scratch/usuario.fdb';
create or alter user $name password '$password';
commit;
drop database;
EOF
then
  cat "$log" >&2
  echo "error: no se pudo crear el usuario $name en el servidor" >&2
  exit 1
fi
if grep -q -e "Statement failed" -e "SQLSTATE" "$log"; then
  cat "$log" >&2
  echo "error: no se pudo crear el usuario $name en el servidor" >&2
  exit 1
fi
echo "VENDARO_TEST_ADMIN_USER=$ISC_USER"
echo "VENDARO_TEST_ADMIN_PASSWORD=$ISC_PASSWORD"
echo "VENDARO_TEST_DB_USER=$name"
echo "VENDARO_TEST_DB_PASSWORD=$password"
