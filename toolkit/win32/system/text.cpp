// SPDX-License-Identifier: MIT
#include "toolkit/win32/system/text.h"

namespace toolkit::win32 {
namespace {

// WCHAR and char16_t are both UTF-16 units, but distinct types: copied, never aliased.
std::wstring widened(std::u16string_view units) {
  return std::wstring(units.begin(), units.end());
}

std::u16string units(std::wstring_view text) {
  return std::u16string(text.begin(), text.end());
}

}  // namespace

unsigned programCodePage() {
  return systemCodePage().codePage();
}

std::wstring toWide(std::string_view bytes) {
  return widened(systemCodePage().toUtf16(bytes));
}

std::wstring toWide(const char* text) {
  return text ? toWide(std::string_view(text)) : std::wstring();
}

qr::Text fromWide(std::wstring_view text) {
  return qr::Text::copy(systemCodePage().fromUtf16(units(text)));
}

std::size_t codePageBytes(std::wstring_view text) {
  return systemCodePage().bytesOf(units(text));
}

std::string wideToUtf8(std::wstring_view text) {
  return qr::codepage::utf16ToUtf8(units(text));
}

std::wstring utf8ToWide(std::string_view text) {
  return widened(qr::codepage::utf8ToUtf16(text));
}

}  // namespace toolkit::win32
