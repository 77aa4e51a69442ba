// SPDX-License-Identifier: MIT
// Texts the program shows or announces that no window definition holds, in the code page.
// The toolkit converts them like any other.
#pragma once

namespace qr::texts {

// The accessible name of an embedded web view, which has no caption of its own.
extern const char kWebViewName[];
// The note a web view shows, and tells screen readers, while its page cannot be reached.
extern const char kPageUnreachable[];
// The accessible name and description of the picture box showing the symbol.
extern const char kSymbolPictureName[];
extern const char kSymbolPictureDescription[];

// The menu of a picture box that offers its picture.
extern const char kCopyPicture[];
extern const char kSavePictureAs[];
extern const char kOpenPictureFolder[];

// The save dialog: its title, the file name it proposes, its file types (the vector ones only
// for a picture whose module grid was read).
extern const char kSaveDialogTitle[];
extern const char kProposedPictureName[];  // with the first type's extension
extern const char kPngPictures[];          // "... (*.png)"
extern const char kBmpPictures[];          // "... (*.bmp)"
extern const char kSvgPictures[];          // "... (*.svg)"
extern const char kPdfDocuments[];         // "... (*.pdf)"

// The message when the picture could not be written: the caption, the first line (the file's
// path follows on a line of its own), then the reason, one of the last four.
extern const char kSaveFailedCaption[];
extern const char kSaveFailed[];
extern const char kSaveFailedNoPermission[];
extern const char kSaveFailedNoSpace[];
extern const char kSaveFailedOther[];
// A vector type typed for a picture that has no module grid.
extern const char kSaveFailedNotVector[];

}  // namespace qr::texts
