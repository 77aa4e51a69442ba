// SPDX-License-Identifier: MIT
#include "toolkit/rules/picture_offer.h"

#include "common/texts.h"
#include "picture/vector_symbol.h"

namespace toolkit::rules {
namespace {

constexpr PictureMenuItem kMenu[] = {
    {PictureCommand::Copy, qr::texts::kCopyPicture},
    {PictureCommand::SaveAs, qr::texts::kSavePictureAs},
    {PictureCommand::ShowFolder, qr::texts::kOpenPictureFolder},
};

// Every type the program writes; the raster ones first, which every picture has.
constexpr SaveType kSaveTypes[] = {
    {SaveFormat::Png, qr::texts::kPngPictures, "png"},
    {SaveFormat::Bmp, qr::texts::kBmpPictures, "bmp"},
    {SaveFormat::Svg, qr::texts::kSvgPictures, "svg"},
    {SaveFormat::Pdf, qr::texts::kPdfDocuments, "pdf"},
};
constexpr std::size_t kRasterTypes = 2;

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
  std::vector<ClipForm> forms;
  if (facts.hasModuleGrid) forms.push_back(ClipForm::Vector);
  forms.insert(forms.end(), {ClipForm::Bitmap, ClipForm::Png});
  if (facts.fileHoldsPicture) forms.push_back(ClipForm::File);
  return forms;
}

std::span<const SaveType> saveTypes(const PictureFacts& facts) {
  const std::span<const SaveType> all = kSaveTypes;
  return facts.hasPicture && facts.hasModuleGrid ? all : all.first(kRasterTypes);
}

std::optional<SaveFormat> saveFormatFor(std::span<const SaveType> types,
                                        std::u16string_view typedExtension,
                                        std::size_t chosenType) {
  for (const SaveType& type : types)
    if (sameExtension(typedExtension, type.extension)) return type.format;
  for (const SaveType& type : kSaveTypes)
    if (sameExtension(typedExtension, type.extension)) return std::nullopt;
  if (chosenType < types.size()) return types[chosenType].format;
  return types.empty() ? SaveFormat::Png : types.front().format;
}

std::vector<std::uint8_t> savedFile(SaveFormat format,
                                    const std::optional<picture::ModuleGrid>& grid,
                                    const RasterEncoder& raster) {
  switch (format) {
    case SaveFormat::Svg:
      return grid ? picture::symbolSvg(*grid) : std::vector<std::uint8_t>();
    case SaveFormat::Pdf:
      return grid ? picture::symbolPdf(*grid) : std::vector<std::uint8_t>();
    case SaveFormat::Png:
    case SaveFormat::Bmp:
      break;
  }
  return raster(format);
}

}  // namespace toolkit::rules
