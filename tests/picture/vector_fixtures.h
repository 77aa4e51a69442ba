// SPDX-License-Identifier: MIT
// Symbols for the grid and vector tests: the library's own pictures through its seven functions,
// the same module matrices drawn here in layouts the library does not make, and what real
// renderers and readers make of the vector forms.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "picture/module_grid.h"
#include "picture/picture.h"
#include "picture/vector_symbol.h"
#include "qrcodewin32/matrix.h"
#include "support/fixtures.h"
#include "support/tools.h"

namespace vectorFixtures {

using qrcodewin32::test::Request;

// A message in UTF-8 with the rest of its request, as the program passes it.
Request requestFor(const std::string& utf8, int version, int level);

// The picture the library writes for `request`, decoded as the picture box decodes it.
picture::Image ourPicture(const Request& request);

// The module matrix the library encodes for `request`, worked out from its parts.
qrcodewin32::ModuleGrid expectedMatrix(const Request& request);

// `matrix` drawn with the module edges `columns` and `rows` (offsets from the symbol's
// corner, edges.back() its side) at (`left`, `top`) in a picture of the given size.
picture::Image drawMatrix(const qrcodewin32::ModuleGrid& matrix, const std::vector<int>& columns,
                          const std::vector<int>& rows, int left, int top, int width, int height,
                          picture::Pixel light, picture::Pixel dark);
// Edges of `modules` modules of `pixels` each.
std::vector<int> uniformEdges(int modules, int pixels);

// Whether `grid` holds exactly `matrix`'s modules; names the first that differs.
testing::AssertionResult sameModules(const picture::ModuleGrid& grid,
                                     const qrcodewin32::ModuleGrid& matrix);

// Whether the centre of each unit square of a width × height area, rows from the top, lies
// inside closed polygons of horizontal and vertical edges, by either fill rule.
struct Coverage {
  bool evenOdd = false;
  bool nonZero = false;
};
std::vector<Coverage> coverage(const std::vector<picture::Outline>& polygons, int width,
                               int height);

// ---- Renderers and readers ----------------------------------------------------------------

// Programs on PATH, run without a shell; their standard output back.
using qrcodewin32::test::hasTool;
using qrcodewin32::test::runTool;

// A PNG file's pixels, or the null image.
picture::Image decodePng(const std::string& bytes);

// The text ZXing-C++ reads from `image`; nullopt when it finds no symbol. With Reversed,
// the picture's colours are turned round first, for symbols drawn light on dark.
enum class Reflectance { Normal, Reversed };
std::optional<std::string> readSymbol(const picture::Image& image, Reflectance reflectance);

// Whether `rendered`, a square picture of the symbol and its quiet zone, shows the grid's
// colour at the centre of every module, quiet zone included; names the first that differs.
testing::AssertionResult showsGrid(const picture::Image& rendered, const picture::ModuleGrid& grid);

}  // namespace vectorFixtures
