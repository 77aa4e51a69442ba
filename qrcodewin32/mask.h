// SPDX-License-Identifier: MIT
// Choosing the data mask: all eight are applied to the unmasked symbol and scored on a plain
// byte grid, a row or column at a time in 64-bit words.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "qrcodewin32/matrix.h"
#include "qrcodewin32/settings.h"

namespace qrcodewin32 {

inline constexpr int kMaskCount = 8;

// Whether mask `mask` (0..7) inverts the module in column x, row y.
constexpr bool masks(int mask, int x, int y) {
  switch (mask) {
    case 0:
      return (x + y) % 2 == 0;
    case 1:
      return y % 2 == 0;
    case 2:
      return x % 3 == 0;
    case 3:
      return (x + y) % 3 == 0;
    case 4:
      return (x / 3 + y / 2) % 2 == 0;
    case 5:
      return x * y % 2 + x * y % 3 == 0;
    case 6:
      return (x * y % 2 + x * y % 3) % 2 == 0;
    default:
      return ((x + y) % 2 + x * y % 3) % 2 == 0;
  }
}

// The penalty of ISO/IEC 18004:2015 7.8.3.1, over rows and columns alike: 3 + (n - 5) for each
// run of n >= 5 modules of one colour; 3 for each 2 x 2 block of one colour, overlapping blocks
// each counted; 40 for each run of dark 1, light 1, dark 3, light 1, dark 1 modules with at least
// four light modules before or after it, counted once when both sides have them, the outside of
// the symbol counting as light; and 10 for every whole 5 % the dark share lies away from half.
long penaltyScore(const ModuleGrid& grid);

// The symbol with its data modules (where `function` is 0) inverted by mask `mask` and the
// format information of this level and mask drawn.
ModuleGrid applyMask(const ModuleGrid& unmasked, std::span<const std::uint8_t> function,
                     Level level, int mask);

// The masked symbol of least penalty; the lowest mask number among equals.
ModuleGrid withBestMask(const ModuleGrid& unmasked, std::span<const std::uint8_t> function,
                        Level level);

}  // namespace qrcodewin32
