// SPDX-License-Identifier: MIT
// The symbol's vector forms: the outlines they share, each file's own structure, and what real
// renderers draw from them, sampled module by module and read back by ZXing-C++.
#include "picture/vector_symbol.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>

#include "metafile_reader.h"
#include "vector_fixtures.h"

namespace {

using namespace vectorFixtures;
using picture::ModuleGrid;
using picture::ModulePoint;
using picture::Outline;
using picture::rgb;

// A grid from rows of '#' (dark) and '.' (light), 10 pixels a module in the picture.
ModuleGrid gridOf(const std::vector<std::string>& rows, int quietZone) {
  ModuleGrid grid;
  grid.modules = static_cast<int>(rows.size());
  for (const std::string& row : rows)
    for (const char module : row) grid.darkModules.push_back(module == '#' ? 1 : 0);
  grid.symbol = {40, 40, 10 * grid.modules, 10 * grid.modules};
  grid.quietZone = quietZone;
  grid.light = rgb(255, 255, 255);
  grid.dark = rgb(0, 0, 0);
  return grid;
}

ModuleGrid gridOf(const qrcodewin32::ModuleGrid& matrix) {
  ModuleGrid grid;
  grid.modules = matrix.size;
  grid.darkModules = matrix.modules;
  grid.symbol = {20, 20, 5 * matrix.size, 5 * matrix.size};
  grid.quietZone = picture::standardQuietZone;
  grid.light = rgb(255, 255, 255);
  grid.dark = rgb(0, 0, 0);
  return grid;
}

std::string textOf(const std::vector<std::uint8_t>& bytes) {
  return {bytes.begin(), bytes.end()};
}

// ---- Outlines --------------------------------------------------------------------------------

struct OutlineCase {
  const char* name;
  std::vector<std::string> rows;
  int quietZone;
  std::vector<Outline> outlines;
};

void PrintTo(const OutlineCase& row, std::ostream* out) {
  *out << row.name;
}

class Outlines : public testing::TestWithParam<OutlineCase> {};

TEST_P(Outlines, FollowTheDarkModules) {
  const OutlineCase& row = GetParam();
  EXPECT_EQ(picture::outlineDarkModules(gridOf(row.rows, row.quietZone)), row.outlines);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Outlines,
    testing::Values(
        OutlineCase{"OneModule", {"#"}, 0, {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}},
        OutlineCase{"ShiftedByTheQuietZone", {"#"}, 2, {{{2, 2}, {3, 2}, {3, 3}, {2, 3}}}},
        OutlineCase{"NoneDark", {"..", ".."}, 0, {}},
        OutlineCase{
            "RunMergedIntoOne", {"###", "...", "..."}, 0, {{{0, 0}, {3, 0}, {3, 1}, {0, 1}}}},
        OutlineCase{"LShape", {"#.", "##"}, 0, {{{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {0, 2}}}},
        // The hole goes the other way round, so either fill rule leaves it light.
        OutlineCase{"Ring",
                    {"###", "#.#", "###"},
                    0,
                    {{{0, 0}, {3, 0}, {3, 3}, {0, 3}}, {{1, 2}, {2, 2}, {2, 1}, {1, 1}}}},
        // Joined only at a corner: apart.
        OutlineCase{"Diagonal",
                    {"#.", ".#"},
                    0,
                    {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{1, 1}, {2, 1}, {2, 2}, {1, 2}}}},
        // One region whose light inside reaches out through a corner: one outline that passes
        // that corner twice.
        OutlineCase{
            "CornerPassedTwice",
            {"##.", "#.#", "###"},
            0,
            {{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {2, 2}, {2, 1}, {3, 1}, {3, 3}, {0, 3}}}}),
    [](const testing::TestParamInfo<OutlineCase>& info) { return std::string(info.param.name); });

// Regions of modules of one kind, joined by sides (dark) or also by corners (light, within
// the quiet zone's frame); light regions that do not reach the frame's edge are holes.
int boundariesExpected(const ModuleGrid& grid) {
  const int side = grid.modules + 2;  // one light module round the symbol
  const auto dark = [&](int x, int y) {
    return x >= 1 && y >= 1 && x <= grid.modules && y <= grid.modules && grid.isDark(x - 1, y - 1);
  };
  std::vector<int> region(static_cast<std::size_t>(side) * side, -1);
  int boundaries = 0;
  for (int startY = 0; startY < side; ++startY) {
    for (int startX = 0; startX < side; ++startX) {
      if (region[startY * side + startX] >= 0) continue;
      const bool kind = dark(startX, startY);
      bool reachesEdge = false;
      std::vector<std::pair<int, int>> pending{{startX, startY}};
      region[startY * side + startX] = 1;
      while (!pending.empty()) {
        const auto [x, y] = pending.back();
        pending.pop_back();
        reachesEdge |= x == 0 || y == 0 || x == side - 1 || y == side - 1;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            if ((dx != 0 && dy != 0 && kind) || (dx == 0 && dy == 0)) continue;
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= side || ny >= side) continue;
            if (region[ny * side + nx] >= 0 || dark(nx, ny) != kind) continue;
            region[ny * side + nx] = 1;
            pending.push_back({nx, ny});
          }
        }
      }
      if (kind || !reachesEdge) ++boundaries;
    }
  }
  return boundaries;
}

TEST(Outlines, OfEverySymbolFillItsDarkModulesOnceEach) {
  for (int version = 1; version <= 40; ++version) {
    SCOPED_TRACE(testing::Message() << "version " << version);
    const ModuleGrid grid =
        gridOf(expectedMatrix(requestFor("轮廓 " + std::to_string(version), version, 2)));
    const std::vector<Outline> outlines = picture::outlineDarkModules(grid);
    // One outline for each boundary of a region: as few as a path of the modules can have.
    EXPECT_EQ(static_cast<int>(outlines.size()), boundariesExpected(grid));
    for (const Outline& outline : outlines) {
      ASSERT_GE(outline.size(), 4u);
      ASSERT_EQ(outline.size() % 2, 0u);
      for (std::size_t at = 0; at < outline.size(); ++at) {
        const ModulePoint& from = outline[at];
        const ModulePoint& to = outline[(at + 1) % outline.size()];
        const bool horizontal = at % 2 == 0;
        ASSERT_TRUE(horizontal ? from.y == to.y && from.x != to.x
                               : from.x == to.x && from.y != to.y)
            << "edge " << at;
      }
    }
    const std::vector<Coverage> covered = coverage(outlines, grid.side(), grid.side());
    for (int y = 0; y < grid.side(); ++y) {
      for (int x = 0; x < grid.side(); ++x) {
        const int column = x - grid.quietZone, row = y - grid.quietZone;
        const bool dark = column >= 0 && row >= 0 && column < grid.modules && row < grid.modules &&
                          grid.isDark(column, row);
        const Coverage& at = covered[static_cast<std::size_t>(y) * grid.side() + x];
        ASSERT_EQ(at.evenOdd, dark) << "module " << x << ',' << y;
        ASSERT_EQ(at.nonZero, dark) << "module " << x << ',' << y;
      }
    }
  }
}

// ---- Sizes and badly formed grids --------------------------------------------------------------

TEST(PhysicalSize, IsThePicturesAt96PixelsAnInch) {
  // 21 modules of 10 pixels and 4 of quiet zone each side: 290 pixels, 76.729 mm, 217.5 pt.
  ModuleGrid grid = gridOf(std::vector<std::string>(21, std::string(21, '#')), 4);
  grid.symbol = {0, 0, 210, 210};
  EXPECT_NE(textOf(picture::symbolSvg(grid)).find(" width=\"76.729mm\" height=\"76.729mm\""),
            std::string::npos);
  EXPECT_NE(textOf(picture::symbolPdf(grid)).find("/MediaBox [0 0 217.5 217.5]"),
            std::string::npos);
  const PlayedMetafile metafile = playMetafile(picture::symbolEmf(grid));
  ASSERT_EQ(metafile.error, "");
  EXPECT_EQ(metafile.frame, (std::array<std::int32_t, 4>{0, 0, 7673, 7673}));
  EXPECT_EQ(metafile.viewportExtent, (std::array<std::int32_t, 2>{7673, 7673}));
  EXPECT_EQ(metafile.windowExtent, (std::array<std::int32_t, 2>{29, 29}));
}

struct BadGrid {
  const char* name;
  std::function<void(ModuleGrid&)> breakIt;
};

void PrintTo(const BadGrid& row, std::ostream* out) {
  *out << row.name;
}

class BadlyFormedGrids : public testing::TestWithParam<BadGrid> {};

TEST_P(BadlyFormedGrids, GiveNoFiles) {
  ModuleGrid grid = gridOf({"#.", ".#"}, 1);
  ASSERT_FALSE(picture::symbolSvg(grid).empty());
  GetParam().breakIt(grid);
  EXPECT_TRUE(picture::symbolSvg(grid).empty());
  EXPECT_TRUE(picture::symbolPdf(grid).empty());
  EXPECT_TRUE(picture::symbolEmf(grid).empty());
  EXPECT_TRUE(picture::outlineDarkModules(grid).empty());
  EXPECT_EQ(picture::moduleMillimetres(grid), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadlyFormedGrids,
    testing::Values(BadGrid{"NoModules", [](ModuleGrid& grid) { grid.modules = 0; }},
                    BadGrid{"MoreModulesThanEntries", [](ModuleGrid& grid) { grid.modules = 3; }},
                    BadGrid{"TooManyModules",
                            [](ModuleGrid& grid) {
                              grid.modules = 179;
                              grid.darkModules.assign(179 * 179, 1);
                            }},
                    BadGrid{"NegativeQuietZone", [](ModuleGrid& grid) { grid.quietZone = -1; }},
                    BadGrid{"QuietZoneOverFour", [](ModuleGrid& grid) { grid.quietZone = 5; }},
                    BadGrid{"EmptySymbol", [](ModuleGrid& grid) { grid.symbol = {}; }},
                    BadGrid{"SymbolNotSquare", [](ModuleGrid& grid) { grid.symbol.height += 1; }}),
    [](const testing::TestParamInfo<BadGrid>& info) { return std::string(info.param.name); });

// ---- Each file's structure ---------------------------------------------------------------------

TEST(Svg, IsOnePathOverTheLightArea) {
  ModuleGrid grid = gridOf({"##.", "#.#", ".##"}, 2);
  grid.light = rgb(250, 240, 200);
  grid.dark = rgb(20, 40, 120);
  const std::string svg = textOf(picture::symbolSvg(grid));
  EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u) << svg;
  EXPECT_NE(svg.find(" viewBox=\"0 0 7 7\""), std::string::npos) << svg;
  EXPECT_NE(svg.find(" shape-rendering=\"crispEdges\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("<rect width=\"7\" height=\"7\" fill=\"#faf0c8\"/>"), std::string::npos);
  // Two regions joined only at corners, each one subpath of relative steps.
  const std::regex path("<path fill=\"#142878\" d=\"(M\\d+ \\d+(?:[hv]-?\\d+)+z\\n?){2}\"/>");
  EXPECT_TRUE(std::regex_search(svg, path)) << svg;
  EXPECT_EQ(svg.find("<path"), svg.rfind("<path"));
  EXPECT_EQ(svg.find("<image"), std::string::npos);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

// Checks the cross-reference table against the objects it points at, and the stream's length.
testing::AssertionResult wellFormedPdf(const std::string& pdf) {
  const std::size_t startLabel = pdf.rfind("startxref\n");
  if (pdf.rfind("%PDF-1.4\n", 0) != 0 || startLabel == std::string::npos ||
      pdf.substr(pdf.size() - 6) != "%%EOF\n")
    return testing::AssertionFailure() << "no header, startxref or end marker";
  const std::size_t table = std::stoul(pdf.substr(startLabel + 10));
  std::smatch match;
  const std::string tail = pdf.substr(table);
  if (!std::regex_search(tail, match, std::regex("^xref\\n0 (\\d+)\\n")))
    return testing::AssertionFailure() << "startxref does not point at the table";
  const int entries = std::stoi(match[1]);
  std::size_t at = match.length(0);
  if (tail.compare(at, 20, "0000000000 65535 f \n") != 0)
    return testing::AssertionFailure() << "object 0 is not free";
  for (int object = 1; object < entries; ++object) {
    at += 20;
    const std::string entry = tail.substr(at, 20);
    if (!std::regex_match(entry, std::regex("\\d{10} 00000 n( \\n|\\r\\n)")))
      return testing::AssertionFailure() << "entry " << object << " is \"" << entry << '"';
    const std::string expected = std::to_string(object) + " 0 obj";
    if (pdf.compare(std::stoul(entry), expected.size(), expected) != 0)
      return testing::AssertionFailure() << "entry " << object << " points elsewhere";
  }
  if (tail.find("trailer\n<< /Size " + std::to_string(entries) + " /Root 1 0 R >>") ==
      std::string::npos)
    return testing::AssertionFailure() << "the trailer does not match the table";
  if (!std::regex_search(pdf, match, std::regex("<< /Length (\\d+) >>\\nstream\\n")))
    return testing::AssertionFailure() << "no stream";
  const std::size_t data = match.position(0) + match.length(0);
  if (pdf.compare(data + std::stoul(match[1]), 10, "\nendstream") != 0)
    return testing::AssertionFailure() << "the stream's length is wrong";
  return testing::AssertionSuccess();
}

TEST(Pdf, HasATableOfOffsetsAndOnlyPathOperators) {
  const std::string pdf = textOf(picture::symbolPdf(gridOf({"##.", "#.#", ".##"}, 1)));
  EXPECT_TRUE(wellFormedPdf(pdf)) << pdf;
  // Numbers and the operators for colour, rectangles, paths and the matrix: no image, inline
  // or as an object, no text, no compression.
  const std::size_t begin = pdf.find("stream\n") + 7, end = pdf.find("endstream");
  const std::regex token(R"((-?\d+(\.\d+)?|rg|re|f|cm|m|l|h)\s)");
  const std::string content = pdf.substr(begin, end - begin);
  std::size_t tokens = 0;
  for (auto it = std::sregex_iterator(content.begin(), content.end(), token);
       it != std::sregex_iterator(); ++it)
    tokens += it->length(0);
  EXPECT_EQ(tokens, content.size()) << content;
  for (const char* absent : {"/Image", "/XObject", "/Filter", "/Font"})
    EXPECT_EQ(pdf.find(absent), std::string::npos) << absent;
}

TEST(Metafile, PlaysBackToTheGridWithItsObjectsDeleted) {
  ModuleGrid grid = gridOf({"##.", "#.#", ".##"}, 3);
  grid.light = rgb(250, 240, 200);
  grid.dark = rgb(20, 40, 120);
  const PlayedMetafile played = playMetafile(picture::symbolEmf(grid));
  ASSERT_EQ(played.error, "");
  const std::uint32_t light = 0xC8F0FA, dark = 0x782814;
  for (int y = 0; y < grid.side(); ++y)
    for (int x = 0; x < grid.side(); ++x) {
      const bool inside = x >= 3 && y >= 3 && x < 6 && y < 6;
      EXPECT_EQ(played.units[y * grid.side() + x],
                inside && grid.isDark(x - 3, y - 3) ? dark : light)
          << x << ',' << y;
    }
  // The reference device at 0.01 mm, the frame in the same unit; bounds inside the frame.
  EXPECT_EQ(played.device[0], 100 * played.deviceMillimetres[0]);
  EXPECT_GE(played.device[0], played.frame[2]);
  EXPECT_EQ(played.bounds,
            (std::array<std::int32_t, 4>{0, 0, played.frame[2] - 1, played.frame[3] - 1}));
}

// ---- Real renderers and readers --------------------------------------------------------------

// Scratch files for the renderers, removed at the end.
class ScratchFiles {
 public:
  ScratchFiles() : directory_(std::make_unique<qrcodewin32::test::TemporaryDirectory>()) {}
  std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = directory_->file(name);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  std::string path(const std::string& name) const { return directory_->file(name); }

 private:
  std::unique_ptr<qrcodewin32::test::TemporaryDirectory> directory_;
};

struct SymbolCase {
  const char* name;
  std::function<picture::Image()> picture;
  std::string text;  // UTF-8
  Reflectance reflectance;
};

void PrintTo(const SymbolCase& row, std::ostream* out) {
  *out << row.name;
}

const std::string typicalText = "印在海报、包装和名片上的二维码，无论放大多少倍都一样清晰锐利";

class Rendered : public testing::TestWithParam<SymbolCase> {
 protected:
  void SetUp() override {
    const auto found = picture::findModuleGrid(GetParam().picture());
    ASSERT_TRUE(found.has_value());
    grid = *found;
  }

  // Whether `image`, drawn from one of the files at `pixels` a side, shows the grid and reads
  // as the text typed.
  void expectSymbol(const picture::Image& image, int pixels) {
    SCOPED_TRACE(testing::Message() << pixels << " pixels");
    ASSERT_EQ(image.width, pixels);
    EXPECT_TRUE(showsGrid(image, grid));
    EXPECT_EQ(readSymbol(image, GetParam().reflectance), GetParam().text);
  }
  // Sizes with whole and with fractional pixels a module, none below three.
  std::vector<int> sizes() const { return {4 * grid.side(), 7 * grid.side() + 3}; }

  ModuleGrid grid;
  ScratchFiles files;
};

TEST_P(Rendered, SvgByRsvg) {
  if (!hasTool("rsvg-convert")) GTEST_SKIP() << "rsvg-convert is not installed (librsvg2-bin)";
  const std::vector<std::uint8_t> svg = picture::symbolSvg(grid);
  EXPECT_EQ(textOf(svg).find("<image"), std::string::npos);
  const std::string path = files.write("symbol.svg", svg);
  for (const int pixels : sizes()) {
    const auto png =
        runTool({"rsvg-convert", "-w", std::to_string(pixels), "-h", std::to_string(pixels), path});
    ASSERT_TRUE(png.has_value());
    expectSymbol(decodePng(*png), pixels);
  }
}

TEST_P(Rendered, PdfByPoppler) {
  if (!hasTool("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed (poppler-utils)";
  const std::vector<std::uint8_t> pdf = picture::symbolPdf(grid);
  ASSERT_TRUE(wellFormedPdf(textOf(pdf)));
  EXPECT_EQ(textOf(pdf).find("/Image"), std::string::npos);
  const std::string path = files.write("symbol.pdf", pdf);
  for (const int pixels : sizes()) {
    const auto png =
        runTool({"pdftoppm", "-png", "-singlefile", "-scale-to", std::to_string(pixels), path});
    ASSERT_TRUE(png.has_value());
    expectSymbol(decodePng(*png), pixels);
  }
}

TEST_P(Rendered, MetafileByOurPlayerAndByEmf2svg) {
  const std::vector<std::uint8_t> emf = picture::symbolEmf(grid);
  const PlayedMetafile played = playMetafile(emf);
  ASSERT_EQ(played.error, "");
  ASSERT_EQ(played.windowExtent, (std::array<std::int32_t, 2>{grid.side(), grid.side()}));
  picture::Image units;
  units.width = units.height = grid.side();
  for (const std::uint32_t colour : played.units)
    units.pixels.push_back(rgb(colour & 0xFF, colour >> 8 & 0xFF, colour >> 16 & 0xFF));
  EXPECT_TRUE(showsGrid(units, grid));

  if (!hasTool("emf2svg-conv") || !hasTool("rsvg-convert"))
    GTEST_SKIP() << "emf2svg-conv (emf2svg) or rsvg-convert (librsvg2-bin) is not installed";
  const std::string svg = files.path("from-emf.svg");
  ASSERT_TRUE(runTool({"emf2svg-conv", "-i", files.write("symbol.emf", emf), "-o", svg}));
  const int pixels = 5 * grid.side();
  const auto png =
      runTool({"rsvg-convert", "-w", std::to_string(pixels), "-h", std::to_string(pixels), svg});
  ASSERT_TRUE(png.has_value());
  expectSymbol(decodePng(*png), pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Symbols, Rendered,
    testing::Values(
        // 30 characters, automatic version, level M: the program's usual symbol.
        SymbolCase{"Typical", [] { return ourPicture(requestFor(typicalText, 0, 1)); }, typicalText,
                   Reflectance::Normal},
        SymbolCase{"NavyOnCreamVersion7",
                   [] {
                     Request request = requestFor("颜色：深蓝色和米色", 7, 2);
                     request.background[0] = 250, request.background[1] = 240;
                     request.background[2] = 200;
                     request.bar[0] = 20, request.bar[1] = 40, request.bar[2] = 120;
                     return ourPicture(request);
                   },
                   "颜色：深蓝色和米色", Reflectance::Normal},
        SymbolCase{"Inverted",
                   [] {
                     Request request = requestFor("反色的二维码", 0, 3);
                     request.invertedColours = 1;
                     return ourPicture(request);
                   },
                   "反色的二维码", Reflectance::Reversed},
        // Modules of two pixels in the picture.
        SymbolCase{"Version40", [] { return ourPicture(requestFor("第四十版", 40, 0)); },
                   "第四十版", Reflectance::Normal},
        // Two modules of light in the picture, and so in the vector forms.
        SymbolCase{"NarrowQuietZone",
                   [] {
                     const auto matrix = expectedMatrix(requestFor("其他的库", 3, 2));
                     const auto edges = uniformEdges(matrix.size, 3);
                     return drawMatrix(matrix, edges, edges, 6, 6, 99, 99, rgb(255, 255, 255),
                                       rgb(0, 0, 0));
                   },
                   "其他的库", Reflectance::Normal}),
    [](const testing::TestParamInfo<SymbolCase>& info) { return std::string(info.param.name); });

}  // namespace
