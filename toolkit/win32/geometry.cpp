// SPDX-License-Identifier: MIT
#include "toolkit/win32/geometry.h"

namespace toolkit::win32 {

int scaledForDpi(int length, int dpi) {
  const long long scaled = static_cast<long long>(length) * dpi;
  // Round half away from zero, so that a place and its mirror scale alike.
  return static_cast<int>(scaled >= 0 ? (scaled + 48) / 96 : -((-scaled + 48) / 96));
}

}  // namespace toolkit::win32
