#!/bin/sh
# Gives the programs' own database user the rights the programs need on the
# suite's databases: select, insert, update and delete on every table and
# view, execute on every procedure and function, usage on every exception.
# The numbering sequences are granted to every user when the database is
# made, and nothing the programs do creates or changes metadata, so the
# user needs no other right.
#
#   db/grant-program-user.sh USER DATABASE...
#
# Run it as the server's administrator (or the databases' owner) on each
# database, e.g. on a server:
#
#   set -a; . /etc/firebird/3.0/SYSDBA.password; set +a
#   db/grant-program-user.sh VENDARO \
#       127.0.0.1:/var/lib/firebird/3.0/data/BDD_VD.FDB 127.0.0.1:/var/lib/firebird/3.0/data/BDD_SEG.FDB
#
# isql takes the administrator from ISC_USER and ISC_PASSWORD (so the
# password never shows in the process list). A DATABASE without a host is
# opened with the embedded engine of FIREBIRD (as db/create-databases.sh
# does). Run it again after the databases gain tables or procedures. Any
# error stops the script with a non-zero exit status.
set -eu

usage() {
    echo "uso: $0 USUARIO BASE_DE_DATOS..." >&2
    exit 2
}

[ $# -ge 2 ] || usage
user=$1
shift
# The name becomes part of the statements: only a plain identifier is taken.
if ! printf '%s' "$user" | grep -Eq '^[A-Za-z][A-Za-z0-9_$]{0,30}$'; then
    echo "error: nombre de usuario no válido: $user" >&2
    exit 1
fi
user=$(printf '%s' "$user" | tr '[:lower:]' '[:upper:]')

here=$(cd "$(dirname "$0")" && pwd)
# The engine folder as a plain absolute path (see db/create-databases.sh).
if [ -z "${FIREBIRD:-}" ] && [ -f "$(dirname "$here")/build/firebird/firebird.conf" ]; then
    FIREBIRD=$(dirname "$here")/build/firebird
fi
if [ -n "${FIREBIRD:-}" ]; then
    [ ! -d "$FIREBIRD" ] || FIREBIRD=$(cd "$FIREBIRD" && pwd)
    export FIREBIRD
fi

isql=$(command -v isql-fb || command -v isql || true)
if [ -z "$isql" ]; then
    echo "error: no se encontró isql-fb (paquete firebird3.0-utils)" >&2
    exit 1
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT INT TERM

for db in "$@"; do
    if ! "$isql" -q -bail "$db" > "$log" 2>&1 <<EOF
set term ^ ;
execute block as
  declare n varchar(63);
begin
  for select trim(rdb\$relation_name) from rdb\$relations where coalesce(rdb\$system_flag, 0) = 0 into :n do
    execute statement 'grant select, insert, update, delete on ' || n || ' to user $user';
  for select trim(rdb\$procedure_name) from rdb\$procedures where coalesce(rdb\$system_flag, 0) = 0 into :n do
    execute statement 'grant execute on procedure ' || n || ' to user $user';
  for select trim(rdb\$function_name) from rdb\$functions where coalesce(rdb\$system_flag, 0) = 0 into :n do
    execute statement 'grant execute on function ' || n || ' to user $user';
  for select trim(rdb\$exception_name) from rdb\$exceptions where coalesce(rdb\$system_flag, 0) = 0 into :n do
    execute statement 'grant usage on exception ' || n || ' to user $user';
end^
set term ; ^
commit;
EOF
    then
        cat "$log" >&2
        echo "error: no se pudieron dar los permisos en $db" >&2
        exit 1
    fi
    if grep -q -e "Statement failed" -e "SQLSTATE" "$log"; then
        cat "$log" >&2
        echo "error: no se pudieron dar los permisos en $db" >&2
        exit 1
    fi
done
echo "permisos de $user dados en: $*"
