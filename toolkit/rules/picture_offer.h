// SPDX-License-Identifier: MIT
// What a picture box that offers its picture offers, for every backend: the menu, the forms
// the clipboard and a drag carry, the types a picture is saved as, and whether the file the
// picture was read from still holds it. Each backend maps the forms and types to its own
// formats and dialogs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "picture/module_grid.h"
#include "toolkit/rules/sha256.h"

namespace toolkit::rules {

// What a file held when the picture shown was read from it, kept as a digest rather than a
// copy. The file is handed out with the picture only while it still holds the same bytes:
// another copy of the program in the same folder may have written its own symbol since.
class PictureOrigin {
 public:
  PictureOrigin() = default;  // the picture came from no file (or there is none)
  explicit PictureOrigin(std::span<const std::uint8_t> fileBytes);
  // Whether `fileBytes`, the file read anew, are what the picture came from. Never for no
  // origin or for an empty (unreadable) file.
  bool matches(std::span<const std::uint8_t> fileBytes) const;

 private:
  std::optional<Sha256Digest> digest_;
  std::size_t size_ = 0;
};

// What the backend knows of the box when it asks.
struct PictureFacts {
  bool hasPicture = false;        // the box shows a picture
  bool fileHoldsPicture = false;  // PictureOrigin::matches() the file read now
  // picture::findModuleGrid() found the symbol's modules in the picture, when it was set.
  bool hasModuleGrid = false;
};

// The menu's items, in order. Each is enabled only while the box shows a picture.
enum class PictureCommand { Copy, SaveAs, ShowFolder };
struct PictureMenuItem {
  PictureCommand command;
  const char* text;  // code page
};
std::span<const PictureMenuItem> pictureMenu();
bool menuItemEnabled(const PictureFacts& facts);

// The forms the clipboard and a drag carry, most faithful first: the symbol as vector graphics
// where the picture has a module grid (sharp at any size a document takes it), the exact pixels
// as a bitmap, the same as PNG, and the file itself while it still holds the picture. None
// without a picture.
enum class ClipForm { Vector, Bitmap, Png, File };
std::vector<ClipForm> clipForms(const PictureFacts& facts);

// The types the save dialog offers, in its order; the first is proposed, with
// qr::texts::kProposedPictureName. PNG and BMP always, SVG and PDF for a picture with a module
// grid.
enum class SaveFormat { Png, Bmp, Svg, Pdf };
struct SaveType {
  SaveFormat format;
  const char* description;  // code page, the pattern in brackets at its end
  const char* extension;    // without the dot, lower case
};
std::span<const SaveType> saveTypes(const PictureFacts& facts);

// The format a picture is saved in: that of the extension the user typed (in any case) where
// it names one of `types`, else that of the type chosen in the dialog (an index into `types`;
// the first where it is out of range). None where the typed extension names a format the
// program writes but `types` leaves out (".svg" for a picture without a module grid): a file
// of another format under that name would not open as what it says, and another name than
// the one typed could replace a file the dialog never asked about. The caller writes nothing
// and says so with qr::texts::kSaveFailedNotVector.
std::optional<SaveFormat> saveFormatFor(std::span<const SaveType> types,
                                        std::u16string_view typedExtension, std::size_t chosenType);

// The platform's own encoder of the picture shown, for PNG and BMP; empty when it fails.
using RasterEncoder = std::function<std::vector<std::uint8_t>(SaveFormat)>;
// The whole file a picture is saved as in `format`: SVG and PDF written from `grid`, the
// picture's module grid, PNG and BMP by `raster`. Empty when it cannot be made: a vector
// format without a grid, or the encoder failing.
std::vector<std::uint8_t> savedFile(SaveFormat format,
                                    const std::optional<picture::ModuleGrid>& grid,
                                    const RasterEncoder& raster);

}  // namespace toolkit::rules
