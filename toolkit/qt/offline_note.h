// SPDX-License-Identifier: MIT
// The note the web view shows while its page cannot be reached. The frame
// draws it itself, so that showing it costs no web engine; it looks like the
// note the engine shows for a page that fails once loaded.
#pragma once

#include <QRect>
#include <QString>

class QPainter;

namespace toolkit {

// What the note says (toolkit/rules/offline_note.h), also told to screen readers.
QString offlineNoteWording();

// Fills `area` with the note's background; with Wording::Shown also draws its
// one line centred in `textArea`.
enum class Wording { Hidden, Shown };
void paintOfflineNote(QPainter& painter, const QRect& area, const QRect& textArea, Wording wording);

}  // namespace toolkit
