// SPDX-License-Identifier: MIT
// The code page on Windows: common/codepage.h realised by common/codepage_utf16.h's rules over
// the system's converters. The calls below are all that is Windows here.
#include "common/codepage.h"

#include <windows.h>

#include <climits>

#include "common/codepage_utf16.h"
#include "toolkit/win32/system/text.h"

namespace toolkit::win32 {
namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "WCHAR is a UTF-16 unit");

bool hasCodePage(unsigned codePage) {
  return IsValidCodePage(codePage) != 0;
}

int toUtf16(unsigned codePage, std::string_view bytes, std::span<char16_t> out) {
  if (bytes.size() > INT_MAX || out.size() > INT_MAX) return 0;
  return MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()),
                             reinterpret_cast<wchar_t*>(out.data()), static_cast<int>(out.size()));
}

int fromUtf16(unsigned codePage, std::u16string_view text, std::span<char> out) {
  if (text.size() > INT_MAX || out.size() > INT_MAX) return 0;
  return WideCharToMultiByte(codePage, 0, reinterpret_cast<const wchar_t*>(text.data()),
                             static_cast<int>(text.size()), out.data(),
                             static_cast<int>(out.size()), nullptr, nullptr);
}

constexpr qr::codepage::SystemConverter kSystem{hasCodePage, toUtf16, fromUtf16};

}  // namespace

const qr::codepage::Utf16CodePage& systemCodePage() {
  static const qr::codepage::Utf16CodePage page(kSystem);
  return page;
}

}  // namespace toolkit::win32

namespace qr::codepage {

std::string toUtf8(std::string_view bytes) {
  return toolkit::win32::systemCodePage().toUtf8(bytes);
}

std::size_t toUtf8(std::string_view bytes, std::span<char> out) noexcept {
  return toolkit::win32::systemCodePage().toUtf8(bytes, out);
}

void prepare() {
  // The system's converters take no memory of the program's; the code page is chosen now.
  toolkit::win32::systemCodePage();
}

Text fromUtf8(std::string_view utf8) {
  return toolkit::win32::systemCodePage().fromUtf8(utf8);
}

std::size_t encodedSize(std::string_view utf8) {
  return toolkit::win32::systemCodePage().encodedSize(utf8);
}

}  // namespace qr::codepage
