#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs the Debian packages the build and the tests need; quiet and quick
# when everything is present already.
set -eu

PACKAGES="
  build-essential cmake pkg-config clang libclang-rt-14-dev clang-format
  qt6-base-dev qt6-webengine-dev qt6-tools-dev qt6-translations-l10n libgl-dev
  libqrcodegencpp-dev libgtest-dev libgmock-dev libbenchmark-dev
  libzxing-dev zxing-cpp-tools zbar-tools libzint-dev zint zint-qt qrencode python3
  xvfb xauth xdotool x11-utils imagemagick librsvg2-bin poppler-utils emf2svg
  fonts-noto-cjk fonts-arphic-uming
  desktop-file-utils appstream
  g++-mingw-w64-x86-64-posix wine wine64 locales fonts-wine xclip
  nsis unzip lintian dpkg-dev
"

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
    missing="$missing $p"
  fi
done
if [ -n "$missing" ]; then
  echo "Installing:$missing" >&2
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq >/dev/null
  # shellcheck disable=SC2086
  $SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
fi

# Wine takes its ANSI code page from the locale: the Windows edition's tests run under
# zh_CN.UTF-8, which a bare system has not generated.
if ! locale -a 2>/dev/null | grep -qi '^zh_CN\.utf-\?8$'; then
  echo "Generating the zh_CN.UTF-8 locale" >&2
  $SUDO sh -c 'grep -q "^zh_CN.UTF-8 UTF-8" /etc/locale.gen ||
    echo "zh_CN.UTF-8 UTF-8" >>/etc/locale.gen; locale-gen >/dev/null'
fi
