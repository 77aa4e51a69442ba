// SPDX-License-Identifier: MIT
#include "qrcodewin32/bit_stream.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "qrcodewin32/qr_tables.h"

namespace qrcodewin32 {
namespace {

constexpr int kUtf8Eci = 26;

// Mode indicators, four bits each.
constexpr std::uint32_t kNumericIndicator = 0b0001;
constexpr std::uint32_t kAlphanumericIndicator = 0b0010;
constexpr std::uint32_t kByteIndicator = 0b0100;
constexpr std::uint32_t kEciIndicator = 0b0111;

// The pad codewords that fill a symbol's unused data capacity, alternately.
constexpr std::uint8_t kPadCodewords[2] = {0b1110'1100, 0b0001'0001};

[[noreturn]] void brokenInvariant(const char* what) {
  std::fprintf(stderr, "QRCodeWin32: broken invariant: %s\n", what);
  std::abort();
}

// Bits appended most significant first into whole bytes.
class BitWriter {
 public:
  explicit BitWriter(std::size_t capacityBytes) { bytes_.reserve(capacityBytes); }

  void put(std::uint32_t value, int count) {
    for (int bit = count - 1; bit >= 0; --bit) {
      if (used_ % 8 == 0) bytes_.push_back(0);
      if (value >> bit & 1) bytes_.back() |= static_cast<std::uint8_t>(0x80 >> (used_ % 8));
      ++used_;
    }
  }
  long bits() const { return used_; }
  std::vector<std::uint8_t> take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
  long used_ = 0;
};

int alphanumericValue(char character) {
  if (character >= '0' && character <= '9') return character - '0';
  if (character >= 'A' && character <= 'Z') return character - 'A' + 10;
  constexpr std::string_view kSymbols = " $%*+-./:";  // 36 onwards
  return 36 + static_cast<int>(kSymbols.find(character));
}

void putNumeric(BitWriter& writer, std::string_view digits) {
  // Groups of three digits in 10 bits; a last group of two takes 7, of one 4.
  for (std::size_t at = 0; at < digits.size(); at += 3) {
    const std::size_t length = std::min<std::size_t>(3, digits.size() - at);
    std::uint32_t value = 0;
    for (std::size_t index = 0; index < length; ++index)
      value = value * 10 + static_cast<std::uint32_t>(digits[at + index] - '0');
    writer.put(value, static_cast<int>(3 * length + 1));
  }
}

void putAlphanumeric(BitWriter& writer, std::string_view text) {
  // Pairs as 45 * first + second in 11 bits; a last single character in 6.
  std::size_t at = 0;
  for (; at + 1 < text.size(); at += 2)
    writer.put(static_cast<std::uint32_t>(alphanumericValue(text[at]) * 45 +
                                          alphanumericValue(text[at + 1])),
               11);
  if (at < text.size()) writer.put(static_cast<std::uint32_t>(alphanumericValue(text[at])), 6);
}

}  // namespace

std::vector<std::uint8_t> dataCodewordsOf(const Payload& payload, const Segmentation& segmentation,
                                          int version, Level level) {
  const std::size_t capacity = static_cast<std::size_t>(dataCodewords(version, level));
  const long capacityBits = 8L * static_cast<long>(capacity);
  const CountWidths widths = countWidthsOf(version);
  BitWriter writer(capacity);

  if (payload.eci == Eci::Utf8) {
    // Assignment numbers below 128 take one byte with its top bit clear.
    writer.put(kEciIndicator, 4);
    writer.put(kUtf8Eci, 8);
  }
  const std::string_view bytes = payload.bytes;
  for (const Segment& segment : segmentation.segments) {
    const std::string_view data = bytes.substr(segment.begin, segment.length);
    const int countBits = characterCountBits(segment.mode, widths);
    switch (segment.mode) {
      case Mode::Numeric:
        writer.put(kNumericIndicator, 4);
        writer.put(static_cast<std::uint32_t>(data.size()), countBits);
        putNumeric(writer, data);
        break;
      case Mode::Alphanumeric:
        writer.put(kAlphanumericIndicator, 4);
        writer.put(static_cast<std::uint32_t>(data.size()), countBits);
        putAlphanumeric(writer, data);
        break;
      case Mode::Byte:
        writer.put(kByteIndicator, 4);
        writer.put(static_cast<std::uint32_t>(data.size()), countBits);
        for (const char byte : data) writer.put(static_cast<unsigned char>(byte), 8);
        break;
    }
  }
  if (writer.bits() != segmentation.bits || writer.bits() > capacityBits)
    brokenInvariant("a segmentation's bits differ from its count or do not fit its version");

  // ISO/IEC 18004:2015 7.4.9: the terminator, four zero bits, fewer when the symbol is full
  // sooner.
  writer.put(0, static_cast<int>(std::min(4L, capacityBits - writer.bits())));
  // ISO/IEC 18004:2015 7.4.10: zero bits up to the codeword boundary, then the two pad
  // codewords in turn until the capacity is reached.
  if (const long partial = writer.bits() % 8; partial != 0)
    writer.put(0, static_cast<int>(8 - partial));
  std::vector<std::uint8_t> codewords = writer.take();
  for (std::size_t padCount = 0; codewords.size() < capacity; ++padCount)
    codewords.push_back(kPadCodewords[padCount % 2]);
  return codewords;
}

}  // namespace qrcodewin32
