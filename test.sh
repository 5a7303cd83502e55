#!/usr/bin/env bash
# Installs what is missing, builds, creates the demo databases and runs every test.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bash "$ROOT/scripts/setup.sh"
BUILD="${VENDARO_BUILD_DIR:-$ROOT/build}"
export FIREBIRD="$BUILD/firebird"
export QT_QPA_PLATFORM=offscreen
SERVER="${VENDARO_TEST_SERVER:-}"
ADMIN_USER="${VENDARO_TEST_ADMIN_USER:-${VENDARO_TEST_DB_USER:-}}"
ADMIN_PASSWORD="${VENDARO_TEST_ADMIN_PASSWORD:-${VENDARO_TEST_DB_PASSWORD:-}}"
cd "$BUILD"
# Every test on the embedded engine, as the administrator when one is named.
VENDARO_TEST_SERVER= VENDARO_TEST_DB_USER="$ADMIN_USER" VENDARO_TEST_DB_PASSWORD="$ADMIN_PASSWORD" \
  ctest --output-on-failure -j "$(nproc)" --timeout 600
# The multi-terminal tests and a walk-through of each program again, against
# a real Firebird server, when one is named (VENDARO_TEST_SERVER): as the
# database user VENDARO_TEST_DB_USER (_PASSWORD), the programs' own user with
# the rights of db/grant-program-user.sh, while VENDARO_TEST_ADMIN_USER
# (_PASSWORD) makes and changes the tests' own databases.
if [ -n "$SERVER" ]; then
  echo "== Pruebas de varias terminales contra el servidor $SERVER como ${VENDARO_TEST_DB_USER:-}"
  VENDARO_TEST_SERVER="$SERVER" ctest --output-on-failure -j "$(nproc)" --timeout 600 -L servidor
fi
