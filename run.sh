#!/usr/bin/env bash
# Installs what is missing, builds the programs, creates the demo databases and
# starts the front (the tests are built and run by test.sh).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bash "$ROOT/scripts/setup.sh" --programas
BUILD="${VENDARO_BUILD_DIR:-$ROOT/build}"
DATA="${VENDARO_DATA_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/vendaro}"
export FIREBIRD="$BUILD/firebird"
# Tickets and kitchen orders go to files in the spool folder unless a CUPS
# queue is wanted (VENDARO_SPOOL_DIR= empty to print through CUPS).
export VENDARO_SPOOL_DIR="${VENDARO_SPOOL_DIR-$DATA/spool}"
# In the spool folder, what goes to "the default printer" (tickets, cuts) is
# filed under the demo terminal's print location.
export VENDARO_SPOOL_DEFAULT="${VENDARO_SPOOL_DEFAULT-CAJA}"
FRONT="$BUILD/pos/shell/Vendaro"
if [ ! -x "$FRONT" ]; then
  echo "Las bases de datos están listas en $DATA; el programa Vendaro aún no existe en esta versión."
  exit 0
fi
if [ -z "${DISPLAY:-}" ]; then
  echo "No hay pantalla (DISPLAY vacío): se inicia Xvfb en :99."
  Xvfb :99 -screen 0 1280x800x24 >/dev/null 2>&1 &
  export DISPLAY=:99
  sleep 1
fi
cd "$DATA"
exec "$FRONT" "$@"
