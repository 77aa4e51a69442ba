// SPDX-License-Identifier: MIT
// The module grid of a QR symbol read back from its picture, for writing the symbol as vector
// graphics. Plain C++, shared by every platform backend. It works on whatever picture the
// encoder library wrote, ours or another, and gives no grid unless the picture is exactly one.
//
// What it realises, and how:
//   [X] Exactly two opaque colours; the light one is the picture's top-left pixel
//   [X] Module edges on whole pixels; widths may differ by one pixel, as when leftover pixels
//       are spread over the modules; rows and columns measured each on their own
//   [X] Every module a solid block of one colour
//   [X] 21..177 modules a side (4 × version + 17); finder patterns, their separators, both
//       timing patterns and the dark module where a symbol has them
//   [ ] Smoothed edges, scaled or rotated pictures, a symbol touching the picture's edge,
//       transparent colours and micro symbols give no grid
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "picture/picture.h"

namespace picture {

inline constexpr int smallestSymbolModules = 21;  // version 1
inline constexpr int largestSymbolModules = 177;  // version 40
// The quiet zone a symbol needs; the vector forms keep at most this much.
inline constexpr int standardQuietZone = 4;

struct ModuleGrid {
  int modules = 0;                        // a side: 4 × version + 17, in [21, 177]
  std::vector<std::uint8_t> darkModules;  // modules × modules, rows from the top: 1 dark, 0 light
  // Where the modules lie in the picture, in pixels, quiet zone not included; square.
  Rect symbol;
  // Modules of light kept round the symbol on every side, in [0, 4]: the picture's narrowest
  // margin counted in whole modules of the symbol's mean width, at most the standard's 4. More
  // light than that is the picture's size showing, not part of the symbol; less is kept as the
  // picture has it rather than made up.
  int quietZone = 0;
  Pixel light = 0;  // the light modules and the quiet zone; opaque
  Pixel dark = 0;   // the dark modules; opaque

  // column, row in [0, modules).
  bool isDark(int column, int row) const {
    return darkModules[static_cast<std::size_t>(row) * modules + column] != 0;
  }
  // Modules a side with the quiet zone.
  int side() const { return modules + 2 * quietZone; }
};

// The grid of the QR symbol that `picture` shows, or nullopt when it shows anything else:
// more or fewer than two colours, a colour that is not opaque, a module that is not one solid
// block of whole pixels, module widths that differ by more than one pixel, a symbol that is not
// square or touches the picture's edge, or modules where a symbol's fixed patterns are not.
// Time in proportion to the picture's pixels (a 500 × 500 picture takes about a quarter of a
// millisecond), memory in proportion to its side. Never throws.
std::optional<ModuleGrid> findModuleGrid(const Image& picture) noexcept;

}  // namespace picture
