// SPDX-License-Identifier: MIT
// Writing a whole buffer through calls that write part of it, as both platforms' files do.
#include "qrcodewin32/write_all.h"

#include <gtest/gtest.h>

#include <vector>

namespace qrcodewin32 {
namespace {

constexpr int kStalled = -1;

TEST(WriteAll, GoesOnUntilEverythingIsWrittenInOrder) {
  const std::vector<std::uint8_t> bytes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  std::vector<std::uint8_t> sink;
  std::vector<std::size_t> asked;
  // Writes at most three bytes a call, as a pipe or a full disk cache may.
  const int error = writeAll(bytes, 4, kStalled,
                             [&](const std::uint8_t* data, std::size_t size, std::size_t& written) {
                               asked.push_back(size);
                               written = size < 3 ? size : 3;
                               sink.insert(sink.end(), data, data + written);
                               return 0;
                             });
  EXPECT_EQ(error, 0);
  EXPECT_EQ(sink, bytes);
  EXPECT_EQ(asked, (std::vector<std::size_t>{4, 4, 4, 1}));
}

TEST(WriteAll, EndsWithTheErrorOfAFailedOrStalledWrite) {
  const std::vector<std::uint8_t> bytes(100, 7);
  struct Case {
    const char* name;
    int error;            // what the call returns
    std::size_t written;  // what it claims to have written
    int expected;
  };
  const Case cases[] = {
      {"the system's error", 28, 0, 28},
      {"success without a byte written", 0, 0, kStalled},
      {"more written than asked", 0, 200, kStalled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int calls = 0;
    const int error =
        writeAll(bytes, 64, kStalled, [&](const std::uint8_t*, std::size_t, std::size_t& written) {
          ++calls;
          written = c.written;
          return c.error;
        });
    EXPECT_EQ(error, c.expected);
    EXPECT_EQ(calls, 1);
  }
}

}  // namespace
}  // namespace qrcodewin32
