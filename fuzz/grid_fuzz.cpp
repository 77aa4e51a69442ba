// SPDX-License-Identifier: MIT
// Fuzz entry for the module grid and the vector writers: any picture file the encoder library
// might have written, hostile or broken. Where a grid is found, it must keep the promises
// findModuleGrid() makes, come back the same from a picture drawn of it, and give files whose
// outlines cover exactly its dark modules.
#include <cstddef>
#include <cstdint>
#include <span>

#include "picture/module_grid.h"
#include "picture/picture.h"
#include "picture/vector_symbol.h"

namespace {

// The grid drawn a pixel a module with a pixel of light round it.
picture::Image drawn(const picture::ModuleGrid& grid) {
  picture::Image image;
  image.width = image.height = grid.modules + 2;
  image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, grid.light);
  for (int row = 0; row < grid.modules; ++row)
    for (int column = 0; column < grid.modules; ++column)
      if (grid.isDark(column, row)) image.row(row + 1)[column + 1] = grid.dark;
  return image;
}

// Twice the area the outlines enclose, holes counted negative: twice the dark modules.
long doubledArea(const std::vector<picture::Outline>& outlines) {
  long area = 0;
  for (const picture::Outline& outline : outlines)
    for (std::size_t at = 0; at < outline.size(); ++at) {
      const picture::ModulePoint& from = outline[at];
      const picture::ModulePoint& to = outline[(at + 1) % outline.size()];
      area += static_cast<long>(from.x) * to.y - static_cast<long>(to.x) * from.y;
    }
  return area;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const picture::Image image = picture::decodePicture(std::span(data, size), nullptr);
  const auto grid = picture::findModuleGrid(image);
  if (!grid) return 0;

  const picture::Rect symbol = grid->symbol;
  const bool sized =
      grid->modules >= picture::smallestSymbolModules &&
      grid->modules <= picture::largestSymbolModules &&
      (grid->modules - picture::smallestSymbolModules) % 4 == 0 &&
      grid->darkModules.size() == static_cast<std::size_t>(grid->modules) * grid->modules &&
      grid->quietZone >= 0 && grid->quietZone <= picture::standardQuietZone;
  const bool placed = symbol.width == symbol.height && symbol.width >= grid->modules &&
                      symbol.left >= 1 && symbol.top >= 1 &&
                      symbol.left + symbol.width < image.width &&
                      symbol.top + symbol.height < image.height;
  const bool coloured = grid->light != grid->dark && picture::alphaOf(grid->light) == 0xFF &&
                        picture::alphaOf(grid->dark) == 0xFF && image.pixel(0, 0) == grid->light &&
                        image.pixel(symbol.left, symbol.top) == grid->dark;
  if (!sized || !placed || !coloured) __builtin_trap();

  const auto again = picture::findModuleGrid(drawn(*grid));
  if (!again || again->darkModules != grid->darkModules || again->light != grid->light ||
      again->dark != grid->dark)
    __builtin_trap();

  long dark = 0;
  for (const std::uint8_t module : grid->darkModules) dark += module;
  if (doubledArea(picture::outlineDarkModules(*grid)) != 2 * dark) __builtin_trap();
  const auto svg = picture::symbolSvg(*grid);
  const auto pdf = picture::symbolPdf(*grid);
  const auto emf = picture::symbolEmf(*grid);
  // The metafile's header gives its own size.
  const std::uint32_t emfBytes =
      emf.size() < 52 ? 0
                      : static_cast<std::uint32_t>(emf[48] | emf[49] << 8 | emf[50] << 16 |
                                                   static_cast<std::uint32_t>(emf[51]) << 24);
  if (svg.empty() || pdf.empty() || emfBytes != emf.size()) __builtin_trap();
  return 0;
}
