// SPDX-License-Identifier: MIT
// What a picture box with a source file offers of its picture, on Qt. What is offered is
// toolkit/rules/picture_offer.h's; here it is mapped to Qt's formats and dialogs:
//  [X] Menu: a popup a screen reader announces with its items.
//  [X] Copy and drag: the symbol as image/svg+xml where the picture has a module
//      grid, the bitmap as image/bmp, PNG as image/png, the file as
//      text/uri-list and x-special/gnome-copied-files (what GNOME's file manager
//      pastes).
//  [X] Save as: the desktop's save dialog where the platform theme has one,
//      else Qt's; the file replaced atomically (toolkit/system.h); a failure
//      named in one message box.
//  [X] The folder: the file manager's org.freedesktop.FileManager1.ShowItems
//      with the file selected; where none answers, the folder opened as a URL.
//  [ ] The save dialog's own texts come from Qt: Chinese where Qt's
//      translations are installed (Debian's qt6-translations-l10n), else English.
#pragma once

#include <QPoint>
#include <QString>

class QMimeData;
class QMenu;

namespace toolkit {

class PictureBox;

// What the clipboard and a drag carry of the box's picture; null without a
// picture. The caller owns it.
QMimeData* pictureData(const PictureBox& box);

// Opens the box's menu as a popup at `globalPos` and returns it; it deletes
// itself when closed. Its commands run once it has closed.
QMenu* openPictureMenu(PictureBox& box, QPoint globalPos);

// The menu's commands; each acts on the picture shown when it runs and does
// nothing without one.
void copyPicture(const PictureBox& box);
void savePictureAs(PictureBox& box);
void showPictureFolder(const PictureBox& box);
// Starts dragging the picture out; returns when the drop is done.
void dragPicture(PictureBox& box);

// The folder the save dialog opens in next (for tests): the last one saved
// into, at first the user's pictures folder.
QString lastSaveFolder();

}  // namespace toolkit
