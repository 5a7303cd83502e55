#!/usr/bin/env bash
# Shared set-up of the two commands in README.md: installs what is missing,
# builds, creates the demo databases in the user's data folder and writes the
# per-PC settings that point at them when there are none.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${VENDARO_BUILD_DIR:-$ROOT/build}"
DATA="${VENDARO_DATA_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/vendaro}"
CONFIG_HOME="${XDG_CONFIG_HOME:-$HOME/.config}"

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev libgl-dev qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils
  libcups2-dev libsodium-dev
  xvfb xauth fonts-dejavu-core imagemagick poppler-utils
)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "== Instalando paquetes: ${missing[*]}"
    if [ "$(id -u)" -ne 0 ]; then
      echo "Faltan paquetes y no se ejecuta como root: instálelos con apt-get install ${missing[*]}" >&2
      exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq "${missing[@]}"
  fi
}

# build [TARGET...]: everything (programs, tests and benchmarks), or only the
# targets named.
build() {
  echo "== Compilando en $BUILD"
  cmake -S "$ROOT" -B "$BUILD" -G Ninja ${VENDARO_CMAKE_ARGS:-} >/dev/null
  if (($#)); then
    cmake --build "$BUILD" -j "$(nproc)" --target "$@"
  else
    cmake --build "$BUILD" -j "$(nproc)"
  fi
}

# The three programs and the links that let the front start the other two:
# what run.sh needs before the front starts (the tests are test.sh's).
PROGRAMS=(Vendaro VendaroAd OndoSeguridad vendaro_programas_hermanos)

create_data() {
  export FIREBIRD="$BUILD/firebird"
  mkdir -p "$DATA"
  if [ ! -f "$DATA/BDD_VD.FDB" ] && [ ! -f "$DATA/BDD_SEG.FDB" ]; then
    echo "== Creando las bases de datos de demostración en $DATA"
    bash "$ROOT/db/create-databases.sh" "$DATA" --demo
  else
    echo "== Las bases de datos ya existen en $DATA (se conservan)"
  fi
  # Pictures of the front (logo and message icons) in its working folder.
  mkdir -p "$DATA/vdImg" "$DATA/spool"
  cp -n "$ROOT"/assets/vdImg/*.jpg "$DATA/vdImg/" 2>/dev/null || true
  # The invoice layouts the cashier prints with (and may edit) in the same folder.
  cp -n "$ROOT"/db/demo/factura.prt "$ROOT"/db/demo/facturaCBB.prt "$DATA/" 2>/dev/null || true
  # Counter sales' settings (local mode: the stock is kept in the demo
  # database), read from the working folder; an existing file is kept.
  if [ ! -f "$DATA/vendixPDV.ini" ]; then
    cat > "$DATA/vendixPDV.ini" <<INI
[vendixPDV]
sucursal=1
servidor=localhost
puerto=51
utiliza_timer=0
tiempo_timer=60
tiempo_espera=9
texto_precio1=Público
texto_precio2=Mayoreo
texto_precio3=Especial
INI
  fi
}

# The settings file may hold database passwords (clave_bd): only its owner
# may read it, also when it was written before with a wider mode.
write_settings() {
  local file="$CONFIG_HOME/Lumtra/BDD.conf"
  if [ -f "$file" ]; then
    chmod 600 "$file"
    echo "== Configuración del equipo: $file (se conserva)"
    return
  fi
  echo "== Escribiendo la configuración del equipo en $file"
  mkdir -p "$(dirname "$file")"
  (umask 077 && : > "$file")
  chmod 600 "$file"
  cat > "$file" <<CONF
[Vendaro]
ruta=$DATA/
servidor=
lugar_impresion=CAJA
nombre_terminal=CAJA1
area_trabajo=1
id_sucursal=1
mover_pantalla=0
operacion_pdv=0
teclado_pantalla=0
terminal_meseros=0
punto_de_venta=1
inventarios=1

[Seguridad]
ruta=$DATA/
servidor=
CONF
}

# Sourced (the tests do), it only defines the steps. With --programas only
# the programs are built.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  install_missing
  if [ "${1:-}" = "--programas" ]; then
    build "${PROGRAMS[@]}"
  else
    build
  fi
  create_data
  write_settings
fi
