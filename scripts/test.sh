#!/bin/sh
# SPDX-License-Identifier: MIT
# Checks the formatting of every tracked source file, then builds everything and runs every
# test: once in an optimised build with warnings as errors, once under AddressSanitizer and
# UndefinedBehaviorSanitizer; then runs each fuzz target briefly; then the Windows edition,
# cross-built with mingw-w64, its tests under Wine; last the release packages into dist/.
# Each stage is a preset of CMakePresets.json.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs="$(nproc)"

echo "== formatting =="
# Debian 12's clang-format, over the C++ files git tracks.
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

echo "== release build =="
cmake --preset release >/dev/null
cmake --build --preset release -j"$jobs"
ctest --preset release -j"$jobs"

echo "== sanitizer build =="
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j"$jobs"
ctest --preset sanitize -j"$jobs"

echo "== fuzz smoke =="
# A clang build of only what the fuzz targets need; each runs a few seconds over its corpus.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$jobs"
ctest --preset fuzz -j"$jobs"

echo "== Windows build =="
# Cross-built with mingw-w64; the tests run under Wine in the build's own prefix, and what they
# write is read back with ZXing-C++ here.
cmake --preset windows >/dev/null
cmake --build --preset windows -j"$jobs"
ctest --preset windows -j"$jobs"

echo "== release packages =="
# What the stages above built and tested, collected into dist/.
scripts/release.sh
