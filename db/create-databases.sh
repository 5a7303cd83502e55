#!/bin/sh
# Creates the suite's two databases, BDD_VD.FDB (main) and BDD_SEG.FDB
# (security), in DIR with Firebird's own isql and the embedded engine.
#
#   db/create-databases.sh DIR [--demo]
#
# --demo also loads the demo restaurant (db/demo). Existing files are never
# overwritten. Any SQL error stops the script with a non-zero exit status
# and removes the files it had begun.
#
# The embedded engine is configured by the folder in FIREBIRD (our
# firebird.conf and links to the engine, made by CMake at configure time);
# when FIREBIRD is not set, the build folder beside the scripts is used. The
# folder is handed to the engine as a plain absolute path: with ".." in it the
# engine does not find its character sets ("CHARACTER SET WIN1252 is not
# defined").
# The SQL files are UTF-8; they are fed to isql as WIN1252, the databases'
# character set.
set -eu

usage() {
    echo "uso: $0 CARPETA [--demo]" >&2
    exit 2
}

[ $# -ge 1 ] || usage
dir=$1
demo=0
shift
for arg in "$@"; do
    case "$arg" in
        --demo) demo=1 ;;
        *) usage ;;
    esac
done

here=$(cd "$(dirname "$0")" && pwd)
FIREBIRD=${FIREBIRD:-$(dirname "$here")/build/firebird}
[ ! -d "$FIREBIRD" ] || FIREBIRD=$(cd "$FIREBIRD" && pwd)
export FIREBIRD

isql=$(command -v isql-fb || command -v isql || true)
if [ -z "$isql" ]; then
    echo "error: no se encontró isql-fb (paquete firebird3.0-utils)" >&2
    exit 1
fi
if ! command -v iconv >/dev/null 2>&1; then
    echo "error: no se encontró iconv" >&2
    exit 1
fi
if [ ! -f "$FIREBIRD/firebird.conf" ]; then
    echo "error: FIREBIRD=$FIREBIRD no contiene firebird.conf (configure el proyecto con cmake)" >&2
    exit 1
fi

mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
main="$dir/BDD_VD.FDB"
seg="$dir/BDD_SEG.FDB"
for f in "$main" "$seg"; do
    if [ -e "$f" ]; then
        echo "error: $f ya existe; no se sobrescribe" >&2
        exit 1
    fi
done

work=$(mktemp -d)
made_main=0
made_seg=0
cleanup() {
    status=$?
    rm -rf "$work"
    if [ $status -ne 0 ]; then
        [ $made_main -eq 0 ] || rm -f "$main"
        [ $made_seg -eq 0 ] || rm -f "$seg"
    fi
    exit $status
}
trap cleanup EXIT INT TERM

# Single quotes in the path are doubled for the SQL literal.
sql_literal() {
    printf "'%s'" "$(printf '%s' "$1" | sed "s/'/''/g")"
}

# build FILE DB USER SQL...: one script that creates DB and runs the SQL files.
build() {
    out=$1 db=$2 user=$3
    shift 3
    {
        echo "set sql dialect 3;"
        echo "create database $(sql_literal "$db") user '$user' page_size 8192 default character set WIN1252;"
        for f in "$@"; do
            echo "-- $f"
            cat "$f"
            echo
        done
        echo "commit;"
    } > "$work/$out.utf8"
    iconv -f UTF-8 -t WINDOWS-1252 "$work/$out.utf8" > "$work/$out"
}

# run SCRIPT: isql stops at the first error (-bail) and exits non-zero;
# its messages are also scanned, as a safety net.
run() {
    log="$work/$1.log"
    if ! "$isql" -q -bail -ch WIN1252 -i "$work/$1" > "$log" 2>&1; then
        cat "$log" >&2
        echo "error: falló $1" >&2
        exit 1
    fi
    if grep -q -e "Statement failed" -e "SQLSTATE" "$log"; then
        cat "$log" >&2
        echo "error: falló $1" >&2
        exit 1
    fi
}

# The files of each folder run in name order (the shell sorts the globs).
if [ $demo -eq 1 ]; then
    build main.sql "$main" LUMTRA "$here"/main/*.sql "$here"/demo/bdd_vd_*.sql
    build seg.sql "$seg" SYSDBA "$here"/seguridad/*.sql "$here"/demo/bdd_seg_*.sql
else
    build main.sql "$main" LUMTRA "$here"/main/*.sql
    build seg.sql "$seg" SYSDBA "$here"/seguridad/*.sql
fi

made_main=1
run main.sql
made_seg=1
run seg.sql

echo "creadas: $main $seg"
