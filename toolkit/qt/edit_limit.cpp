// SPDX-License-Identifier: MIT
#include "toolkit/qt/edit_limit.h"

#include <QStringView>
#include <algorithm>

#include "common/codepage.h"

namespace toolkit {

std::size_t editBytes(std::u16string_view text) {
  const QStringView view(text.data(), static_cast<qsizetype>(text.size()));
  // Each '\n' stands for CR LF: one byte in the conversion, one more for the CR.
  const auto lineBreaks = static_cast<std::size_t>(std::count(text.begin(), text.end(), u'\n'));
  return qr::codepage::encodedSize(view.toUtf8().toStdString()) + lineBreaks;
}

}  // namespace toolkit
