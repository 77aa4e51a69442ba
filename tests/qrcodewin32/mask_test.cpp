// SPDX-License-Identifier: MIT
#include "qrcodewin32/mask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "qrcodewin32/symbol.h"

namespace qrcodewin32 {
namespace {

enum class Lines { Rows, Columns };

struct PenaltyCase {
  int size;
  int left;                              // the column the pieces start at
  std::vector<std::string_view> pieces;  // painted over rows 0, 1, ...: '#' dark, '.' light
  Lines lines;                           // Columns: the grid turned over its diagonal
  long expected;
  const char* reason;
};

// A checkerboard, dark where x + y is even, with the case's pieces painted over its top rows. A
// plain checkerboard scores nothing, and below the pieces it alternates in every row and column,
// so only what the pieces make (and the modules they touch) scores.
ModuleGrid checkerboardWith(const PenaltyCase& row) {
  ModuleGrid grid;
  grid.size = row.size;
  grid.modules.resize(static_cast<std::size_t>(row.size) * row.size);
  for (int y = 0; y < row.size; ++y)
    for (int x = 0; x < row.size; ++x) grid.modules[y * row.size + x] = (x + y) % 2 == 0;
  for (std::size_t y = 0; y < row.pieces.size(); ++y)
    for (std::size_t at = 0; at < row.pieces[y].size(); ++at)
      grid.modules[y * row.size + row.left + at] = row.pieces[y][at] == '#';
  if (row.lines == Lines::Columns) {
    for (int y = 0; y < row.size; ++y)
      for (int x = 0; x < y; ++x)
        std::swap(grid.modules[y * row.size + x], grid.modules[x * row.size + y]);
  }
  return grid;
}

// Scores worked out by hand, one rule at a time: N1 runs of five or more (3, and 1 for each
// module past five), N2 2 x 2 blocks of one colour (3 each), N3 finder-like 1:1:3:1:1 runs with
// four light modules on a side (40, once), the dark share (none here: every grid keeps it
// between 45 % and 55 %). Pieces that cross column 64 or 128 check the 64-module words.
TEST(MaskPenalty, HandWorkedGrids) {
  using enum Lines;
  // clang-format off
  const PenaltyCase cases[] = {
      // size left pieces                      lines    score reason
      {9,   0,   {},                          Rows,    0,    "the checkerboard, 41 of 81 dark"},
      {9,   0,   {"#####.#.#"},               Rows,    3,    "N1: five dark in a row"},
      {9,   0,   {"#######.#"},               Rows,    5,    "N1: seven, two past five"},
      {9,   0,   {".....#.#."},               Rows,    3,    "N1: five light score as five dark"},
      {9,   0,   {"#####.#.#"},               Columns, 3,    "N1: five dark down a column"},
      {9,   0,   {"####..#.#"},               Rows,    0,    "N1: four alike are no run yet"},
      {9,   0,   {"###.#.#.#", "##.#.#.#."},  Rows,    3,    "N2: one dark block"},
      {9,   0,   {"..#.#.#.#", "...#.#.#."},  Rows,    3,    "N2: one light block"},
      {9,   0,   {"###.#.#.#", "####.#.#."},  Rows,    6,    "N2: 3 x 2 alike hold two"},
      {11,  0,   {"###.#.#.#.#", "####.#.#.#.",
                  "###.#.#.#.#"},            Rows,    12,   "N2: 3 x 3 alike hold four"},
      {9,   0,   {"#.#.#.#.."},               Rows,    0,    "N2: none with the outside"},
      {9,   0,   {"#.###.#.#"},               Rows,    40,   "N3: the outside as its light"},
      {9,   0,   {"#.###.#.#"},               Columns, 40,   "N3: down a column"},
      {9,   0,   {".#.###.#."},               Rows,    40,   "N3: light on both sides, once"},
      {14,  0,   {"#....#.###.#.#"},          Rows,    40,   "N3: four light inside"},
      {14,  0,   {"##...#.###.#.#"},          Rows,    0,    "N3: three light are too few"},
      {9,   0,   {"##.###.#."},               Rows,    0,    "N3: 2:1:3:1:1 is no finder"},
      {70,  62,  {"#####"},                   Rows,    3,    "N1 across column 64"},
      {70,  62,  {"#####"},                   Columns, 3,    "N1 across row 64"},
      {70,  63,  {"##", "##"},                Rows,    3,    "N2 across column 64"},
      {70,  63,  {"##", "##"},                Columns, 3,    "N2 across row 64"},
      {70,  55,  {"#....#.###.#"},            Rows,    40,   "N3 across column 64"},
      {70,  55,  {"#....#.###.#"},            Columns, 40,   "N3 across row 64"},
      {177, 126, {"#####"},                   Rows,    3,    "N1 across column 128"},
      {177, 127, {"##", "##"},                Columns, 3,    "N2 across row 128"},
  };
  // clang-format on
  for (const PenaltyCase& row : cases) {
    SCOPED_TRACE(row.reason);
    EXPECT_EQ(penaltyScore(checkerboardWith(row)), row.expected);
  }
}

// Module (x, y) of a 10 x 10 grid takes sequence[x + y]: every row and column reads a stretch of
// the sequence. No three neighbours in a sequence are alike, so there are no runs, blocks or
// finder-like patterns, and only the dark share scores: 10 for every whole 5 % it lies from half.
TEST(MaskPenalty, DarkShare) {
  const struct {
    std::string_view sequence;
    long expected;
    const char* reason;
  } cases[] = {
      {"#.#.#.#.#.#.#.#.#.#", 0, "50 of 100 dark"},
      {"..##.##.#.#.#.#.#.#", 0, "54 of 100: not yet a whole step"},
      {"#.##.##.#.#.#.#.#.#", 10, "55 of 100: one whole step above half"},
      {"#..#..#.#.#.#.#.#.#", 0, "46 of 100: not yet a whole step"},
      {".#..#..#.#.#.#.#.#.", 10, "45 of 100: one whole step below half"},
      {"##.##.##.##.##.##.#", 30, "67 of 100: three whole steps"},
      {"..#..#..#..#..#..#.", 30, "33 of 100: three whole steps below"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.reason);
    ASSERT_EQ(row.sequence.find("###"), std::string_view::npos);
    ASSERT_EQ(row.sequence.find("..."), std::string_view::npos);
    ModuleGrid grid;
    grid.size = static_cast<int>(row.sequence.size() + 1) / 2;
    for (int y = 0; y < grid.size; ++y)
      for (int x = 0; x < grid.size; ++x) grid.modules.push_back(row.sequence[x + y] == '#');
    EXPECT_EQ(penaltyScore(grid), row.expected);
  }
}

TEST(MaskPenalty, RulesAddUp) {
  ModuleGrid light;
  light.size = 21;
  light.modules.assign(21 * 21, 0);
  // 42 runs of 21 (19 points each), 400 blocks (3 each), no dark module (10 steps of 5 %).
  EXPECT_EQ(penaltyScore(light), 42 * 19 + 400 * 3 + 100);
}

TEST(Mask, MasksInvertOnlyDataModules) {
  const FunctionPatterns patterns = functionPatterns(7);
  for (int mask = 0; mask < kMaskCount; ++mask) {
    const ModuleGrid masked = applyMask(patterns.grid, patterns.function, Level::Quartile, mask);
    for (int y = 0; y < masked.size; ++y) {
      for (int x = 0; x < masked.size; ++x) {
        const std::size_t index = static_cast<std::size_t>(y) * masked.size + x;
        if (patterns.function[index] != 0) continue;  // format information changes too
        ASSERT_EQ(masked.modules[index] != patterns.grid.modules[index], masks(mask, x, y))
            << "mask " << mask << " at " << x << ',' << y;
      }
    }
  }
}

TEST(Mask, BestMaskHasTheLeastPenalty) {
  const Payload payload{"MASK 0123 best of eight", Eci::None};
  for (int version : {1, 7, 22, 40}) {
    const auto plan = planSymbol(payload, Level::Medium, version);
    ASSERT_TRUE(plan.has_value());
    const long best = penaltyScore(encodeSymbol(payload, *plan, Level::Medium));
    for (int mask = 0; mask < kMaskCount; ++mask)
      EXPECT_LE(best, penaltyScore(encodeSymbol(payload, *plan, Level::Medium, mask)));
  }
}

}  // namespace
}  // namespace qrcodewin32
