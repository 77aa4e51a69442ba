// SPDX-License-Identifier: MIT
#include "vector_fixtures.h"

#include <QByteArray>
#include <QImage>

#include "linked_library.h"
#include "qrcodewin32/payload.h"
#include "qrcodewin32/settings.h"
#include "qrcodewin32/symbol.h"
#include "support/bmp_reader.h"
#include "support/symbol_reader.h"
#include "toolkit/qt/picture_reader.h"

namespace vectorFixtures {

using namespace qrcodewin32::test;

Request requestFor(const std::string& utf8, int version, int level) {
  Request request;
  request.message = gb18030(utf8);
  request.version = version;
  request.level = level;
  return request;
}

picture::Image ourPicture(const Request& request) {
  static TemporaryDirectory directory;
  const std::string path = directory.file("a.bmp");
  if (generate(kLinkedLibrary, request, path) == 0) return {};
  const auto bytes = readFileBytes(path);
  if (!bytes) return {};
  return picture::decodePicture(*bytes, nullptr);
}

qrcodewin32::ModuleGrid expectedMatrix(const Request& request) {
  using namespace qrcodewin32;
  const auto payload = payloadFromCodePage(request.message.value_or(""));
  const Level level = levelFromPosition(request.level);
  const auto plan = planSymbol(*payload, level, minimumVersionFromPosition(request.version));
  return encodeSymbol(*payload, *plan, level);
}

picture::Image drawMatrix(const qrcodewin32::ModuleGrid& matrix, const std::vector<int>& columns,
                          const std::vector<int>& rows, int left, int top, int width, int height,
                          picture::Pixel light, picture::Pixel dark) {
  picture::Image image;
  image.width = width;
  image.height = height;
  image.pixels.assign(static_cast<std::size_t>(width) * height, light);
  for (int row = 0; row < matrix.size; ++row)
    for (int column = 0; column < matrix.size; ++column)
      if (matrix.isDark(column, row))
        for (int y = rows[row]; y < rows[row + 1]; ++y)
          std::fill_n(image.row(top + y) + left + columns[column],
                      columns[column + 1] - columns[column], dark);
  return image;
}

std::vector<int> uniformEdges(int modules, int pixels) {
  std::vector<int> edges;
  for (int module = 0; module <= modules; ++module) edges.push_back(module * pixels);
  return edges;
}

testing::AssertionResult sameModules(const picture::ModuleGrid& grid,
                                     const qrcodewin32::ModuleGrid& matrix) {
  if (grid.modules != matrix.size)
    return testing::AssertionFailure() << grid.modules << " modules a side, not " << matrix.size;
  for (int row = 0; row < matrix.size; ++row)
    for (int column = 0; column < matrix.size; ++column)
      if (grid.isDark(column, row) != matrix.isDark(column, row))
        return testing::AssertionFailure() << "module " << column << ',' << row << " differs";
  return testing::AssertionSuccess();
}

std::vector<Coverage> coverage(const std::vector<picture::Outline>& polygons, int width,
                               int height) {
  // Each row's crossings by its centre line: where, and which way.
  std::vector<std::vector<std::pair<int, int>>> crossings(static_cast<std::size_t>(height));
  for (const picture::Outline& polygon : polygons) {
    for (std::size_t at = 0; at < polygon.size(); ++at) {
      const picture::ModulePoint& from = polygon[at];
      const picture::ModulePoint& to = polygon[(at + 1) % polygon.size()];
      if (from.x != to.x) continue;
      for (int y = std::max(0, std::min(from.y, to.y));
           y < std::min(height, std::max(from.y, to.y)); ++y)
        crossings[y].push_back({from.x, to.y > from.y ? 1 : -1});
    }
  }
  std::vector<Coverage> covered(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    // Counted along a ray from each centre to the right.
    std::sort(crossings[y].begin(), crossings[y].end());
    auto edge = crossings[y].rbegin();
    int count = 0, winding = 0;
    for (int x = width - 1; x >= 0; --x) {
      for (; edge != crossings[y].rend() && edge->first > x; ++edge) {
        ++count;
        winding += edge->second;
      }
      covered[static_cast<std::size_t>(y) * width + x] = {count % 2 == 1, winding != 0};
    }
  }
  return covered;
}

picture::Image decodePng(const std::string& bytes) {
  QImage image;
  if (!image.loadFromData(QByteArray::fromRawData(bytes.data(), static_cast<int>(bytes.size())),
                          "PNG"))
    return {};
  return toolkit::fromQImage(image.convertToFormat(QImage::Format_RGB32));
}

std::optional<std::string> readSymbol(const picture::Image& image, Reflectance reflectance) {
  Picture picture;
  picture.width = image.width;
  picture.height = image.height;
  for (const picture::Pixel pixel : image.pixels)
    picture.pixels.push_back({static_cast<std::uint8_t>(pixel >> 16),
                              static_cast<std::uint8_t>(pixel >> 8),
                              static_cast<std::uint8_t>(pixel)});
  if (reflectance == Reflectance::Reversed) picture = invertedPicture(picture);
  for (const Purity purity : {Purity::Scanned, Purity::Pure}) {
    const Reading reading = readWithZxing(picture, purity);
    if (reading.found) return reading.text;
  }
  return std::nullopt;
}

testing::AssertionResult showsGrid(const picture::Image& rendered,
                                   const picture::ModuleGrid& grid) {
  const int side = grid.side();
  if (rendered.isNull() || rendered.width != rendered.height)
    return testing::AssertionFailure()
           << "not a square picture: " << rendered.width << " x " << rendered.height;
  const auto centre = [&](int module) {
    return static_cast<int>((module + 0.5) * rendered.width / side);
  };
  for (int row = 0; row < side; ++row) {
    for (int column = 0; column < side; ++column) {
      const int symbolColumn = column - grid.quietZone, symbolRow = row - grid.quietZone;
      const bool inSymbol = symbolColumn >= 0 && symbolRow >= 0 && symbolColumn < grid.modules &&
                            symbolRow < grid.modules;
      const picture::Pixel expected =
          inSymbol && grid.isDark(symbolColumn, symbolRow) ? grid.dark : grid.light;
      const picture::Pixel shown = rendered.pixel(centre(column), centre(row));
      if ((shown & 0xFFFFFF) != (expected & 0xFFFFFF))
        return testing::AssertionFailure()
               << "module " << column << ',' << row << " (quiet zone included) shows " << std::hex
               << (shown & 0xFFFFFF) << " instead of " << (expected & 0xFFFFFF) << " at "
               << std::dec << rendered.width << " pixels";
    }
  }
  return testing::AssertionSuccess();
}

}  // namespace vectorFixtures
