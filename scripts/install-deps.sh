#!/usr/bin/env bash
# The one list of Debian packages the project needs. Installs only what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache mold pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-ibase qt6-serialport-dev qt6-translations-l10n libqt6svg6
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils firebird3.0-server
  libsqlite3-dev zlib1g-dev libssl-dev libgif-dev libcurl4-openssl-dev nlohmann-json3-dev libzip-dev
  fonts-dejavu-core fonts-liberation fonts-liberation2 xvfb xauth
  qpdf poppler-utils python3-xlrd gifsicle imagemagick python3-aiosmtpd unrtf openssl
  cups printer-driver-cups-pdf libzint-dev zbar-tools
  libqpdf-dev libfreetype-dev libfontconfig-dev python3-fonttools libcups2-dev python3-dbfread python3-pil
  qt6-charts-dev libqt6opengl6-dev libxlsxwriter-dev python3-openpyxl libxml2-utils
  zip libxrandr-dev libxmlsec1-dev xmlsec1 acl
  libreoffice-writer-nogui libreoffice-calc-nogui
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
# The server package asks for a SYSDBA password; preseed nothing and let it generate one.
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
