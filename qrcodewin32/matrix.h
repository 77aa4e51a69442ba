// SPDX-License-Identifier: MIT
// The module matrix of a symbol: function patterns, codeword placement, format and version
// information.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "qrcodewin32/settings.h"

namespace qrcodewin32 {

// A symbol's modules, row by row: 1 for dark, 0 for light.
struct ModuleGrid {
  int size = 0;  // modules a side, 4 * version + 17
  std::vector<std::uint8_t> modules;
  bool isDark(int x, int y) const { return modules[static_cast<std::size_t>(y) * size + x] != 0; }
};

// The modules every symbol of a version shares, before any data goes in.
struct FunctionPatterns {
  // Finders with separators, timing, alignment patterns, the dark module and the version
  // information drawn; the format information areas light until drawFormatInformation().
  ModuleGrid grid;
  // 1 for every module of a function pattern or of the format information, 0 for the modules
  // that carry data and error correction.
  std::vector<std::uint8_t> function;
};
// version 1..40. Throws std::bad_alloc.
FunctionPatterns functionPatterns(int version);

// Places the codewords' bits, most significant first, into the data modules in the standard's
// order (two-module columns from the lower right, upwards and downwards in turn, passing the
// vertical timing pattern); data modules left over get the light remainder bits. More codewords
// than data modules are a broken invariant.
void placeCodewords(std::span<const std::uint8_t> codewords, std::span<const std::uint8_t> function,
                    ModuleGrid& grid);

// The 15 format bits of a level and mask (0..7): two level bits, three mask bits, ten BCH(15,5)
// check bits, then masked with 101010000010010.
int formatWord(Level level, int mask);
// The 18 version bits of a version 7..40: six version bits and twelve BCH(18,6) check bits.
int versionWord(int version);

// Writes both copies of the format information of this level and mask.
void drawFormatInformation(ModuleGrid& grid, Level level, int mask);

}  // namespace qrcodewin32
