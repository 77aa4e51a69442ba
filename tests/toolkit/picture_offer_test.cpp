// SPDX-License-Identifier: MIT
// What a picture box offers: the digest that tells whether its file still holds the picture,
// the forms copied and dragged, the types a picture is saved as and the file written.
#include "toolkit/rules/picture_offer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "picture/vector_symbol.h"

namespace {

using namespace toolkit::rules;

std::span<const std::uint8_t> bytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string hex(const Sha256Digest& digest) {
  std::string text;
  for (std::uint8_t byte : digest) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", byte);
    text += pair;
  }
  return text;
}

// The standard's own examples: one block, two blocks, and many.
TEST(Sha256, GivesTheStandardsDigests) {
  struct Case {
    std::string message;
    const char* digest;
  };
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message.substr(0, 16));
    EXPECT_EQ(hex(sha256(bytesOf(c.message))), c.digest);
  }
}

TEST(PictureOrigin, MatchesOnlyTheBytesThePictureCameFrom) {
  const std::string symbol = "BM" + std::string(4000, '\x7f');
  std::string sameSize = symbol;
  sameSize[2500] = '\x7e';
  const PictureOrigin origin(bytesOf(symbol));
  struct Case {
    const char* name;
    PictureOrigin origin;
    std::string file;
    bool matches;
  };
  const Case cases[] = {
      {"the same bytes", origin, symbol, true},
      {"another symbol of the same size", origin, sameSize, false},
      {"a file cut short", origin, symbol.substr(0, 3000), false},
      {"a file grown", origin, symbol + "x", false},
      {"an empty or unreadable file", origin, "", false},
      {"no origin", PictureOrigin(), symbol, false},
      {"no origin, empty file", PictureOrigin(), "", false},
      {"an origin of no bytes", PictureOrigin(bytesOf("")), "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.origin.matches(bytesOf(c.file)), c.matches);
  }
}

TEST(PictureOffer, ClipboardCarriesThePictureItsVectorFormAndTheFileWhileItHoldsIt) {
  struct Case {
    const char* name;
    PictureFacts facts;
    std::vector<ClipForm> forms;
  };
  const Case cases[] = {
      {"no picture", {}, {}},
      {"no picture, whatever the file and grid",
       {.fileHoldsPicture = true, .hasModuleGrid = true},
       {}},
      {"a picture the file no longer holds",
       {.hasPicture = true},
       {ClipForm::Bitmap, ClipForm::Png}},
      {"a picture the file holds",
       {.hasPicture = true, .fileHoldsPicture = true},
       {ClipForm::Bitmap, ClipForm::Png, ClipForm::File}},
      {"a symbol with its grid, vector first",
       {.hasPicture = true, .hasModuleGrid = true},
       {ClipForm::Vector, ClipForm::Bitmap, ClipForm::Png}},
      {"a symbol with its grid the file holds",
       {.hasPicture = true, .fileHoldsPicture = true, .hasModuleGrid = true},
       {ClipForm::Vector, ClipForm::Bitmap, ClipForm::Png, ClipForm::File}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(clipForms(c.facts), c.forms);
    EXPECT_EQ(menuItemEnabled(c.facts), c.facts.hasPicture);
  }
}

std::vector<SaveFormat> formatsOf(std::span<const SaveType> types) {
  std::vector<SaveFormat> formats;
  for (const SaveType& type : types) formats.push_back(type.format);
  return formats;
}

TEST(PictureOffer, VectorTypesAreOfferedOnlyForAPictureWithAModuleGrid) {
  using enum SaveFormat;
  EXPECT_EQ(formatsOf(saveTypes({.hasPicture = true})), (std::vector{Png, Bmp}));
  EXPECT_EQ(formatsOf(saveTypes({.hasPicture = true, .hasModuleGrid = true})),
            (std::vector{Png, Bmp, Svg, Pdf}));
  // Each pattern names its own extension: the dialogs filter by it.
  for (const SaveType& type : saveTypes({.hasPicture = true, .hasModuleGrid = true})) {
    const std::string description = type.description;
    EXPECT_TRUE(description.ends_with("(*." + std::string(type.extension) + ")")) << description;
  }
}

TEST(PictureOffer, SavedTypeFollowsTheTypedExtensionElseTheChosenType) {
  const std::span<const SaveType> raster = saveTypes({.hasPicture = true});
  const std::span<const SaveType> all = saveTypes({.hasPicture = true, .hasModuleGrid = true});
  struct Case {
    const char* name;
    std::span<const SaveType> types;
    std::u16string extension;
    std::size_t chosen;
    std::optional<SaveFormat> format;
  };
  const Case cases[] = {
      {"typed .bmp beats the PNG type", raster, u"bmp", 0, SaveFormat::Bmp},
      {"typed .png beats the BMP type", raster, u"png", 1, SaveFormat::Png},
      {"typed in capitals", raster, u"BmP", 0, SaveFormat::Bmp},
      {"nothing typed: the chosen type", raster, u"", 1, SaveFormat::Bmp},
      {"another extension: the chosen type", raster, u"jpg", 1, SaveFormat::Bmp},
      {"a longer extension is no match", raster, u"bmpx", 0, SaveFormat::Png},
      {"full-width letters are no match", raster, u"ｂｍｐ", 0, SaveFormat::Png},
      {"a type out of range: the first", raster, u"", 7, SaveFormat::Png},
      {"typed .svg beats the PNG type", all, u"svg", 0, SaveFormat::Svg},
      {"typed .PDF beats the SVG type", all, u"PDF", 2, SaveFormat::Pdf},
      {"the PDF type chosen, nothing typed", all, u"", 3, SaveFormat::Pdf},
      {"typed .png beats the PDF type", all, u"png", 3, SaveFormat::Png},
      // Without a grid: neither a PNG named .svg nor another name than the one typed.
      {"typed .svg, no grid", raster, u"svg", 0, std::nullopt},
      {"typed .Pdf, no grid", raster, u"Pdf", 1, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(saveFormatFor(c.types, c.extension, c.chosen), c.format);
  }
}

TEST(PictureOffer, SavedFileComesFromTheGridOrThePlatformsEncoder) {
  // The smallest grid the writers take: one dark module.
  picture::ModuleGrid grid;
  grid.modules = 1;
  grid.darkModules = {1};
  grid.symbol = {10, 10, 8, 8};
  grid.light = 0xFFFFFFFF;
  grid.dark = 0xFF000000;
  const auto bytes = [](std::string_view text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
  };
  struct Case {
    const char* name;
    SaveFormat format;
    bool withGrid;
    std::vector<std::uint8_t> file;
    std::vector<SaveFormat> encoded;  // what the platform's encoder was asked for
  };
  const Case cases[] = {
      {"SVG", SaveFormat::Svg, true, picture::symbolSvg(grid), {}},
      {"PDF", SaveFormat::Pdf, true, picture::symbolPdf(grid), {}},
      {"PNG, whatever the grid", SaveFormat::Png, true, bytes("png"), {SaveFormat::Png}},
      {"BMP without a grid", SaveFormat::Bmp, false, bytes("bmp"), {SaveFormat::Bmp}},
      {"SVG without a grid: nothing", SaveFormat::Svg, false, {}, {}},
      {"PDF without a grid: nothing", SaveFormat::Pdf, false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<SaveFormat> encoded;
    const RasterEncoder raster = [&](SaveFormat format) {
      encoded.push_back(format);
      return bytes(format == SaveFormat::Png ? "png" : "bmp");
    };
    EXPECT_EQ(savedFile(c.format, c.withGrid ? std::optional(grid) : std::nullopt, raster), c.file);
    EXPECT_EQ(encoded, c.encoded);
  }
  ASSERT_FALSE(picture::symbolSvg(grid).empty());
  ASSERT_FALSE(picture::symbolPdf(grid).empty());
}

}  // namespace
