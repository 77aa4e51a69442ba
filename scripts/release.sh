#!/bin/sh
# SPDX-License-Identifier: MIT
# Makes the release into dist/: the Windows edition's portable zip and per-user installer
# (preset windows) and the Linux edition's Debian package (preset release, through CPack),
# building first what is missing.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs="$(nproc)"
version=$(sed -n 's/^project(qrgen VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

echo "== Windows packages =="
cmake --preset windows >/dev/null
cmake --build --preset windows -j"$jobs" --target package

echo "== Debian package =="
cmake --preset release >/dev/null
cmake --build --preset release -j"$jobs" --target package

mkdir -p dist
rm -f dist/qrgen-*-win64.zip dist/qrgen-*-win64-setup.exe dist/qrgen_*.deb
cp "build-windows/dist/qrgen-$version-win64.zip" \
   "build-windows/dist/qrgen-$version-win64-setup.exe" \
   build/dist/qrgen_"$version"_*.deb dist/
ls -l dist
