#!/bin/bash
# Brings a main database (BDD_VD.FDB) made by an earlier version of the suite
# to this version's schema, keeping its data:
#
#   db/upgrade-database.sh BDD_VD.FDB [--demo]   (a file, with the embedded engine)
#   set -a; . /etc/firebird/3.0/SYSDBA.password; set +a   (the administrator, on Debian's server)
#   db/upgrade-database.sh 127.0.0.1:/var/lib/firebird/3.0/data/BDD_VD.FDB
#
# --demo, for the demo database, also adds the demo rows this version added
# (db/demo/actualiza_demo.sql), each only when missing.
#
# What it runs, in one isql script that stops at the first error:
# - the columns this version added to existing tables, each only when missing;
# - every table, sequence and index of db/main that the database
#   lacks, made as db/main makes it;
# - every exception, view, function, procedure and trigger of db/main made again
#   (`create or alter`), in the files' order, so that an earlier body is
#   replaced and a new one is added;
# - the grants of db/main that the database lacks.
# Running it twice changes nothing more. Stop the programs that use the
# database first. Afterwards give the programs' own database user its rights
# on what was added: db/grant-program-user.sh.
#
# Before it changes anything it looks for what this version refuses and an
# earlier one allowed: two or more open checks of one table name in a branch
# (the unique index ux_cuentas_enc_mesa_abierta could not be made). It names
# them and stops with the database as it was. A run stopped midway (by an
# error or killed) leaves every step it did committed and complete, and a
# second run finishes the rest.
set -euo pipefail

usage() {
    echo "uso: $0 BASE_DE_DATOS [--demo]   (archivo BDD_VD.FDB o servidor:ruta)" >&2
    exit 2
}
[ $# -ge 1 ] && [ $# -le 2 ] || usage
db=$1
demo=0
if [ $# -eq 2 ]; then
    [ "$2" = "--demo" ] || usage
    demo=1
fi
here=$(cd "$(dirname "$0")" && pwd)
# The engine folder as a plain absolute path (see db/create-databases.sh).
FIREBIRD=${FIREBIRD:-$(dirname "$here")/build/firebird}
[ ! -d "$FIREBIRD" ] || FIREBIRD=$(cd "$FIREBIRD" && pwd)
export FIREBIRD

isql=$(command -v isql-fb || command -v isql || true)
if [ -z "$isql" ]; then
    echo "error: no se encontró isql-fb (paquete firebird3.0-utils)" >&2
    exit 1
fi
case "$db" in
    *:*) ;;
    *)
        if [ ! -f "$db" ]; then
            echo "error: no existe la base de datos $db" >&2
            exit 1
        fi ;;
esac

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Open checks ('A', 'B') that share a table name within a branch, as the
# unique index of this version keys them (the counter-sale and receivable
# names repeat by design). One message per branch and name; non-zero when
# there is any or when the database could not be read.
mesas_repetidas() {
    local salida="$work/repetidas.log" marca suc folios mesa hay=0
    if ! "$isql" -q -bail -ch WIN1252 "$db" > "$salida" 2>&1 <<'SQL'
set heading off;
select 'REPETIDA|' || id_sucursal || '|' || cast(list(folio, ', ') as varchar(2000)) || '|' || mesa
  from (select id_sucursal, mesa, folio from t_cuentas_enc
         where estado_actual in ('A', 'B') and mesa not in ('MOSTRADR', 'VTA.RUTA', 'PAGO_CXC')
         order by id_sucursal, mesa, folio)
 group by id_sucursal, mesa
having count(*) > 1;
SQL
    then
        cat "$salida" >&2
        echo "error: no se pudo leer la base de datos $db" >&2
        return 1
    fi
    if grep -q -e "Statement failed" -e "SQLSTATE" "$salida"; then
        cat "$salida" >&2
        echo "error: no se pudo leer la base de datos $db" >&2
        return 1
    fi
    while IFS='|' read -r marca suc folios mesa; do
        [ "$marca" = "REPETIDA" ] || continue
        mesa=${mesa%"${mesa##*[! ]}"}
        echo "error: la sucursal $suc tiene abierta más de una cuenta de la mesa \"$mesa\" (folios $folios)." >&2
        hay=1
    done < <(sed 's/^[ \t]*//' "$salida" | iconv -f WINDOWS-1252 -t UTF-8)
    if [ $hay -eq 1 ]; then
        echo "Esta versión admite una sola cuenta abierta por mesa. Con el programa anterior cobre, cancele o" >&2
        echo "junte esas cuentas, o cambie el nombre de su mesa, hasta dejar una sola cuenta abierta por mesa," >&2
        echo "y vuelva a ejecutar este script." >&2
        return 1
    fi
}

if ! mesas_repetidas; then
    echo "error: no se actualizó $db (la base de datos no se modificó)" >&2
    exit 1
fi

# Columns added to tables that an earlier version already had: table,
# column, type. A new column goes last, where db/main puts it.
columnas() {
    cat <<'COLS'
t_cuentas_enc bloqueo_conexion bigint
t_cuentas_enc_h bloqueo_conexion bigint
COLS
}

# One awk pass over the db/main files writes the script: it splits them into
# statements by the terminator in force (";" or "^" after "set term") and
# turns each schema statement into its upgrade form; data statements and
# commits are left out.
escribe_script() {
    awk -v columnas="$(columnas)" '
        function lit(t) { gsub(/\047/, "\047\047", t); return "\047" t "\047" }
        # DDL text run only while the system table query finds nothing.
        function si_falta(consulta, texto) {
            printf "execute block as\nbegin\n  if (not exists (%s)) then\n    execute statement %s;\nend^\ncommit^\n", consulta, lit(texto)
        }
        function nombre_de(primera,    n, i, w, p) {
            n = split(primera, w, /[ \t(]+/)
            for (i = 2; i <= n; i++) {
                p = w[i]
                if (p != "unique" && p != "asc" && p != "desc" && p != "index" && p != "table" &&
                    p != "sequence" && p != "generator" && p != "exception" && p != "") {
                    sub(/;.*/, "", p)
                    return p
                }
            }
            return ""
        }
        function sentencia(texto,    cuerpo, primera, nombre, w, obj) {
            cuerpo = texto
            sub(/[;^][ \t\n]*$/, "", cuerpo)
            primera = cuerpo
            sub(/\n.*/, "", primera)
            primera = tolower(primera)
            sub(/^[ \t]+/, "", primera)
            nombre = nombre_de(primera)
            if (primera ~ /^create table /)
                si_falta("select 1 from rdb$relations where rdb$relation_name = upper(\047" nombre "\047)", cuerpo)
            else if (primera ~ /^create (sequence|generator) /)
                si_falta("select 1 from rdb$generators where rdb$generator_name = upper(\047" nombre "\047)", cuerpo)
            else if (primera ~ /^create (unique |asc |desc |ascending |descending )*index /)
                si_falta("select 1 from rdb$indices where rdb$index_name = upper(\047" nombre "\047)", cuerpo)
            else if (primera ~ /^create or alter (exception|view|procedure|function|trigger) /)
                printf "%s^\ncommit^\n", cuerpo
            else if (primera ~ /^create (exception|view|procedure|function|trigger) /) {
                sub(/^[ \t]*[Cc][Rr][Ee][Aa][Tt][Ee] /, "create or alter ", cuerpo)
                printf "%s^\ncommit^\n", cuerpo
            } else if (primera ~ /^grant usage on /) {
                # Only where the right is missing: granted again by another
                # user, a right would be recorded twice.
                split(primera, w, /[ \t]+/)
                obj = w[5]
                si_falta("select 1 from rdb$user_privileges where rdb$relation_name = upper(\047" obj "\047) and rdb$user = \047PUBLIC\047 and rdb$privilege = \047G\047", cuerpo)
            } else if (primera ~ /^execute block/ && cuerpo ~ /create sequence G_SERIE_30_/) {
                # The branches\047 100 folio sequences, made by a loop.
                print "execute block as\ndeclare i integer = 0;\nbegin\n  while (i < 100) do\n  begin\n    if (not exists (select 1 from rdb$generators where rdb$generator_name = \047G_SERIE_30_\047 || :i)) then\n      execute statement \047create sequence G_SERIE_30_\047 || i;\n    i = i + 1;\n  end\nend^\ncommit^"
            } else if (primera ~ /^execute block/ && cuerpo ~ /grant usage on sequence G_SERIE_30_/) {
                print "execute block as\ndeclare i integer = 0;\nbegin\n  while (i < 100) do\n  begin\n    if (not exists (select 1 from rdb$user_privileges where rdb$relation_name = \047G_SERIE_30_\047 || :i and rdb$user = \047PUBLIC\047 and rdb$privilege = \047G\047)) then\n      execute statement \047grant usage on sequence G_SERIE_30_\047 || i || \047 to public\047;\n    i = i + 1;\n  end\nend^\ncommit^"
            }
        }
        BEGIN {
            print "set term ^ ;"
            n = split(columnas, filas, "\n")
            for (i = 1; i <= n; i++) {
                if (split(filas[i], c, " ") < 3) continue
                si_falta("select 1 from rdb$relation_fields where rdb$relation_name = upper(\047" c[1] "\047) and rdb$field_name = upper(\047" c[2] "\047)",
                         "alter table " c[1] " add " c[2] " " c[3])
            }
            term = ";"
        }
        /^[ \t]*--/ && buf == "" { next }
        /^[ \t]*$/ && buf == "" { next }
        tolower($0) ~ /^set term / { term = $3; next }
        {
            buf = buf $0 "\n"
            line = $0
            sub(/[ \t]+$/, "", line)
            if (substr(line, length(line) - length(term) + 1) == term) {
                sentencia(buf)
                buf = ""
            }
        }
        END { print "commit^"; print "set term ; ^" }
    ' "$here"/main/*.sql
}

escribe_script > "$work/actualiza.utf8"
if [ $demo -eq 1 ]; then
    cat "$here/demo/actualiza_demo.sql" >> "$work/actualiza.utf8"
fi
iconv -f UTF-8 -t WINDOWS-1252 "$work/actualiza.utf8" > "$work/actualiza.sql"
[ -z "${VENDARO_UPGRADE_DUMP:-}" ] || cp "$work/actualiza.utf8" "$VENDARO_UPGRADE_DUMP"

log="$work/actualiza.log"
if ! "$isql" -q -bail -ch WIN1252 -i "$work/actualiza.sql" "$db" > "$log" 2>&1 ||
   grep -q -e "Statement failed" -e "SQLSTATE" "$log"; then
    cat "$log" >&2
    # A check written between the look above and the index (a program left
    # running) is named the same way.
    if grep -qi "UX_CUENTAS_ENC_MESA_ABIERTA" "$log"; then
        mesas_repetidas || true
    fi
    echo "error: no se pudo actualizar $db; lo hecho hasta el error quedó guardado: corrija la causa y vuelva a" >&2
    echo "ejecutar este script, que termina lo que falta." >&2
    exit 1
fi
echo "actualizada: $db"
