#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need, only when missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ ccache pkg-config procps xdg-utils
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libgl-dev
  libsqlite3-dev unixodbc libsqliteodbc libqt6sql6-odbc
  libcpp-httplib-dev libssl-dev curl libcurl4-openssl-dev python3-aiosmtpd
  libxlsxwriter-dev libqpdf-dev qpdf poppler-utils unzip zlib1g-dev qt6-declarative-dev
  qt6-image-formats-plugins unrtf libreoffice-writer-nogui python3-openpyxl
  g++-mingw-w64-i686 g++-mingw-w64-x86-64-posix wine wine64 clang-format wrk
  xvfb xauth x11-utils xdotool imagemagick fonts-noto-cjk openssl pkexec
  cups cups-client cups-bsd printer-driver-cups-pdf
  desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
