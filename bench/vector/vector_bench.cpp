// SPDX-License-Identifier: MIT
// findModuleGrid() on the library's own pictures (and on pictures it refuses), and the three
// vector writers on a typical symbol: 30 Chinese characters, automatic version, level M.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/codepage.h"
#include "picture/module_grid.h"
#include "picture/vector_symbol.h"
#include "qrcodewin32/QRCodeWin32.h"

namespace {

const std::string typicalText = "印在海报、包装和名片上的二维码，无论放大多少倍都一样清晰锐利";

// The picture the program would show: the seven calls, then the file decoded.
picture::Image libraryPicture(const std::string& utf8, int version, int level, int side) {
  std::string folder =
      (std::filesystem::temp_directory_path() / "qrgen-vector-bench-XXXXXX").string();
  if (::mkdtemp(folder.data()) == nullptr) std::abort();
  const std::string path = folder + "/a.bmp";
  const qr::Text message = qr::codepage::fromUtf8(utf8);
  QRSetMessage(message.get());
  QRSetBackColor(255, 255, 255);
  QRSetBarColor(0, 0, 0);
  QRConfigure(version, level, 5);
  QRAppearance(0.2, 1, 0);
  QRSetSize(side, side);
  picture::Image image;
  if (QRSaveAsBMP(path.c_str()) != 0) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    image = picture::decodePicture(bytes, nullptr);
  }
  std::filesystem::remove_all(folder);
  return image;
}

void findGrid(benchmark::State& state, const picture::Image& image, bool expectGrid) {
  if (image.isNull()) {
    state.SkipWithError("no picture");
    return;
  }
  for (auto _ : state) {
    auto grid = picture::findModuleGrid(image);
    if (grid.has_value() != expectGrid) {
      state.SkipWithError("the grid was not found as expected");
      return;
    }
    benchmark::DoNotOptimize(grid);
  }
  state.counters["pixels"] = static_cast<double>(image.pixels.size());
}

void gridTypical500(benchmark::State& state) {
  static const picture::Image image = libraryPicture(typicalText, 0, 1, 500);
  findGrid(state, image, true);
}
BENCHMARK(gridTypical500)->Unit(benchmark::kMicrosecond);

void gridVersion1At500(benchmark::State& state) {
  static const picture::Image image = libraryPicture("V1", 1, 0, 500);
  findGrid(state, image, true);
}
BENCHMARK(gridVersion1At500)->Unit(benchmark::kMicrosecond);

void gridVersion40At500(benchmark::State& state) {
  static const picture::Image image = libraryPicture("V40", 40, 0, 500);
  findGrid(state, image, true);
}
BENCHMARK(gridVersion40At500)->Unit(benchmark::kMicrosecond);

void gridVersion10At2000(benchmark::State& state) {
  static const picture::Image image = libraryPicture("V10", 10, 0, 2000);
  findGrid(state, image, true);
}
BENCHMARK(gridVersion10At2000)->Unit(benchmark::kMicrosecond);

// Refused only at the fixed patterns, after every other check: the slowest refusal.
void gridRefusedAtTheLastCheck(benchmark::State& state) {
  static const picture::Image image = [] {
    picture::Image broken = libraryPicture(typicalText, 0, 1, 500);
    const auto grid = picture::findModuleGrid(broken);
    // The dark module, turned light.
    const int module = grid->symbol.width / grid->modules;
    const int x = grid->symbol.left + 8 * grid->symbol.width / grid->modules + module / 2;
    const int y = grid->symbol.top + (grid->modules - 8) * grid->symbol.width / grid->modules;
    for (int row = y - module; row < y + 2 * module; ++row)
      for (int column = x - module / 2; column < x + module; ++column)
        broken.row(row)[column] = grid->light;
    return broken;
  }();
  findGrid(state, image, false);
}
BENCHMARK(gridRefusedAtTheLastCheck)->Unit(benchmark::kMicrosecond);

void gridBlank500(benchmark::State& state) {
  static const picture::Image image = [] {
    picture::Image blank;
    blank.width = blank.height = 500;
    blank.pixels.assign(500 * 500, picture::rgb(255, 255, 255));
    return blank;
  }();
  findGrid(state, image, false);
}
BENCHMARK(gridBlank500)->Unit(benchmark::kMicrosecond);

const picture::ModuleGrid& typicalGrid() {
  static const picture::ModuleGrid grid =
      picture::findModuleGrid(libraryPicture(typicalText, 0, 1, 500)).value();
  return grid;
}

void write(benchmark::State& state,
           std::vector<std::uint8_t> (*writer)(const picture::ModuleGrid&)) {
  const picture::ModuleGrid& grid = typicalGrid();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::vector<std::uint8_t> file = writer(grid);
    bytes = file.size();
    benchmark::DoNotOptimize(file.data());
  }
  state.counters["file_bytes"] = static_cast<double>(bytes);
  state.counters["modules"] = grid.modules;
  state.counters["outlines"] = static_cast<double>(picture::outlineDarkModules(grid).size());
}

void svgTypical(benchmark::State& state) {
  write(state, picture::symbolSvg);
}
BENCHMARK(svgTypical)->Unit(benchmark::kMicrosecond);

void pdfTypical(benchmark::State& state) {
  write(state, picture::symbolPdf);
}
BENCHMARK(pdfTypical)->Unit(benchmark::kMicrosecond);

void emfTypical(benchmark::State& state) {
  write(state, picture::symbolEmf);
}
BENCHMARK(emfTypical)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
