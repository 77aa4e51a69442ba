// SPDX-License-Identifier: MIT
// The QR core against the standard's own numbers: its tables, its worked example and its lists
// of format and version information.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "qrcodewin32/bit_stream.h"
#include "qrcodewin32/matrix.h"
#include "qrcodewin32/qr_tables.h"
#include "qrcodewin32/reed_solomon.h"

namespace qrcodewin32 {
namespace {

constexpr Level kLevels[] = {Level::Low, Level::Medium, Level::Quartile, Level::High};

// Remainder bits after the last codeword, from the standard's table of codewords per version.
int remainderBits(int version) {
  const struct {
    int lastVersion;
    int bits;
  } rows[] = {{1, 0}, {6, 7}, {13, 0}, {20, 3}, {27, 4}, {34, 3}, {40, 0}};
  for (const auto& row : rows)
    if (version <= row.lastVersion) return row.bits;
  return -1;
}

// Every version's codewords fill its data modules but for the remainder bits the standard
// gives, and every level's blocks hold exactly the capacity table's data codewords.
TEST(QrTables, BlocksAgreeWithCapacitiesAndSymbolSizes) {
  for (int version = kMinimumVersion; version <= kMaximumVersion; ++version) {
    const FunctionPatterns patterns = functionPatterns(version);
    const auto dataModules = std::count(patterns.function.begin(), patterns.function.end(), 0);
    for (Level level : kLevels) {
      SCOPED_TRACE(testing::Message()
                   << "version " << version << ", level " << static_cast<int>(level));
      const BlockStructure blocks = blockStructure(version, level);
      EXPECT_EQ(dataModules, 8 * blocks.totalCodewords() + remainderBits(version));
      EXPECT_EQ(blocks.totalData(), dataCodewords(version, level));
      EXPECT_GE(blocks.shortBlocks, 1);
      EXPECT_LE(blocks.errorCorrectionPerBlock(), kMaximumErrorCorrectionPerBlock);
    }
  }
}

TEST(QrTables, DataModulesAsTheStandardCountsThem) {
  // Data and error-correction modules including the remainder bits, from the standard's
  // table of codewords per version.
  const struct {
    int version;
    int dataModules;
  } rows[] = {{1, 208}, {2, 359}, {6, 1383}, {7, 1568}, {14, 4651}, {21, 9252}, {40, 29648}};
  for (const auto& row : rows) {
    const FunctionPatterns patterns = functionPatterns(row.version);
    EXPECT_EQ(std::count(patterns.function.begin(), patterns.function.end(), 0), row.dataModules)
        << "version " << row.version;
  }
}

// Version 1 has 208 data modules: 26 codewords fill them, a 27th has nowhere to go.
TEST(QrCoreDeath, MoreCodewordsThanDataModulesFailLoudly) {
  FunctionPatterns patterns = functionPatterns(1);
  placeCodewords(std::vector<std::uint8_t>(26, 0xFF), patterns.function, patterns.grid);
  EXPECT_DEATH(
      placeCodewords(std::vector<std::uint8_t>(27, 0xFF), patterns.function, patterns.grid),
      "more codewords than data modules");
}

// The first centre is 6, the last 7 modules from the far edge; the spacing is even (so patterns
// sit on the timing pattern's dark modules) and the same throughout but for the first step,
// which takes what is left over.
TEST(QrTables, AlignmentCentresAreSpacedAsTheStandardSays) {
  EXPECT_TRUE(alignmentCentres(1).empty());
  for (int version = 2; version <= kMaximumVersion; ++version) {
    SCOPED_TRACE(testing::Message() << "version " << version);
    const std::span<const int> centres = alignmentCentres(version);
    ASSERT_EQ(static_cast<int>(centres.size()), version / 7 + 2);
    EXPECT_EQ(centres.front(), 6);
    EXPECT_EQ(centres.back(), symbolSize(version) - 7);
    for (std::size_t index = 1; index < centres.size(); ++index) {
      const int step = centres[index] - centres[index - 1];
      EXPECT_EQ(step % 2, 0);
      if (index >= 2) {
        EXPECT_EQ(step, centres[2] - centres[1]);
      }
    }
  }
}

// The standard's worked example: "01234567" in a version 1-M symbol.
TEST(QrCore, EncodesTheStandardsExample) {
  const Payload payload{"01234567", Eci::None};
  const Segmentation segmentation{{{Mode::Numeric, 0, 8}}, 4 + 10 + 27, true};
  const std::vector<std::uint8_t> data = dataCodewordsOf(payload, segmentation, 1, Level::Medium);
  EXPECT_EQ(data, (std::vector<std::uint8_t>{16, 32, 12, 86, 97, 128, 236, 17, 236, 17, 236, 17,
                                             236, 17, 236, 17}));
  std::vector<std::uint8_t> correction(10);
  ReedSolomon(10).remainder(data, correction);
  EXPECT_EQ(correction, (std::vector<std::uint8_t>{165, 36, 212, 193, 237, 54, 199, 135, 44, 85}));
}

TEST(QrCore, FieldIsGeneratedByItsPrimitivePolynomial) {
  EXPECT_EQ(fieldPower(8), 0x1D);  // x^8 = x^4 + x^3 + x^2 + 1
  EXPECT_EQ(fieldPower(255), 1);
  for (int exponent = 1; exponent < 255; ++exponent) ASSERT_NE(fieldPower(exponent), 1);
  EXPECT_EQ(fieldMultiply(fieldPower(100), fieldPower(200)), fieldPower(45));
  EXPECT_EQ(fieldMultiply(0, 7), 0);
}

// Every block's codewords make a codeword of the code: the polynomial vanishes at each root.
TEST(QrCore, ErrorCorrectionMakesCodewordsOfTheCode) {
  for (int degree : {7, 10, 13, 15, 16, 17, 18, 20, 22, 24, 26, 28, 30}) {
    std::vector<std::uint8_t> block(40);
    for (std::size_t index = 0; index < block.size(); ++index)
      block[index] = static_cast<std::uint8_t>(index * 37 + degree);
    std::vector<std::uint8_t> correction(static_cast<std::size_t>(degree));
    ReedSolomon(degree).remainder(block, correction);
    block.insert(block.end(), correction.begin(), correction.end());
    for (int root = 0; root < degree; ++root) {
      std::uint8_t value = 0;  // Horner's rule at alpha^root
      for (const std::uint8_t coefficient : block)
        value = fieldMultiply(value, fieldPower(root)) ^ coefficient;
      ASSERT_EQ(value, 0) << "degree " << degree << ", root " << root;
    }
  }
}

// The standard's list of the 32 format information words, masked, by level and mask.
TEST(QrCore, FormatWordsMatchTheStandardsList) {
  const int words[4][8] = {
      {0x77C4, 0x72F3, 0x7DAA, 0x789D, 0x662F, 0x6318, 0x6C41, 0x6976},  // L
      {0x5412, 0x5125, 0x5E7C, 0x5B4B, 0x45F9, 0x40CE, 0x4F97, 0x4AA0},  // M
      {0x355F, 0x3068, 0x3F31, 0x3A06, 0x24B4, 0x2183, 0x2EDA, 0x2BED},  // Q
      {0x1689, 0x13BE, 0x1CE7, 0x19D0, 0x0762, 0x0255, 0x0D0C, 0x083B},  // H
  };
  for (int level = 0; level < 4; ++level)
    for (int mask = 0; mask < 8; ++mask)
      EXPECT_EQ(formatWord(kLevels[level], mask), words[level][mask])
          << "level " << level << ", mask " << mask;
}

TEST(QrCore, VersionWordsMatchTheStandardsList) {
  const struct {
    int version;
    int word;
  } rows[] = {{7, 0x07C94},  {8, 0x085BC},  {9, 0x09A99},  {10, 0x0A4D3}, {20, 0x149A6},
              {21, 0x15683}, {27, 0x1B08E}, {32, 0x209D5}, {33, 0x216F0}, {40, 0x28C69}};
  for (const auto& row : rows) EXPECT_EQ(versionWord(row.version), row.word) << row.version;
}

}  // namespace
}  // namespace qrcodewin32
