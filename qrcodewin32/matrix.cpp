// SPDX-License-Identifier: MIT
#include "qrcodewin32/matrix.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>

#include "qrcodewin32/qr_tables.h"

namespace qrcodewin32 {
namespace {

// Generator polynomials of the two BCH codes, bit n for x^n, and the format information's mask.
// x^10 + x^8 + x^5 + x^4 + x^2 + x + 1
constexpr int kFormatGenerator = 0b101'0011'0111;
// x^12 + x^11 + x^10 + x^9 + x^8 + x^5 + x^2 + 1
constexpr int kVersionGenerator = 0b1'1111'0010'0101;
constexpr int kFormatMask = 0b101'0100'0001'0010;

// The remainder of `data` * x^(degree of generator) divided by `generator`, all over GF(2).
int bchRemainder(int data, int generator) {
  const int degree = std::bit_width(static_cast<unsigned>(generator)) - 1;
  int dividend = data << degree;
  // Cancel the highest remaining term until the dividend is shorter than the generator.
  for (int top = std::bit_width(static_cast<unsigned>(dividend)) - 1; top >= degree;
       top = std::bit_width(static_cast<unsigned>(dividend)) - 1)
    dividend ^= generator << (top - degree);
  return dividend;
}

// Error-correction level as the format information codes it.
int levelIndicator(Level level) {
  switch (level) {
    case Level::Low:
      return 0b01;
    case Level::Medium:
      return 0b00;
    case Level::Quartile:
      return 0b11;
    case Level::High:
      return 0b10;
  }
  return 0b01;
}

enum class Shade { Light, Dark };

constexpr int kFinderSide = 7;
// Row and column of the two timing patterns, along the inner edge of the upper left finder.
constexpr int kTimingLine = 6;

// ISO/IEC 18004:2015 6.3.3 and 6.3.6: finder and alignment patterns are concentric squares laid
// over one another, the largest first.
struct Square {
  int side;
  Shade shade;
};
constexpr Square kFinderPattern[] = {{7, Shade::Dark}, {5, Shade::Light}, {3, Shade::Dark}};
constexpr Square kAlignmentPattern[] = {{5, Shade::Dark}, {3, Shade::Light}, {1, Shade::Dark}};

// A module as the standard's figures place it. Negative coordinates count from the far edge,
// -1 being the last column or row, so that one table serves every version.
struct Place {
  int x;
  int y;
};
std::size_t indexOf(Place place, int size) {
  const int x = place.x < 0 ? size + place.x : place.x;
  const int y = place.y < 0 ? size + place.y : place.y;
  return static_cast<std::size_t>(y) * size + x;
}

// ISO/IEC 18004:2015 7.9.1: where each format bit goes, bit 0 the least significant. The first
// copy runs down column 8 and leftwards along row 8 round the upper left finder, passing over
// the timing patterns; the second lies below the upper right finder (bits 0-7) and right of the
// lower left one (bits 8-14), the dark module above it.
constexpr struct {
  Place first;
  Place second;
} kFormatPlaces[15] = {
    // first   second      bit
    {{8, 0}, {-1, 8}},  // 0
    {{8, 1}, {-2, 8}},  // 1
    {{8, 2}, {-3, 8}},  // 2
    {{8, 3}, {-4, 8}},  // 3
    {{8, 4}, {-5, 8}},  // 4
    {{8, 5}, {-6, 8}},  // 5
    {{8, 7}, {-7, 8}},  // 6
    {{8, 8}, {-8, 8}},  // 7
    {{7, 8}, {8, -7}},  // 8
    {{5, 8}, {8, -6}},  // 9
    {{4, 8}, {8, -5}},  // 10
    {{3, 8}, {8, -4}},  // 11
    {{2, 8}, {8, -3}},  // 12
    {{1, 8}, {8, -2}},  // 13
    {{0, 8}, {8, -1}},  // 14
};

// ISO/IEC 18004:2015 7.10: bit numbers of the version information (bit 0 the least significant)
// in the 6 x 3 block above the lower left finder, as its figure shows them: columns 0 to 5,
// rows 4V + 6 to 4V + 8. The 3 x 6 block left of the upper right finder is its transpose.
constexpr int kVersionBlock[3][6] = {
    {0, 3, 6, 9, 12, 15},
    {1, 4, 7, 10, 13, 16},
    {2, 5, 8, 11, 14, 17},
};
constexpr int kVersionBlockFromFarEdge = 11;  // the block's first row or column is 4V + 6

// Draws function modules: sets their shade and marks them in the function map.
class FunctionDrawing {
 public:
  explicit FunctionDrawing(FunctionPatterns& patterns)
      : grid_(patterns.grid), function_(patterns.function) {}

  void put(Place place, Shade shade) {
    const std::size_t index = indexOf(place, grid_.size);
    grid_.modules[index] = shade == Shade::Dark ? 1 : 0;
    function_[index] = 1;
  }

  // A filled square, all of it inside the symbol.
  void square(int left, int top, int side, Shade shade) {
    for (int y = top; y < top + side; ++y) {
      const std::ptrdiff_t start = static_cast<std::ptrdiff_t>(y) * grid_.size + left;
      std::fill_n(grid_.modules.begin() + start, side, shade == Shade::Dark ? 1 : 0);
      std::fill_n(function_.begin() + start, side, 1);
    }
  }

  void concentricSquares(int centreX, int centreY, std::span<const Square> squares) {
    for (const Square& square : squares)
      this->square(centreX - square.side / 2, centreY - square.side / 2, square.side, square.shade);
  }

 private:
  ModuleGrid& grid_;
  std::vector<std::uint8_t>& function_;
};

// ISO/IEC 18004:2015 7.7.3: every module in the order the bits are placed. Two-module-wide
// columns from the lower right corner, moving upwards and downwards alternately, the right
// module of each row before the left; the vertical timing pattern's column belongs to no pair,
// so the pairs left of it start one column further left.
class PlacementWalk {
 public:
  explicit PlacementWalk(int size)
      : size_(size),
        end_(static_cast<std::ptrdiff_t>(size) * size),
        pairRight_(size - 1),
        rowStart_(end_ - size) {}

  bool finished() const { return pairRight_ < 0; }
  std::size_t index() const {
    return static_cast<std::size_t>(rowStart_ + pairRight_ - onLeftModule_);
  }

  void advance() {
    if (onLeftModule_ == 0) {
      onLeftModule_ = 1;
      return;
    }
    onLeftModule_ = 0;
    const std::ptrdiff_t nextRowStart =
        rowStart_ + (direction_ == Direction::Upwards ? -size_ : size_);
    if (nextRowStart >= 0 && nextRowStart < end_) {
      rowStart_ = nextRowStart;
      return;
    }
    // Past the top or bottom edge: the next pair to the left, the other way, from this row.
    direction_ = direction_ == Direction::Upwards ? Direction::Downwards : Direction::Upwards;
    pairRight_ -= 2;
    if (pairRight_ == kTimingLine) --pairRight_;
  }

 private:
  enum class Direction { Upwards, Downwards };

  std::ptrdiff_t size_;
  std::ptrdiff_t end_;       // modules in the symbol
  int pairRight_;            // the right column of the pair; below 0 when the walk is over
  std::ptrdiff_t rowStart_;  // the index of the current row's first module
  int onLeftModule_ = 0;     // 1 on the pair's left module
  Direction direction_ = Direction::Upwards;
};

}  // namespace

int formatWord(Level level, int mask) {
  const int data = levelIndicator(level) << 3 | mask;
  return (data << 10 | bchRemainder(data, kFormatGenerator)) ^ kFormatMask;
}

int versionWord(int version) {
  return version << 12 | bchRemainder(version, kVersionGenerator);
}

FunctionPatterns functionPatterns(int version) {
  const int size = symbolSize(version);
  FunctionPatterns patterns;
  patterns.grid.size = size;
  patterns.grid.modules.assign(static_cast<std::size_t>(size) * size, 0);
  patterns.function.assign(static_cast<std::size_t>(size) * size, 0);
  FunctionDrawing drawing(patterns);

  // ISO/IEC 18004:2015 6.3.3 and 6.3.4: a finder pattern in three corners, each with a light
  // separator one module wide on its sides towards the encoding region. The separator is drawn
  // as a light square one module larger than the finder and sharing the symbol's corner with
  // it, the finder pattern over it.
  const int far = size - kFinderSide;
  struct Corner {
    int finderLeft;
    int finderTop;
  };
  const Corner corners[] = {{0, 0}, {far, 0}, {0, far}};
  for (const Corner& corner : corners) {
    drawing.square(corner.finderLeft == 0 ? 0 : far - 1, corner.finderTop == 0 ? 0 : far - 1,
                   kFinderSide + 1, Shade::Light);
    drawing.concentricSquares(corner.finderLeft + kFinderSide / 2,
                              corner.finderTop + kFinderSide / 2, kFinderPattern);
  }
  const auto inFinder = [&](int x, int y) {
    for (const Corner& corner : corners)
      if (x >= corner.finderLeft && x < corner.finderLeft + kFinderSide && y >= corner.finderTop &&
          y < corner.finderTop + kFinderSide)
        return true;
    return false;
  };

  // ISO/IEC 18004:2015 6.3.5: row 6 and column 6 alternate between the separators, dark first
  // and last.
  const int timingStart = kFinderSide + 1;
  for (int along = timingStart; along < size - timingStart; ++along) {
    const Shade shade = (along - timingStart) % 2 == 0 ? Shade::Dark : Shade::Light;
    drawing.put({along, kTimingLine}, shade);
    drawing.put({kTimingLine, along}, shade);
  }

  // ISO/IEC 18004:2015 6.3.6 and Annex E: an alignment pattern centred on every pair of the
  // version's centre coordinates but the three that finder patterns occupy. Those that meet a
  // timing pattern are centred on its dark modules and agree with it.
  const std::span<const int> centres = alignmentCentres(version);
  for (const int y : centres)
    for (const int x : centres)
      if (!inFinder(x, y)) drawing.concentricSquares(x, y, kAlignmentPattern);

  // ISO/IEC 18004:2015 7.9.1: both format information areas, drawn per mask later, and the
  // dark module at column 8 of row 4V + 9, above the second copy's lower part.
  for (const auto& places : kFormatPlaces) {
    drawing.put(places.first, Shade::Light);
    drawing.put(places.second, Shade::Light);
  }
  drawing.put({8, size - 8}, Shade::Dark);

  // ISO/IEC 18004:2015 7.10: from version 7 on, the version information in both blocks.
  if (version >= 7) {
    const int word = versionWord(version);
    const int first = size - kVersionBlockFromFarEdge;
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 6; ++column) {
        const Shade shade =
            (word >> kVersionBlock[row][column] & 1) != 0 ? Shade::Dark : Shade::Light;
        drawing.put({column, first + row}, shade);  // lower left
        drawing.put({first + row, column}, shade);  // upper right
      }
    }
  }
  return patterns;
}

void placeCodewords(std::span<const std::uint8_t> codewords, std::span<const std::uint8_t> function,
                    ModuleGrid& grid) {
  // Each data module along the walk takes the next bit, most significant first; those after the
  // last codeword take the remainder bits, zero.
  const std::size_t totalBits = codewords.size() * 8;
  std::size_t bit = 0;
  for (PlacementWalk walk(grid.size); !walk.finished(); walk.advance()) {
    const std::size_t index = walk.index();
    if (function[index] != 0) continue;
    grid.modules[index] =
        bit < totalBits ? static_cast<std::uint8_t>(codewords[bit / 8] >> (7 - bit % 8) & 1) : 0;
    ++bit;
  }
  if (bit < totalBits) {
    std::fprintf(stderr, "QRCodeWin32: broken invariant: more codewords than data modules\n");
    std::abort();
  }
}

void drawFormatInformation(ModuleGrid& grid, Level level, int mask) {
  const int word = formatWord(level, mask);
  for (int bit = 0; bit < 15; ++bit) {
    const auto value = static_cast<std::uint8_t>(word >> bit & 1);
    grid.modules[indexOf(kFormatPlaces[bit].first, grid.size)] = value;
    grid.modules[indexOf(kFormatPlaces[bit].second, grid.size)] = value;
  }
}

}  // namespace qrcodewin32
