// SPDX-License-Identifier: MIT
#include "toolkit/qt/offline_note.h"

#include <QColor>
#include <QFont>
#include <QPainter>

#include "common/codepage.h"
#include "common/texts.h"
#include "toolkit/rules/offline_note.h"

namespace toolkit {

namespace {

QColor colourOf(Rgb rgb) {
  return QColor(rgb.red, rgb.green, rgb.blue);
}

}  // namespace

QString offlineNoteWording() {
  return QString::fromStdString(qr::codepage::toUtf8(qr::texts::kPageUnreachable));
}

void paintOfflineNote(QPainter& painter, const QRect& area, const QRect& textArea,
                      Wording wording) {
  painter.fillRect(area, colourOf(rules::kOfflineNoteBackground));
  if (wording == Wording::Hidden) return;
  QFont font;
  font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("sans-serif")});
  font.setPixelSize(12);
  painter.setFont(font);
  painter.setPen(colourOf(rules::kOfflineNoteText));
  painter.drawText(textArea, Qt::AlignCenter, offlineNoteWording());
}

}  // namespace toolkit
