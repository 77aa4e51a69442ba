// SPDX-License-Identifier: MIT
#include "toolkit/rules/picture_offer.h"

#include "common/texts.h"

namespace toolkit::rules {
namespace {

constexpr PictureMenuItem kMenu[] = {
    {PictureCommand::Copy, qr::texts::kCopyPicture},
    {PictureCommand::SaveAs, qr::texts::kSavePictureAs},
    {PictureCommand::ShowFolder, qr::texts::kOpenPictureFolder},
};

constexpr SaveType kSaveTypes[] = {
    {SaveFormat::Png, qr::texts::kPngPictures, "png"},
    {SaveFormat::Bmp, qr::texts::kBmpPictures, "bmp"},
};

char16_t lowerAscii(char16_t unit) {
  return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit - u'A' + u'a') : unit;
}

bool sameExtension(std::u16string_view typed, std::string_view extension) {
  if (typed.size() != extension.size()) return false;
  for (std::size_t at = 0; at < typed.size(); ++at)
    if (lowerAscii(typed[at]) != static_cast<char16_t>(extension[at])) return false;
  return true;
}

}  // namespace

PictureOrigin::PictureOrigin(std::span<const std::uint8_t> fileBytes)
    : digest_(sha256(fileBytes)), size_(fileBytes.size()) {}

bool PictureOrigin::matches(std::span<const std::uint8_t> fileBytes) const {
  // The size first: most other files differ in it, and it costs nothing.
  return digest_ && !fileBytes.empty() && fileBytes.size() == size_ &&
         sha256(fileBytes) == *digest_;
}

std::span<const PictureMenuItem> pictureMenu() {
  return kMenu;
}

bool menuItemEnabled(const PictureFacts& facts) {
  return facts.hasPicture;
}

std::vector<ClipForm> clipForms(const PictureFacts& facts) {
  if (!facts.hasPicture) return {};
  std::vector<ClipForm> forms{ClipForm::Bitmap, ClipForm::Png};
  if (facts.fileHoldsPicture) forms.push_back(ClipForm::File);
  return forms;
}

std::span<const SaveType> saveTypes(const PictureFacts&) {
  return kSaveTypes;
}

SaveFormat saveFormatFor(std::span<const SaveType> types, std::u16string_view typedExtension,
                         std::size_t chosenType) {
  for (const SaveType& type : types)
    if (sameExtension(typedExtension, type.extension)) return type.format;
  if (chosenType < types.size()) return types[chosenType].format;
  return types.empty() ? SaveFormat::Png : types.front().format;
}

}  // namespace toolkit::rules
