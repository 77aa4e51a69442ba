// SPDX-License-Identifier: MIT
// What a picture box with a source file offers of its picture, on Win32:
// What is offered is toolkit/rules/picture_offer.h's; here it is mapped to Win32's formats
// and dialogs:
//  [X] Menu: TrackPopupMenu on WM_CONTEXTMENU, from the mouse and from the keyboard (the menu
//      key and Shift+F10 give lParam -1: the menu opens over the box). Menus are announced to
//      screen readers by the system.
//  [X] Copy: the symbol as an enhanced metafile (CF_ENHMETAFILE, from picture/vector_symbol.h)
//      where the picture has a module grid, the bitmap as CF_DIB (24 bits, the exact pixels),
//      PNG as "PNG" (the Imaging Component), the file as CF_HDROP.
//  [X] Save as: GetSaveFileNameW (asks before replacing), in the last folder saved into, at
//      first the user's pictures folder; replaced atomically (files.h); a failure in one
//      message box.
//  [X] Drag: DoDragDrop of an IDataObject carrying the same formats as the clipboard, the
//      metafile as TYMED_ENHMF and the rest as TYMED_HGLOBAL.
//  [X] The folder: SHOpenFolderAndSelectItems with the file selected; "explorer /select,"
//      where that fails.
#include <windows.h>

#include <commdlg.h>
#include <shellapi.h>
#include <shlobj.h>
#include <wincodec.h>
#include <windowsx.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/texts.h"
#include "picture/vector_symbol.h"
#include "toolkit/system.h"
#include "toolkit/win32/backend.h"
#include "toolkit/win32/com.h"
#include "toolkit/win32/system/files.h"
#include "toolkit/win32/system/text.h"

namespace toolkit {
namespace win32 {
namespace {

std::wstring savedInto;  // the folder of the last save; empty before the first

void put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i)
    out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The picture as a 24-bit bottom-up DIB: header and rows, as CF_DIB and a BMP file hold it.
std::vector<std::uint8_t> dibOf(const picture::Image& image) {
  const std::size_t width = static_cast<std::size_t>(image.width);
  const std::size_t height = static_cast<std::size_t>(image.height);
  const std::size_t stride = (3 * width + 3) / 4 * 4;
  std::vector<std::uint8_t> dib(sizeof(BITMAPINFOHEADER) + stride * height, 0);
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = image.width;
  header.biHeight = image.height;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  header.biSizeImage = static_cast<DWORD>(stride * height);
  std::memcpy(dib.data(), &header, sizeof header);
  for (std::size_t y = 0; y < height; ++y) {
    std::uint8_t* row = dib.data() + sizeof header + (height - 1 - y) * stride;
    for (std::size_t x = 0; x < width; ++x) {
      const picture::Pixel pixel = image.pixels[y * width + x];
      row[3 * x] = static_cast<std::uint8_t>(pixel);
      row[3 * x + 1] = static_cast<std::uint8_t>(pixel >> 8);
      row[3 * x + 2] = static_cast<std::uint8_t>(pixel >> 16);
    }
  }
  return dib;
}

std::vector<std::uint8_t> bmpFileOf(const picture::Image& image) {
  constexpr std::size_t kFileHeader = 14;
  const std::vector<std::uint8_t> dib = dibOf(image);
  std::vector<std::uint8_t> file(kFileHeader + dib.size(), 0);
  file[0] = 'B';
  file[1] = 'M';
  put32(file, 2, static_cast<std::uint32_t>(file.size()));
  put32(file, 10, kFileHeader + sizeof(BITMAPINFOHEADER));
  std::memcpy(file.data() + kFileHeader, dib.data(), dib.size());
  return file;
}

// The picture as a PNG file through the Imaging Component; empty when it fails.
std::vector<std::uint8_t> pngOf(const picture::Image& image) {
  Held<IWICImagingFactory> factory;
  Held<IStream> stream;
  Held<IWICBitmapEncoder> encoder;
  Held<IWICBitmapFrameEncode> frame;
  Held<IPropertyBag2> options;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IWICImagingFactory, reinterpret_cast<void**>(factory.out()))) ||
      FAILED(CreateStreamOnHGlobal(nullptr, TRUE, stream.out())) ||
      FAILED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.out())) ||
      FAILED(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache)) ||
      FAILED(encoder->CreateNewFrame(frame.out(), options.out())) ||
      FAILED(frame->Initialize(options.get())) ||
      FAILED(frame->SetSize(static_cast<UINT>(image.width), static_cast<UINT>(image.height))))
    return {};
  WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
  if (FAILED(frame->SetPixelFormat(&format)) || format != GUID_WICPixelFormat24bppBGR) return {};
  // The DIB's rows, top row first as the encoder takes them.
  const std::vector<std::uint8_t> dib = dibOf(image);
  const UINT stride = static_cast<UINT>((3 * image.width + 3) / 4 * 4);
  std::vector<std::uint8_t> rows(dib.size() - sizeof(BITMAPINFOHEADER));
  for (int y = 0; y < image.height; ++y)
    std::memcpy(rows.data() + static_cast<std::size_t>(y) * stride,
                dib.data() + sizeof(BITMAPINFOHEADER) +
                    static_cast<std::size_t>(image.height - 1 - y) * stride,
                stride);
  if (FAILED(frame->WritePixels(static_cast<UINT>(image.height), stride,
                                static_cast<UINT>(rows.size()), rows.data())) ||
      FAILED(frame->Commit()) || FAILED(encoder->Commit()))
    return {};
  ULARGE_INTEGER size{};
  HGLOBAL memory = nullptr;
  if (FAILED(stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_CUR, &size)) ||
      FAILED(GetHGlobalFromStream(stream.get(), &memory)))
    return {};
  const auto* bytes = static_cast<const std::uint8_t*>(GlobalLock(memory));
  if (!bytes) return {};
  std::vector<std::uint8_t> png(bytes, bytes + size.QuadPart);
  GlobalUnlock(memory);
  return png;
}

// CF_HDROP's block: a DROPFILES header, then the path, then an empty one.
std::vector<std::uint8_t> dropFilesOf(const std::wstring& path) {
  DROPFILES header{};
  header.pFiles = sizeof header;
  header.fWide = TRUE;
  std::vector<std::uint8_t> block(sizeof header + (path.size() + 2) * sizeof(wchar_t), 0);
  std::memcpy(block.data(), &header, sizeof header);
  std::memcpy(block.data() + sizeof header, path.data(), path.size() * sizeof(wchar_t));
  return block;
}

// The medium a format travels in: a metafile handle for the metafile, else a global block.
DWORD tymedOf(UINT format) {
  return format == CF_ENHMETAFILE ? TYMED_ENHMF : TYMED_HGLOBAL;
}

HENHMETAFILE metafileOf(const std::vector<std::uint8_t>& bytes) {
  return SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
}

HGLOBAL globalOf(const std::vector<std::uint8_t>& bytes) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (!memory) return nullptr;
  if (void* at = GlobalLock(memory)) {
    std::memcpy(at, bytes.data(), bytes.size());
    GlobalUnlock(memory);
    return memory;
  }
  GlobalFree(memory);
  return nullptr;
}

// The box as the offer's rules see it; the file is read only for a picture.
rules::PictureFacts factsOf(const Control& box) {
  rules::PictureFacts facts{.hasPicture = !box.picture.isNull(),
                            .hasModuleGrid = box.grid.has_value()};
  if (facts.hasPicture) {
    const qr::ByteSet bytes = readWholeFileAt(box.source);
    facts.fileHoldsPicture = box.origin.matches(std::span(bytes.data(), bytes.size()));
  }
  return facts;
}

// The data object a drag carries: the formats, each handed out as a new global block.
class PictureData : public Counted<IDataObject, IID_IDataObject> {
 public:
  explicit PictureData(std::vector<ClipFormat> formats) : formats_(std::move(formats)) {}

  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* asked, STGMEDIUM* medium) override {
    const ClipFormat* found = find(asked);
    if (!found) return DV_E_FORMATETC;
    medium->pUnkForRelease = nullptr;
    medium->tymed = tymedOf(found->format);
    if (medium->tymed == TYMED_ENHMF) {
      medium->hEnhMetaFile = metafileOf(found->bytes);
      return medium->hEnhMetaFile ? S_OK : E_OUTOFMEMORY;
    }
    medium->hGlobal = globalOf(found->bytes);
    return medium->hGlobal ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* asked) override {
    return find(asked) ? S_OK : DV_E_FORMATETC;
  }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    if (out) out->ptd = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override {
    if (direction != DATADIR_GET) return E_NOTIMPL;
    return guarded([this, out] {
      std::vector<FORMATETC> list;
      for (const ClipFormat& format : formats_)
        list.push_back({static_cast<CLIPFORMAT>(format.format), nullptr, DVASPECT_CONTENT, -1,
                        tymedOf(format.format)});
      return SHCreateStdEnumFmtEtc(static_cast<UINT>(list.size()), list.data(), out);
    });
  }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }

 private:
  ~PictureData() override = default;
  const ClipFormat* find(const FORMATETC* asked) const {
    if (!asked || asked->dwAspect != DVASPECT_CONTENT) return nullptr;
    for (const ClipFormat& format : formats_)
      if (format.format == asked->cfFormat && (asked->tymed & tymedOf(format.format)))
        return &format;
    return nullptr;
  }

  std::vector<ClipFormat> formats_;
};

class DropSource : public IDropSource {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    if (!out) return E_POINTER;
    if (id == IID_IUnknown || id == IID_IDropSource) {
      *out = static_cast<IDropSource*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // Lives on the stack for the one drag.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keys) override {
    if (escape) return DRAGDROP_S_CANCEL;
    return (keys & MK_LBUTTON) ? S_OK : DRAGDROP_S_DROP;
  }
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

std::wstring folderOf(const std::wstring& file) {
  const std::size_t slash = file.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : file.substr(0, slash);
}

std::wstring startFolder() {
  if (!savedInto.empty() && GetFileAttributesW(savedInto.c_str()) != INVALID_FILE_ATTRIBUTES)
    return savedInto;
  PWSTR pictures = nullptr;
  std::wstring folder;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Pictures, 0, nullptr, &pictures))) folder = pictures;
  CoTaskMemFree(pictures);
  return folder;
}

void savePictureAs(const Window& window, const Control& box) {
  // What is on screen as the command starts.
  const picture::Image image = box.picture;
  const std::optional<picture::ModuleGrid> grid = box.grid;
  if (image.isNull()) return;
  const std::span<const rules::SaveType> types =
      rules::saveTypes({.hasPicture = true, .hasModuleGrid = grid.has_value()});
  // Filters: pairs of a description and a pattern, each NUL-ended, and one NUL more.
  std::wstring filter;
  for (const rules::SaveType& type : types)
    filter += toWide(type.description) + L'\0' + L"*." + toWide(type.extension) + L'\0';
  const std::wstring extension = toWide(types.front().extension);
  std::wstring name = toWide(qr::texts::kProposedPictureName);
  std::vector<wchar_t> file(32768, L'\0');
  std::copy(name.begin(), name.end(), file.begin());
  const std::wstring folder = startFolder();
  const std::wstring title = toWide(qr::texts::kSaveDialogTitle);
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = window.hwnd;
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  dialog.lpstrTitle = title.c_str();
  // The dialog appends the chosen type's own extension where the user typed none.
  dialog.lpstrDefExt = extension.c_str();
  dialog.Flags =
      OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  if (!GetSaveFileNameW(&dialog)) return;
  const std::wstring path = file.data();
  savedInto = folderOf(path);

  const std::wstring typed = dialog.nFileExtension ? path.substr(dialog.nFileExtension) : L"";
  const std::optional<rules::SaveFormat> format =
      rules::saveFormatFor(types, std::u16string(typed.begin(), typed.end()),
                           dialog.nFilterIndex > 0 ? dialog.nFilterIndex - 1 : types.size());
  const char* failure = qr::texts::kSaveFailedNotVector;
  if (format) {
    const std::vector<std::uint8_t> bytes =
        rules::savedFile(*format, grid, [&image](rules::SaveFormat raster) {
          return raster == rules::SaveFormat::Bmp ? bmpFileOf(image) : pngOf(image);
        });
    const WriteResult result = bytes.empty() ? WriteResult::Failed : replaceFileAt(path, bytes);
    if (result == WriteResult::Written) return;
    failure = writeFailureText(result);
  }
  const std::wstring text =
      toWide(qr::texts::kSaveFailed) + L"\r\n" + path + L"\r\n" + toWide(failure);
  MessageBoxW(window.hwnd, text.c_str(), toWide(qr::texts::kSaveFailedCaption).c_str(),
              MB_OK | MB_ICONWARNING);
}

void showPictureFolder(const Control& box) {
  if (box.source.empty() || box.picture.isNull()) return;
  if (GetFileAttributesW(box.source.c_str()) != INVALID_FILE_ATTRIBUTES) {
    if (PIDLIST_ABSOLUTE item = ILCreateFromPathW(box.source.c_str())) {
      const HRESULT shown = SHOpenFolderAndSelectItems(item, 0, nullptr, 0);
      ILFree(item);
      if (SUCCEEDED(shown)) return;
    }
  }
  // Explorer itself selects the file; a missing file leaves it the folder alone.
  const std::wstring arguments = L"/select,\"" + box.source + L"\"";
  ShellExecuteW(nullptr, L"open", L"explorer.exe", arguments.c_str(), nullptr, SW_SHOWNORMAL);
}

}  // namespace

std::vector<ClipFormat> pictureFormats(const Control& box) {
  std::vector<ClipFormat> formats;
  for (const rules::ClipForm form : rules::clipForms(factsOf(box))) {
    switch (form) {
      case rules::ClipForm::Vector:
        formats.push_back({CF_ENHMETAFILE, picture::symbolEmf(*box.grid)});
        break;
      case rules::ClipForm::Bitmap:
        formats.push_back({CF_DIB, dibOf(box.picture)});
        break;
      case rules::ClipForm::Png:
        if (std::vector<std::uint8_t> png = pngOf(box.picture); !png.empty())
          formats.push_back({RegisterClipboardFormatW(L"PNG"), std::move(png)});
        break;
      case rules::ClipForm::File:
        formats.push_back({CF_HDROP, dropFilesOf(box.source)});
        break;
    }
  }
  return formats;
}

IDataObject* pictureDataObject(const Control& box) {
  std::vector<ClipFormat> formats = pictureFormats(box);
  if (formats.empty()) return nullptr;
  return new PictureData(std::move(formats));
}

Control* offeringBox(const Window& window) {
  for (const auto& control : window.controls)
    if (control->definition->kind == ControlKind::PicBox && !control->source.empty())
      return control.get();
  return nullptr;
}

void showPictureMenu(Window& window, Control& box, LPARAM at) {
  POINT where{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
  if (at == -1) {
    RECT rect{};
    GetClientRect(box.hwnd, &rect);
    where = {(rect.right - rect.left) / 2, (rect.bottom - rect.top) / 2};
    ClientToScreen(box.hwnd, &where);
  }
  HMENU menu = CreatePopupMenu();
  if (!menu) return;
  const std::span<const rules::PictureMenuItem> items = rules::pictureMenu();
  const UINT state =
      MF_STRING |
      (rules::menuItemEnabled({.hasPicture = !box.picture.isNull()}) ? MF_ENABLED : MF_GRAYED);
  // Command identifiers: 1 and up for the items in order (0 is no choice).
  for (std::size_t index = 0; index < items.size(); ++index) {
    std::wstring text = toWide(items[index].text);
    if (items[index].command == rules::PictureCommand::Copy) text += L"\tCtrl+C";
    AppendMenuW(menu, state, index + 1, text.c_str());
  }
  const UINT chosen =
      static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY,
                                       where.x, where.y, 0, window.hwnd, nullptr));
  DestroyMenu(menu);
  if (chosen == 0 || chosen > items.size()) return;
  switch (items[chosen - 1].command) {
    case rules::PictureCommand::Copy:
      copyPicture(window, box);
      break;
    case rules::PictureCommand::SaveAs:
      savePictureAs(window, box);
      break;
    case rules::PictureCommand::ShowFolder:
      showPictureFolder(box);
      break;
  }
}

void copyPicture(const Window& window, const Control& box) {
  const std::vector<ClipFormat> formats = pictureFormats(box);
  if (formats.empty() || !OpenClipboard(window.hwnd)) return;
  EmptyClipboard();
  // The clipboard owns each handle once it took it.
  for (const ClipFormat& format : formats) {
    if (tymedOf(format.format) == TYMED_ENHMF) {
      HENHMETAFILE metafile = metafileOf(format.bytes);
      if (metafile && !SetClipboardData(format.format, metafile)) DeleteEnhMetaFile(metafile);
      continue;
    }
    HGLOBAL memory = globalOf(format.bytes);
    if (memory && !SetClipboardData(format.format, memory)) GlobalFree(memory);
  }
  CloseClipboard();
}

void dragPictureFrom(Control& box, POINT at) {
  if (box.picture.isNull() || !DragDetect(box.hwnd, at)) return;
  IDataObject* data = pictureDataObject(box);
  if (!data) return;
  DropSource source;
  DWORD effect = DROPEFFECT_NONE;
  DoDragDrop(data, &source, DROPEFFECT_COPY, &effect);
  data->Release();
}

}  // namespace win32

void setPictureSource(Window* window, int control, const Path& file) {
  win32::Control& box = *window->controls.at(static_cast<std::size_t>(control));
  if (box.definition->kind != ControlKind::PicBox) FatalAppExitW(0, L"control of the wrong kind");
  box.source = win32::toWide(file.view());
}

}  // namespace toolkit
