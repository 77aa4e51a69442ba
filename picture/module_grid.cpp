// SPDX-License-Identifier: MIT
// Reading a symbol's grid back from its picture.
//
// The module edges come from the symbol's own patterns, each axis on its own. The finder's
// side gives a line through the timing pattern, whose runs are single modules from the 8th to
// the 8th from the end and so give the module count and all edges there; a line through the
// finders' cores gives the edges of their rings. Only the two edges inside each 3-module core
// are fixed by no pattern: there they go where the picture changes, or where an even spread
// puts them. Then every place where a line of pixels differs from the one before must be a
// module edge, which is what makes each module one solid block.
#include "picture/module_grid.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace picture {
namespace {

constexpr int finderModules = 7;

struct Colours {
  Pixel light = 0;
  Pixel dark = 0;
  Rect darkBox;  // the smallest rectangle holding every dark pixel
};

// The two colours and where the dark one lies; nullopt for one colour or more than two.
std::optional<Colours> findColours(const Image& picture) {
  Colours found;
  found.light = picture.pixels.front();
  bool haveDark = false;
  int left = picture.width, right = -1, top = -1, bottom = -1;
  for (int y = 0; y < picture.height; ++y) {
    const Pixel* row = picture.row(y);
    int first = -1, last = -1;
    for (int x = 0; x < picture.width; ++x) {
      const Pixel pixel = row[x];
      if (pixel == found.light) continue;
      if (pixel != found.dark || !haveDark) {
        if (haveDark) return std::nullopt;
        found.dark = pixel;
        haveDark = true;
      }
      if (first < 0) first = x;
      last = x;
    }
    if (first < 0) continue;
    left = std::min(left, first);
    right = std::max(right, last);
    if (top < 0) top = y;
    bottom = y;
  }
  if (!haveDark) return std::nullopt;
  found.darkBox = {left, top, right - left + 1, bottom - top + 1};
  return found;
}

// The symbol's pixels, `column` and `row` counted from its top-left corner.
class SymbolPixels {
 public:
  SymbolPixels(const Image& picture, Rect symbol) : picture_(picture), symbol_(symbol) {}
  Pixel at(int column, int row) const {
    return picture_.row(symbol_.top + row)[symbol_.left + column];
  }

  // changes[i] is 1 where pixel column (or row) i differs anywhere from the one before it.
  // Columns are compared only along rows that differ from the row above.
  void findChanges(std::vector<std::uint8_t>& columnChanges,
                   std::vector<std::uint8_t>& rowChanges) const {
    const int side = symbol_.width;
    columnChanges.assign(static_cast<std::size_t>(side), 0);
    rowChanges.assign(static_cast<std::size_t>(side), 0);
    const std::size_t rowBytes = static_cast<std::size_t>(side) * sizeof(Pixel);
    for (int y = 0; y < side; ++y) {
      const Pixel* row = picture_.row(symbol_.top + y) + symbol_.left;
      if (y > 0) {
        if (std::memcmp(row, row - picture_.width, rowBytes) == 0) continue;
        rowChanges[y] = 1;
      }
      for (int x = 1; x < side; ++x)
        if (row[x] != row[x - 1]) columnChanges[x] = 1;
    }
  }

 private:
  const Image& picture_;
  Rect symbol_;
};

// Lengths of the runs of one colour along `count` pixels.
template <class PixelAt>
std::vector<int> runLengths(int count, PixelAt pixelAt) {
  std::vector<int> lengths;
  int start = 0;
  Pixel colour = pixelAt(0);
  for (int at = 1; at < count; ++at) {
    const Pixel pixel = pixelAt(at);
    if (pixel == colour) continue;
    lengths.push_back(at - start);
    start = at;
    colour = pixel;
  }
  lengths.push_back(count - start);
  return lengths;
}

// True when no pixel line strictly between `from` and `to` differs from the one before it.
bool unchangedWithin(const std::vector<std::uint8_t>& changes, int from, int to) {
  for (int at = from + 1; at < to; ++at)
    if (changes[at]) return false;
  return true;
}

struct WidthRange {
  int narrowest = std::numeric_limits<int>::max();
  int widest = 0;
  void add(int width) {
    narrowest = std::min(narrowest, width);
    widest = std::max(widest, width);
  }
  bool withinOnePixel() const { return widest - narrowest <= 1; }
};

// Places edges[first + 1] and edges[first + 2] inside a finder's core, whose outer edges are
// known: module widths that keep `known` within one pixel, no change of the picture inside a
// module, and of those the placement nearest an even spread. False when none fits.
bool placeCoreEdges(std::vector<int>& edges, int first, const WidthRange& known,
                    const std::vector<std::uint8_t>& changes) {
  const int from = edges[first];
  const int to = edges[first + 3];
  const int least = std::max(1, known.widest - 1);
  const int most = known.narrowest + 1;
  const double evenSecond = from + (to - from) / 3.0;
  const double evenThird = from + 2.0 * (to - from) / 3.0;
  double bestDistance = std::numeric_limits<double>::infinity();
  for (int firstWidth = least; firstWidth <= most; ++firstWidth) {
    for (int secondWidth = least; secondWidth <= most; ++secondWidth) {
      const int second = from + firstWidth;
      const int third = second + secondWidth;
      const int thirdWidth = to - third;
      if (thirdWidth < least || thirdWidth > most) continue;
      WidthRange all = known;
      all.add(firstWidth);
      all.add(secondWidth);
      all.add(thirdWidth);
      if (!all.withinOnePixel() || !unchangedWithin(changes, from, second) ||
          !unchangedWithin(changes, second, third) || !unchangedWithin(changes, third, to))
        continue;
      const double distance = std::abs(second - evenSecond) + std::abs(third - evenThird);
      if (distance < bestDistance) {
        bestDistance = distance;
        edges[first + 1] = second;
        edges[first + 2] = third;
      }
    }
  }
  return bestDistance < std::numeric_limits<double>::infinity();
}

// The module edges along one axis, edges[0] = 0 to edges[modules] = side, in pixels from the
// symbol's edge. `pixelAt(along, across)` reads the symbol with `along` on this axis; `changes`
// marks the pixel lines along it that differ from the one before.
template <class PixelAt>
std::optional<std::vector<int>> moduleEdges(int side, Pixel dark,
                                            const std::vector<std::uint8_t>& changes,
                                            PixelAt pixelAt) {
  // The finder's extent across this axis, from the corner.
  int finder = 0;
  while (finder < side && pixelAt(0, finder) == dark) ++finder;
  if (finder < finderModules || finder >= side) return std::nullopt;
  // A line inside module 6, the timing pattern's, for any widths within one pixel of each
  // other; and one inside the finders' cores (modules 2 to 4).
  const int timingLine = finder - (finder + 13) / 14;
  const int coreLine = finder / 2;
  if (pixelAt(0, timingLine) != dark || pixelAt(0, coreLine) != dark) return std::nullopt;

  // Finder, separator, single timing modules, separator, finder: dark at both ends.
  const std::vector<int> timing = runLengths(side, [&](int at) { return pixelAt(at, timingLine); });
  const int runs = static_cast<int>(timing.size());
  const int modules = runs + 12;
  if (runs < 9 || runs % 2 == 0 || modules > largestSymbolModules ||
      (modules - smallestSymbolModules) % 4 != 0)
    return std::nullopt;
  // Each finder's middle lines: dark, light, the dark core of three, light, dark.
  const std::vector<int> core = runLengths(side, [&](int at) { return pixelAt(at, coreLine); });
  const std::size_t coreRuns = core.size();
  if (coreRuns < 11) return std::nullopt;

  std::vector<int> edges(static_cast<std::size_t>(modules) + 1, 0);
  edges[modules] = side;
  edges[1] = core[0];
  edges[2] = edges[1] + core[1];
  edges[5] = edges[2] + core[2];
  edges[6] = edges[5] + core[3];
  edges[7] = timing[0];
  for (int module = 7; module <= modules - 8; ++module)
    edges[module + 1] = edges[module] + timing[module - 6];
  edges[modules - 1] = side - core[coreRuns - 1];
  edges[modules - 2] = edges[modules - 1] - core[coreRuns - 2];
  edges[modules - 5] = edges[modules - 2] - core[coreRuns - 3];
  edges[modules - 6] = edges[modules - 5] - core[coreRuns - 4];
  if (edges[6] + core[4] != edges[7] ||
      edges[modules - 6] - core[coreRuns - 5] != edges[modules - 7])
    return std::nullopt;

  WidthRange known;
  for (int module = 0; module < modules; ++module) {
    const bool inCore =
        (module >= 2 && module <= 4) || (module >= modules - 5 && module <= modules - 3);
    if (!inCore) known.add(edges[module + 1] - edges[module]);
  }
  if (!known.withinOnePixel() || !placeCoreEdges(edges, 2, known, changes) ||
      !placeCoreEdges(edges, modules - 5, known, changes))
    return std::nullopt;

  WidthRange all;
  for (int module = 0; module < modules; ++module) {
    if (edges[module + 1] <= edges[module]) return std::nullopt;
    all.add(edges[module + 1] - edges[module]);
    if (!unchangedWithin(changes, edges[module], edges[module + 1])) return std::nullopt;
  }
  if (!all.withinOnePixel()) return std::nullopt;
  return edges;
}

// Whether the modules that every symbol has in the same place are there: the three finder
// patterns with their light separators, both timing patterns and the dark module.
bool hasFixedPatterns(const ModuleGrid& grid) {
  const int last = grid.modules - 1;
  const int corners[3][2] = {
      {0, 0}, {grid.modules - finderModules, 0}, {0, grid.modules - finderModules}};
  for (const auto& corner : corners) {
    for (int row = 0; row < finderModules; ++row) {
      for (int column = 0; column < finderModules; ++column) {
        // Rings round the centre: 0 to 1 dark (the core), 2 light, 3 dark.
        const int ring = std::max(std::abs(column - 3), std::abs(row - 3));
        if (grid.isDark(corner[0] + column, corner[1] + row) != (ring != 2)) return false;
      }
    }
  }
  for (int at = 0; at <= finderModules; ++at) {
    const bool anyDark =
        grid.isDark(finderModules, at) || grid.isDark(at, finderModules) ||
        grid.isDark(last - finderModules, at) || grid.isDark(last - at, finderModules) ||
        grid.isDark(at, last - finderModules) || grid.isDark(finderModules, last - at);
    if (anyDark) return false;
  }
  for (int at = finderModules + 1; at < grid.modules - finderModules - 1; ++at) {
    const bool dark = at % 2 == 0;
    if (grid.isDark(at, 6) != dark || grid.isDark(6, at) != dark) return false;
  }
  return grid.isDark(8, last - finderModules);
}

std::optional<ModuleGrid> readGrid(const Image& picture) {
  if (picture.width < smallestSymbolModules + 2 || picture.height < smallestSymbolModules + 2 ||
      picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height)
    return std::nullopt;
  const auto colours = findColours(picture);
  if (!colours || alphaOf(colours->light) != 0xFF || alphaOf(colours->dark) != 0xFF)
    return std::nullopt;
  const Rect symbol = colours->darkBox;
  const int side = symbol.width;
  const int margins[] = {symbol.left, symbol.top, picture.width - symbol.left - side,
                         picture.height - symbol.top - symbol.height};
  const int margin = *std::min_element(std::begin(margins), std::end(margins));
  if (symbol.height != side || side < smallestSymbolModules || margin < 1) return std::nullopt;

  const SymbolPixels pixels(picture, symbol);
  std::vector<std::uint8_t> columnChanges, rowChanges;
  pixels.findChanges(columnChanges, rowChanges);
  const auto columns = moduleEdges(side, colours->dark, columnChanges,
                                   [&](int along, int across) { return pixels.at(along, across); });
  if (!columns) return std::nullopt;
  const auto rows = moduleEdges(side, colours->dark, rowChanges,
                                [&](int along, int across) { return pixels.at(across, along); });
  if (!rows || rows->size() != columns->size()) return std::nullopt;

  ModuleGrid grid;
  grid.modules = static_cast<int>(columns->size()) - 1;
  grid.symbol = symbol;
  grid.light = colours->light;
  grid.dark = colours->dark;
  grid.quietZone = static_cast<int>(
      std::min<std::int64_t>(standardQuietZone, std::int64_t{margin} * grid.modules / side));
  grid.darkModules.resize(static_cast<std::size_t>(grid.modules) * grid.modules);
  for (int row = 0; row < grid.modules; ++row)
    for (int column = 0; column < grid.modules; ++column)
      grid.darkModules[static_cast<std::size_t>(row) * grid.modules + column] =
          pixels.at((*columns)[column], (*rows)[row]) == grid.dark ? 1 : 0;
  if (!hasFixedPatterns(grid)) return std::nullopt;
  return grid;
}

}  // namespace

std::optional<ModuleGrid> findModuleGrid(const Image& picture) noexcept {
  // Exhausted memory is reported by throwing; a grid is then simply not offered.
  try {
    return readGrid(picture);
  } catch (...) {
  }
  return std::nullopt;
}

}  // namespace picture
