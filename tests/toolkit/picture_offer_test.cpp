// SPDX-License-Identifier: MIT
// What a picture box offers: the digest that tells whether its file still holds the picture,
// the forms copied and dragged, and the type a picture is saved as.
#include "toolkit/rules/picture_offer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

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

TEST(PictureOffer, ClipboardCarriesThePictureAndTheFileWhileItHoldsIt) {
  struct Case {
    const char* name;
    PictureFacts facts;
    std::vector<ClipForm> forms;
  };
  const Case cases[] = {
      {"no picture", {}, {}},
      {"no picture, whatever the file", {.fileHoldsPicture = true}, {}},
      {"a picture the file no longer holds",
       {.hasPicture = true},
       {ClipForm::Bitmap, ClipForm::Png}},
      {"a picture the file holds",
       {.hasPicture = true, .fileHoldsPicture = true},
       {ClipForm::Bitmap, ClipForm::Png, ClipForm::File}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(clipForms(c.facts), c.forms);
    EXPECT_EQ(menuItemEnabled(c.facts), c.facts.hasPicture);
  }
}

TEST(PictureOffer, SavedTypeFollowsTheTypedExtensionElseTheChosenType) {
  const std::span<const SaveType> types = saveTypes({.hasPicture = true});
  ASSERT_EQ(types.size(), 2u);
  ASSERT_EQ(types[0].format, SaveFormat::Png);
  struct Case {
    const char* name;
    std::u16string extension;
    std::size_t chosen;
    SaveFormat format;
  };
  const Case cases[] = {
      {"typed .bmp beats the PNG type", u"bmp", 0, SaveFormat::Bmp},
      {"typed .png beats the BMP type", u"png", 1, SaveFormat::Png},
      {"typed in capitals", u"BmP", 0, SaveFormat::Bmp},
      {"nothing typed: the chosen type", u"", 1, SaveFormat::Bmp},
      {"another extension: the chosen type", u"jpg", 1, SaveFormat::Bmp},
      {"a longer extension is no match", u"bmpx", 0, SaveFormat::Png},
      {"full-width letters are no match", u"ｂｍｐ", 0, SaveFormat::Png},
      {"a type out of range: the first", u"", 7, SaveFormat::Png},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(saveFormatFor(types, c.extension, c.chosen), c.format);
  }
}

}  // namespace
