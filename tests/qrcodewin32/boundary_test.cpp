// SPDX-License-Identifier: MIT
// Exceptions at the library's C boundary: an allocation failing inside an entry point gives
// ENOMEM, any other exception EIO, and the caller gets a result instead of the process ending.
// This program's own operator new throws when a test arms it; it is a program of its own so
// that no other test runs with it.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <new>
#include <stdexcept>

#include "qrcodewin32/QRCodeWin32.h"
#include "support/fixtures.h"

namespace {

enum class Injected { Nothing, BadAlloc, Other };
Injected armed = Injected::Nothing;

}  // namespace

void* operator new(std::size_t size) {
  const Injected injected = armed;
  armed = Injected::Nothing;
  if (injected == Injected::BadAlloc) throw std::bad_alloc();
  if (injected == Injected::Other) throw std::runtime_error("an exception of no expected kind");
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
  std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}

namespace qrcodewin32::test {
namespace {

constexpr EntryPoints kLibrary{QRSetMessage, QRSetBackColor, QRSetBarColor, QRConfigure,
                               QRAppearance, QRSetSize,      QRSaveAsBMP};

struct Case {
  const char* name;
  Injected thrown;
  int error;
};
const Case kCases[] = {
    {"allocation failed", Injected::BadAlloc, ENOMEM},
    {"another exception", Injected::Other, EIO},
};

TEST(Boundary, AnExceptionInSetMessageBecomesItsErrorForTheNextSaveToo) {
  TemporaryDirectory directory;
  const std::string path = directory.file("a.bmp");
  // Longer than a string holds without the heap.
  const std::string message = gb18030("二维码生成器把文字变成图片");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    applySettings(kLibrary, Request{});
    errno = 0;
    armed = c.thrown;
    EXPECT_EQ(QRSetMessage(message.c_str()), 0);
    EXPECT_EQ(errno, c.error);
    errno = 0;
    EXPECT_EQ(QRSaveAsBMP(path.c_str()), 0);
    EXPECT_EQ(errno, c.error);
    EXPECT_EQ(directory.listing(), "");
  }
}

TEST(Boundary, AnExceptionInSaveAsBmpLeavesNothingAndTheNextSaveWorks) {
  TemporaryDirectory directory;
  const std::string path = directory.file("a.bmp");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Request request;
    request.message = gb18030("二维码");
    applySettings(kLibrary, request);
    errno = 0;
    armed = c.thrown;
    EXPECT_EQ(QRSaveAsBMP(path.c_str()), 0);
    EXPECT_EQ(errno, c.error);
    EXPECT_EQ(directory.listing(), "");
    EXPECT_NE(QRSaveAsBMP(path.c_str()), 0);
    EXPECT_EQ(directory.listing(), "a.bmp");
    std::remove(path.c_str());
  }
}

}  // namespace
}  // namespace qrcodewin32::test
