// SPDX-License-Identifier: MIT
// What a picture box with a source file offers of its picture, on Qt:
//  [X] Menu: "复制图片", "另存为…", "打开所在文件夹"; all disabled without a
//      picture; a popup a screen reader announces with its items.
//  [X] Copy and drag: image/png and image/bmp of the exact pixels; while the
//      source file still holds the picture shown, the file as text/uri-list
//      and x-special/gnome-copied-files (what GNOME's file manager pastes).
//  [X] Save as: the desktop's save dialog where the platform theme has one,
//      else Qt's; PNG or BMP; the file replaced atomically (toolkit/system.h);
//      a failure named in one message box.
//  [X] The folder: the file manager's org.freedesktop.FileManager1.ShowItems
//      with the file selected; where none answers, the folder opened as a URL.
//  [ ] The save dialog's own texts come from Qt: Chinese where Qt's
//      translations are installed (Debian's qt6-translations-l10n), else English.
#pragma once

#include <QByteArray>
#include <QPoint>
#include <span>

class QMimeData;
class QMenu;

namespace toolkit {

class PictureBox;

// The digest PictureBox keeps of the file bytes its image came from.
QByteArray pictureDigest(std::span<const std::uint8_t> fileBytes);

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
