// SPDX-License-Identifier: MIT
// A library for the loader's search to find, or to refuse where someone left it.
extern "C" __declspec(dllexport) int plantedLibrary() {
  return 42;
}
