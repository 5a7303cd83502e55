#!/usr/bin/env bash
# Installs what is missing, builds, creates the demo databases and runs every test.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bash "$ROOT/scripts/setup.sh"
BUILD="${VENDARO_BUILD_DIR:-$ROOT/build}"
export FIREBIRD="$BUILD/firebird"
export QT_QPA_PLATFORM=offscreen
SERVER="${VENDARO_TEST_SERVER:-}"
cd "$BUILD"
# Every test on the embedded engine.
VENDARO_TEST_SERVER= ctest --output-on-failure -j "$(nproc)" --timeout 600
# The multi-terminal tests again, against a real Firebird server, when one is
# named (VENDARO_TEST_SERVER, with VENDARO_TEST_DB_USER and _PASSWORD).
if [ -n "$SERVER" ]; then
  echo "== Pruebas de varias terminales contra el servidor $SERVER"
  VENDARO_TEST_SERVER="$SERVER" ctest --output-on-failure -j "$(nproc)" --timeout 600 -L servidor
fi
