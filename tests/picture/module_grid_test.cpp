// SPDX-License-Identifier: MIT
// The module grid read back from pictures: the library's own at every version and size, the
// same symbols laid out as other libraries might lay them out, and pictures that are no grid.
#include "picture/module_grid.h"

#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <set>

#include "qrcodewin32/raster.h"
#include "toolkit/qt/picture_reader.h"
#include "vector_fixtures.h"

namespace {

using namespace vectorFixtures;
using picture::Image;
using picture::Pixel;
using picture::rgb;

constexpr Pixel white = rgb(255, 255, 255);
constexpr Pixel black = rgb(0, 0, 0);

// ---- The library's own pictures ------------------------------------------------------------

struct OwnLayout {
  const char* name;
  int width;
  int height;
  qrcodewin32::ModuleSize moduleSize;
};

void PrintTo(const OwnLayout& row, std::ostream* out) {
  *out << row.name;
}

class OwnPictures : public testing::TestWithParam<OwnLayout> {};

TEST_P(OwnPictures, GiveTheEncodedModulesAtEveryVersion) {
  const OwnLayout& layout = GetParam();
  for (int version = 1; version <= 40; ++version) {
    SCOPED_TRACE(testing::Message() << "version " << version);
    Request request = requestFor("矢量图 " + std::to_string(version), version, version % 4);
    request.width = layout.width;
    request.height = layout.height;
    request.largestModules = layout.moduleSize == qrcodewin32::ModuleSize::Largest ? 1 : 0;
    const Image image = ourPicture(request);
    ASSERT_FALSE(image.isNull());

    const auto grid = picture::findModuleGrid(image);
    ASSERT_TRUE(grid.has_value());
    const qrcodewin32::ModuleGrid matrix = expectedMatrix(request);
    ASSERT_EQ(matrix.size, 4 * version + 17);
    EXPECT_TRUE(sameModules(*grid, matrix));
    const auto placed =
        qrcodewin32::layoutSymbol(matrix.size, layout.width, layout.height, layout.moduleSize);
    const int side = placed->edges.back();
    EXPECT_EQ(grid->symbol, (picture::Rect{placed->left, placed->top, side, side}));
    // The library keeps at least four modules of light; more is the picture's margin.
    EXPECT_EQ(grid->quietZone, picture::standardQuietZone);
    EXPECT_EQ(grid->light, white);
    EXPECT_EQ(grid->dark, black);
  }
}

using enum qrcodewin32::ModuleSize;
INSTANTIATE_TEST_SUITE_P(
    Sizes, OwnPictures,
    testing::Values(
        // Modules of two widths up to version 18, uniform from 19 on.
        OwnLayout{"Spread500", 500, 500, Largest},
        // Uniform at every version: wider margins, up to 36 modules of them at version 40.
        OwnLayout{"Uniform500", 500, 500, Uniform},
        // Modules of a single pixel from version 27 on.
        OwnLayout{"Small300", 300, 300, Largest}, OwnLayout{"Large1000", 1000, 1000, Largest},
        OwnLayout{"Wide640x480", 640, 480, Largest}, OwnLayout{"Tall333x501", 333, 501, Largest}),
    [](const testing::TestParamInfo<OwnLayout>& info) { return std::string(info.param.name); });

struct ColourCase {
  const char* name;
  int background[3];
  int bar[3];
  int invertedColours;
  Pixel light;
  Pixel dark;
};

void PrintTo(const ColourCase& row, std::ostream* out) {
  *out << row.name;
}

class OwnColours : public testing::TestWithParam<ColourCase> {};

TEST_P(OwnColours, AreTheGridsColours) {
  const ColourCase& row = GetParam();
  Request request = requestFor("颜色不同的二维码", 0, 1);
  std::copy(std::begin(row.background), std::end(row.background), request.background);
  std::copy(std::begin(row.bar), std::end(row.bar), request.bar);
  request.invertedColours = row.invertedColours;
  request.minimumContrast = 0;
  const auto grid = picture::findModuleGrid(ourPicture(request));
  ASSERT_TRUE(grid.has_value());
  EXPECT_EQ(grid->light, row.light);
  EXPECT_EQ(grid->dark, row.dark);
  // Light and dark are the symbol's, whichever colour shows them.
  EXPECT_TRUE(sameModules(*grid, expectedMatrix(request)));
}

INSTANTIATE_TEST_SUITE_P(
    Table, OwnColours,
    testing::Values(
        ColourCase{
            "NavyOnCream", {250, 240, 200}, {20, 40, 120}, 0, rgb(250, 240, 200), rgb(20, 40, 120)},
        // Light modules and the quiet zone in the bar colour.
        ColourCase{"Inverted", {255, 255, 255}, {0, 0, 0}, 1, black, white},
        ColourCase{
            "InvertedRedOnGreen", {0, 200, 0}, {200, 0, 0}, 1, rgb(200, 0, 0), rgb(0, 200, 0)},
        // One step apart in one channel: two colours all the same.
        ColourCase{"NearlyAlike", {10, 10, 10}, {10, 10, 11}, 0, rgb(10, 10, 10), rgb(10, 10, 11)}),
    [](const testing::TestParamInfo<ColourCase>& info) { return std::string(info.param.name); });

// ---- The same modules laid out otherwise -------------------------------------------------------

// A version 3 symbol: 29 modules.
const qrcodewin32::ModuleGrid& foreignMatrix() {
  static const qrcodewin32::ModuleGrid matrix = expectedMatrix(requestFor("其他的库", 3, 2));
  return matrix;
}
constexpr int foreignModules = 29;

// `modules` modules of `pixels`, those in `wider` one pixel more.
std::vector<int> edgesWithWider(int modules, int pixels, const std::set<int>& wider) {
  std::vector<int> edges{0};
  for (int module = 0; module < modules; ++module)
    edges.push_back(edges.back() + pixels + (wider.count(module) ? 1 : 0));
  return edges;
}

std::set<int> range(int from, int to) {
  std::set<int> modules;
  for (int module = from; module < to; ++module) modules.insert(module);
  return modules;
}

// Edges rounded from an even spread of `side` pixels.
std::vector<int> evenEdges(int modules, int side) {
  std::vector<int> edges;
  for (int module = 0; module <= modules; ++module)
    edges.push_back((2 * module * side + modules) / (2 * modules));
  return edges;
}

struct Layout {
  const char* name;
  std::vector<int> columns;
  std::vector<int> rows;
  int left;
  int top;
  int width;
  int height;
  std::optional<int> quietZone;  // nullopt: no grid
};

void PrintTo(const Layout& row, std::ostream* out) {
  *out << row.name;
}

class OtherLayouts : public testing::TestWithParam<Layout> {};

TEST_P(OtherLayouts, GiveTheModulesOrNoGrid) {
  const Layout& row = GetParam();
  const Image image = drawMatrix(foreignMatrix(), row.columns, row.rows, row.left, row.top,
                                 row.width, row.height, rgb(255, 250, 240), rgb(60, 0, 90));
  const auto grid = picture::findModuleGrid(image);
  ASSERT_EQ(grid.has_value(), row.quietZone.has_value());
  if (!grid) return;
  EXPECT_TRUE(sameModules(*grid, foreignMatrix()));
  EXPECT_EQ(grid->symbol, (picture::Rect{row.left, row.top, row.columns.back(), row.rows.back()}));
  EXPECT_EQ(grid->quietZone, *row.quietZone);
}

const std::vector<int> uniform5 = uniformEdges(foreignModules, 5);
const std::vector<int> fives(foreignModules, 5);

std::vector<int> withWidth(std::vector<int> widths, int module, int pixels) {
  widths[module] = pixels;
  return widths;
}

std::vector<int> edgesFromWidths(const std::vector<int>& widths) {
  std::vector<int> edges{0};
  for (const int width : widths) edges.push_back(edges.back() + width);
  return edges;
}

INSTANTIATE_TEST_SUITE_P(
    Table, OtherLayouts,
    testing::Values(
        Layout{"UniformQuietZone2", uniformEdges(29, 3), uniformEdges(29, 3), 6, 6, 99, 99, 2},
        Layout{"OnePixelModulesOnePixelMargin", uniformEdges(29, 1), uniformEdges(29, 1), 1, 1, 31,
               31, 1},
        // Ten modules of light: four of them are the quiet zone.
        Layout{"WideMargin", uniformEdges(29, 4), uniformEdges(29, 4), 40, 40, 196, 196, 4},
        // The narrowest side counts: 10 pixels, two modules.
        Layout{"OffCentre", uniform5, uniform5, 10, 100, 300, 300, 2},
        Layout{"MarginBelowOneModule", uniform5, uniform5, 3, 3, 151, 151, 0},
        Layout{"WiderModulesFirst", edgesWithWider(29, 6, range(0, 10)),
               edgesWithWider(29, 6, range(0, 10)), 30, 30, 244, 244, 4},
        Layout{"WiderModulesLast", edgesWithWider(29, 6, range(19, 29)),
               edgesWithWider(29, 6, range(19, 29)), 30, 30, 244, 244, 4},
        // Inside the finders' cores no pattern fixes the edges; the picture's changes do, here
        // against an even spread.
        Layout{"WiderModulesInTheCores", edgesWithWider(29, 5, {4, 10, 11, 26}),
               edgesWithWider(29, 5, {2, 10, 11, 24}), 25, 25, 199, 199, 4},
        Layout{"RowsSpreadUnlikeColumns", edgesWithWider(29, 6, range(0, 10)),
               edgesWithWider(29, 6, {1, 5, 9, 13, 17, 21, 25, 26, 27, 28}), 30, 30, 244, 244, 4},
        Layout{"OneAndTwoPixelModules", evenEdges(29, 43), evenEdges(29, 43), 8, 8, 59, 59, 4},
        Layout{"TouchesTheLeftEdge", uniform5, uniform5, 0, 20, 200, 200, std::nullopt},
        Layout{"TouchesTheBottomEdge", uniform5, uniform5, 20, 55, 200, 200, std::nullopt},
        // Modules of 4, 5 and 6 pixels.
        Layout{"WidthsTwoPixelsApart", edgesFromWidths(withWidth(withWidth(fives, 10, 6), 11, 4)),
               uniform5, 20, 20, 200, 200, std::nullopt},
        Layout{"NotSquare", uniformEdges(29, 6), uniform5, 20, 20, 220, 200, std::nullopt}),
    [](const testing::TestParamInfo<Layout>& info) { return std::string(info.param.name); });

// A matrix with only what every symbol of `modules` a side has: finders, separators, timing
// and the dark module, and nothing in the data area.
qrcodewin32::ModuleGrid fixedPatternsOnly(int modules) {
  qrcodewin32::ModuleGrid matrix;
  matrix.size = modules;
  matrix.modules.assign(static_cast<std::size_t>(modules) * modules, 0);
  const auto set = [&](int x, int y) {
    matrix.modules[static_cast<std::size_t>(y) * modules + x] = 1;
  };
  const int corners[3][2] = {{0, 0}, {modules - 7, 0}, {0, modules - 7}};
  for (const auto& corner : corners)
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 7; ++x)
        if (std::max(std::abs(x - 3), std::abs(y - 3)) != 2) set(corner[0] + x, corner[1] + y);
  for (int at = 8; at < modules - 8; at += 2) {
    set(at, 6);
    set(6, at);
  }
  set(8, modules - 8);
  return matrix;
}

TEST(FixedPatterns, AloneMakeASymbolOnlyAtAVersionsSize) {
  const struct {
    int modules;
    bool symbol;
  } rows[] = {{21, true}, {23, false}, {25, true}, {177, true}, {181, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.modules << " modules");
    const auto matrix = fixedPatternsOnly(row.modules);
    const auto edges = uniformEdges(row.modules, 2);
    const int side = 2 * row.modules + 16;
    const auto grid =
        picture::findModuleGrid(drawMatrix(matrix, edges, edges, 8, 8, side, side, white, black));
    ASSERT_EQ(grid.has_value(), row.symbol);
    if (grid) {
      EXPECT_TRUE(sameModules(*grid, matrix));
    }
  }
}

// ---- Pictures that are no grid -------------------------------------------------------------

// The version 2 symbol as the library writes it: 500 x 500, modules of 15 and 16 pixels.
const Image& ourVersion2() {
  static const Image image = ourPicture(requestFor("没有网格", 2, 1));
  return image;
}
const picture::Rect& ourVersion2Symbol() {
  static const picture::Rect symbol = picture::findModuleGrid(ourVersion2())->symbol;
  return symbol;
}

Image edited(const std::function<void(Image&)>& edit) {
  Image image = ourVersion2();
  edit(image);
  return image;
}

// Our version 2 matrix drawn in 5-pixel modules with one module turned round.
Image withModuleFlipped(int column, int row) {
  qrcodewin32::ModuleGrid matrix = expectedMatrix(requestFor("没有网格", 2, 1));
  std::uint8_t& module = matrix.modules[static_cast<std::size_t>(row) * matrix.size + column];
  module = !module;
  const auto edges = uniformEdges(matrix.size, 5);
  return drawMatrix(matrix, edges, edges, 20, 20, 165, 165, white, black);
}

Image filled(int width, int height, const std::function<Pixel(int x, int y)>& colour) {
  Image image;
  image.width = width;
  image.height = height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.pixels.push_back(colour(x, y));
  return image;
}

struct Refused {
  const char* name;
  std::function<Image()> picture;
};

void PrintTo(const Refused& row, std::ostream* out) {
  *out << row.name;
}

class NoGrid : public testing::TestWithParam<Refused> {};

TEST_P(NoGrid, IsFound) {
  EXPECT_FALSE(picture::findModuleGrid(GetParam().picture()).has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Table, NoGrid,
    testing::Values(
        Refused{"NullPicture", [] { return Image{}; }},
        Refused{"OnePixel", [] { return filled(1, 1, [](int, int) { return black; }); }},
        Refused{"Blank", [] { return filled(500, 500, [](int, int) { return white; }); }},
        Refused{
            "Gradient",
            [] { return filled(500, 500, [](int x, int y) { return rgb(x / 2, y / 2, 128); }); }},
        Refused{"Checkerboard",
                [] {
                  return filled(500, 500, [](int x, int y) {
                    const bool inside = x >= 50 && y >= 50 && x < 450 && y < 450;
                    return inside && (x / 16 + y / 16) % 2 ? black : white;
                  });
                }},
        Refused{"DarkSquare",
                [] {
                  return filled(100, 100, [](int x, int y) {
                    return x >= 20 && y >= 20 && x < 80 && y < 80 ? black : white;
                  });
                }},
        // Fewer pixels than its size says, as a broken reader might hand over.
        Refused{"PixelsMissing",
                [] {
                  Image image = ourVersion2();
                  image.pixels.resize(image.pixels.size() / 2);
                  return image;
                }},
        // Smoothed: one pixel of grey where a dark module meets a light one.
        Refused{"OneGreyPixelOnAnEdge",
                [] {
                  return edited([](Image& image) {
                    // The last pixel of the top-left finder's top row, beside its separator.
                    const picture::Rect symbol = ourVersion2Symbol();
                    int x = symbol.left;
                    while (image.pixel(x, symbol.top) == black) ++x;
                    image.row(symbol.top)[x - 1] = rgb(128, 128, 128);
                  });
                }},
        Refused{"OneDarkPixelInTheQuietZone",
                [] { return edited([](Image& image) { image.row(10)[250] = black; }); }},
        Refused{"ThirdColourInTheMargin",
                [] { return edited([](Image& image) { image.row(2)[2] = rgb(255, 0, 0); }); }},
        // A light module of a separator with one dark pixel: no longer a solid block.
        Refused{"OneDarkPixelInALightModule",
                [] {
                  return edited([](Image& image) {
                    const picture::Rect symbol = ourVersion2Symbol();
                    int x = symbol.left;
                    while (image.pixel(x, symbol.top) == black) ++x;
                    image.row(symbol.top + 2)[x + 2] = black;
                  });
                }},
        Refused{"Translucent",
                [] {
                  return edited([](Image& image) {
                    image.hasAlpha = true;
                    for (Pixel& pixel : image.pixels) pixel = (pixel & 0xFFFFFF) | 0x80000000;
                  });
                }},
        Refused{"ScaledSmoothly",
                [] {
                  const QImage scaled =
                      toolkit::toQImage(Image(ourVersion2()))
                          .scaled(700, 700, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                  return toolkit::fromQImage(scaled.convertToFormat(QImage::Format_RGB32));
                }},
        Refused{"Mirrored",
                [] {
                  return toolkit::fromQImage(
                      toolkit::toQImage(Image(ourVersion2())).mirrored(true, false));
                }},
        // Modules off the lines the edges are measured on, so that only the patterns tell.
        Refused{"FinderCoreModuleLight", [] { return withModuleFlipped(4, 4); }},
        Refused{"FinderLightRingModuleDark", [] { return withModuleFlipped(1, 5); }},
        Refused{"SeparatorModuleDark", [] { return withModuleFlipped(7, 5); }},
        Refused{"TimingModuleTurned", [] { return withModuleFlipped(6, 12); }},
        Refused{"DarkModuleLight", [] { return withModuleFlipped(8, 17); }}),
    [](const testing::TestParamInfo<Refused>& info) { return std::string(info.param.name); });

TEST(NoGrid, TheEditsAboveLeaveASymbolWithoutThem) {
  // The pictures edited above are grids as written, so each edit is what refuses them.
  ASSERT_TRUE(picture::findModuleGrid(ourVersion2()).has_value());
  const auto edges = uniformEdges(25, 5);
  EXPECT_TRUE(picture::findModuleGrid(drawMatrix(expectedMatrix(requestFor("没有网格", 2, 1)),
                                                 edges, edges, 20, 20, 165, 165, white, black))
                  .has_value());
}

}  // namespace
