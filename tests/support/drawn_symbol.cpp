// SPDX-License-Identifier: MIT
#include "drawn_symbol.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace drawn_symbol {
namespace {

constexpr int kModules = 21;

bool isDark(int column, int row) {
  // Finder patterns: a ring and a 3 × 3 core, in three corners.
  const std::pair<int, int> corners[] = {{0, 0}, {kModules - 7, 0}, {0, kModules - 7}};
  for (const auto& [left, top] : corners) {
    const int x = column - left, y = row - top;
    if (x >= -1 && x <= 7 && y >= -1 && y <= 7) {
      if (x < 0 || y < 0 || x > 6 || y > 6) return false;  // separator
      const int ring = std::max(std::abs(x - 3), std::abs(y - 3));
      return ring != 2;
    }
  }
  if (row == 6 || column == 6) return (row + column) % 2 == 0;  // timing patterns
  if (column == 8 && row == kModules - 8) return true;          // the dark module
  return (column * 7 + row * 11 + column * row) % 5 < 2;
}

void put(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

std::vector<std::uint8_t> symbolBmp(int modulePixels, int quietModules, std::uint32_t light,
                                    std::uint32_t dark) {
  const int side = (kModules + 2 * quietModules) * modulePixels;
  const std::size_t stride = (3 * static_cast<std::size_t>(side) + 3) / 4 * 4;
  const std::size_t size = 54 + stride * static_cast<std::size_t>(side);
  std::vector<std::uint8_t> file(size, 0);
  file[0] = 'B';
  file[1] = 'M';
  put(file, 2, static_cast<std::uint32_t>(size), 4);
  put(file, 10, 54, 4);
  put(file, 14, 40, 4);
  put(file, 18, static_cast<std::uint32_t>(side), 4);
  put(file, 22, static_cast<std::uint32_t>(side), 4);
  put(file, 26, 1, 2);
  put(file, 28, 24, 2);
  for (int y = 0; y < side; ++y) {
    // Rows from the bottom.
    const std::size_t row = 54 + stride * static_cast<std::size_t>(side - 1 - y);
    for (int x = 0; x < side; ++x) {
      const int column = x / modulePixels - quietModules, line = y / modulePixels - quietModules;
      const bool inside = column >= 0 && line >= 0 && column < kModules && line < kModules;
      put(file, row + 3 * static_cast<std::size_t>(x),
          inside && isDark(column, line) ? dark : light, 3);
    }
  }
  return file;
}

}  // namespace drawn_symbol
