// SPDX-License-Identifier: MIT
// The control kinds on Win32: native EDIT, COMBOBOX and owner-drawn BUTTON controls, windows of
// the backend's own class for group boxes and picture boxes, the WebBrowser container for the
// web view, and labels drawn by their container.
#include <windows.h>

#include <commctrl.h>
#include <uxtheme.h>
#include <windowsx.h>

#include <algorithm>
#include <optional>

#include "toolkit/rules/edit_limit.h"
#include "toolkit/win32/backend.h"
#include "toolkit/win32/geometry.h"
#include "toolkit/win32/picture_reader.h"
#include "toolkit/win32/system/text.h"

namespace toolkit {
namespace win32 {

namespace {

COLORREF colourOf(Rgb rgb) {
  return RGB(rgb.red, rgb.green, rgb.blue);
}

HFONT fontFor(const Font& font, bool& owned) {
  owned = false;
  if (font.height == 0) return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  const std::wstring face = toWide(font.face);
  HFONT created = CreateFontW(-scaled(font.height), 0, 0, 0, font.weight, FALSE, FALSE, FALSE,
                              DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                              PROOF_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str());
  if (!created) return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  owned = true;
  return created;
}

std::wstring windowText(HWND hwnd) {
  const int length = GetWindowTextLengthW(hwnd);
  if (length <= 0) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int got = GetWindowTextW(hwnd, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(std::max(got, 0)));
  return text;
}

// The control's text colour from its definition, else the system colour `otherwise`.
COLORREF textColourOf(const Control& control, int otherwise) {
  const std::optional<Rgb>& colour = control.definition->settings->textColour;
  return colour ? colourOf(*colour) : GetSysColor(otherwise);
}

bool isLabel(ControlKind kind) {
  return kind == ControlKind::Label || kind == ControlKind::TransLabel;
}

// The text of a wrapping label, line by line from the top, broken at the label's width (after a
// space where the line has one, else after the last character that fits) and at CR LF.
void drawWrapped(HDC dc, const RECT& rect, std::wstring_view text) {
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  const int lineHeight = metrics.tmHeight + metrics.tmExternalLeading;
  const int width = rect.right - rect.left;
  int y = rect.top;
  while (true) {
    const std::size_t breakAt = text.find(L"\r\n");
    std::wstring_view paragraph = text.substr(0, breakAt);
    do {
      int fit = 0;
      SIZE extent{};
      GetTextExtentExPointW(dc, paragraph.data(), static_cast<int>(paragraph.size()), width, &fit,
                            nullptr, &extent);
      std::size_t take = std::clamp<std::size_t>(static_cast<std::size_t>(fit), 1,
                                                 std::max<std::size_t>(paragraph.size(), 1));
      if (take < paragraph.size()) {
        const std::size_t space = paragraph.substr(0, take).rfind(L' ');
        if (space != std::wstring_view::npos && space > 0) take = space + 1;
        // A surrogate pair stays on one line.
        if (paragraph[take - 1] >= 0xD800 && paragraph[take - 1] <= 0xDBFF) ++take;
      }
      take = std::min(take, paragraph.size());
      TextOutW(dc, rect.left, y, paragraph.data(), static_cast<int>(take));
      paragraph.remove_prefix(take);
      y += lineHeight;
    } while (!paragraph.empty());
    if (breakAt == std::wstring_view::npos) break;
    text.remove_prefix(breakAt + 2);
  }
}

void paintLabel(const Control& control, HDC dc) {
  const ControlSettings& settings = *control.definition->settings;
  if (control.definition->kind == ControlKind::Label && settings.background) {
    HBRUSH brush = CreateSolidBrush(colourOf(*settings.background));
    FillRect(dc, &control.rect, brush);
    DeleteObject(brush);
  }
  HGDIOBJ oldFont = SelectObject(dc, control.font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colourOf(settings.textColour.value_or(Rgb{})));
  if (settings.wrap) {
    drawWrapped(dc, control.rect, control.text);
  } else {
    RECT rect = control.rect;
    DrawTextW(dc, control.text.c_str(), static_cast<int>(control.text.size()), &rect,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
  }
  SelectObject(dc, oldFont);
}

void paintGroupBox(const Control& control, HWND hwnd, HDC dc) {
  RECT client;
  GetClientRect(hwnd, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  HGDIOBJ oldFont = SelectObject(dc, control.font);
  SIZE title{};
  GetTextExtentPoint32W(dc, control.text.c_str(), static_cast<int>(control.text.size()), &title);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  RECT frame = client;
  frame.top += metrics.tmHeight / 2;
  if (const Scheme* scheme = currentScheme()) {
    drawFrame(dc, frame, scheme->frame, 3);
  } else {
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
  }
  if (!control.text.empty()) {
    // The title interrupts the frame line.
    const int left = scaled(8);
    RECT behind{left, 0, left + title.cx + scaled(4), metrics.tmHeight};
    FillRect(dc, &behind, GetSysColorBrush(COLOR_BTNFACE));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, textColourOf(control, COLOR_WINDOWTEXT));
    TextOutW(dc, left + scaled(2), 0, control.text.c_str(), static_cast<int>(control.text.size()));
  }
  SelectObject(dc, oldFont);
}

void paintPicture(const Control& control, HWND hwnd, HDC dc) {
  RECT client;
  GetClientRect(hwnd, &client);
  const ControlSettings& settings = *control.definition->settings;
  HBRUSH background = CreateSolidBrush(colourOf(settings.background.value_or(Rgb{255, 255, 255})));
  FillRect(dc, &client, background);
  DeleteObject(background);
  const picture::Image& image = control.picture;
  if (image.isNull()) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = image.width;
  info.bmiHeader.biHeight = -image.height;  // rows from the top
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  picture::Rect target{0, 0, image.width, image.height};
  if (settings.pictureMode == PictureMode::CentredShrunkToFit)
    target = picture::placePicture({client.right, client.bottom}, {image.width, image.height});
  const int smooth = GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES) > 16;
  SetStretchBltMode(dc, smooth ? HALFTONE : COLORONCOLOR);
  if (smooth) SetBrushOrgEx(dc, 0, 0, nullptr);
  StretchDIBits(dc, target.left, target.top, target.width, target.height, 0, 0, image.width,
                image.height, image.pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
}

void enforceByteLimit(Control& control) {
  if (control.trimming) return;
  const int limit = control.definition->settings->maxBytes;
  std::wstring now = windowText(control.hwnd);
  if (limit > 0) {
    const std::u16string after(now.begin(), now.end());
    const rules::UnitRange overflow = rules::overflowOfInsertion(
        after, rules::insertedPart(control.lastText, after), static_cast<std::size_t>(limit),
        [](std::u16string_view text) { return systemCodePage().bytesOf(text); });
    if (!overflow.empty()) {
      control.trimming = true;
      SendMessageW(control.hwnd, EM_SETSEL, overflow.begin, overflow.end);
      SendMessageW(control.hwnd, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L""));
      control.trimming = false;
      now = windowText(control.hwnd);
    }
  }
  control.lastText.assign(now.begin(), now.end());
}

HWND createNative(const Window& window, const Control& control, const wchar_t* className,
                  DWORD style, DWORD exStyle, int height) {
  const ControlDef& definition = *control.definition;
  if (definition.tabStop) style |= WS_TABSTOP;
  return CreateWindowExW(exStyle, className, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style,
                         control.rect.left, control.rect.top,
                         control.rect.right - control.rect.left, height, control.container,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.index + 1)),
                         instance(), const_cast<Window*>(&window));
}

}  // namespace

std::unique_ptr<Control> createControl(Window& window, int index) {
  const WindowDef& windowDef = *window.definition;
  const ControlDef& definition = windowDef.controls[static_cast<std::size_t>(index)];
  const ControlSettings& settings = *definition.settings;
  auto control = std::make_unique<Control>();
  control->definition = &definition;
  control->index = index;
  control->container = window.hwnd;
  if (definition.parent) {
    const int parent = controlIndex(windowDef, definition.parent);
    control->container = window.controls[static_cast<std::size_t>(parent)]->hwnd;
  }
  control->rect = {scaled(definition.left), scaled(definition.top),
                   scaled(definition.left + definition.width),
                   scaled(definition.top + definition.height)};
  control->font = fontFor(settings.font, control->ownsFont);
  control->text = toWide(definition.text);
  const int height = control->rect.bottom - control->rect.top;
  HWND hwnd = nullptr;
  switch (definition.kind) {
    case ControlKind::Label:
    case ControlKind::TransLabel:
      return control;  // drawn by the container
    case ControlKind::EditBox: {
      DWORD style = ES_LEFT;
      style |= settings.multiLine ? ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL : ES_AUTOHSCROLL;
      if (settings.selection == SelectionWhenUnfocused::Shown) style |= ES_NOHIDESEL;
      if (settings.border == Border::Single) style |= WS_BORDER;
      const DWORD exStyle = settings.border == Border::Sunken ? WS_EX_CLIENTEDGE : 0;
      hwnd = createNative(window, *control, WC_EDITW, style, exStyle, height);
      break;
    }
    case ControlKind::ComboBox:
      hwnd = createNative(
          window, *control, WC_COMBOBOXW, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL, 0,
          scaled(settings.droppedHeight > 0 ? settings.droppedHeight : definition.height));
      break;
    case ControlKind::Button:
      hwnd = createNative(window, *control, WC_BUTTONW, BS_OWNERDRAW | BS_MULTILINE, 0, height);
      break;
    case ControlKind::GroupBox:
    case ControlKind::PicBox:
      hwnd = createNative(window, *control, kPanelClass, WS_CLIPCHILDREN, 0, height);
      break;
    case ControlKind::HtmlViewer: {
      const std::wstring address = toWide(settings.address);
      // Script errors of the page are not suppressed (FALSE).
      control->browser.reset(WebBrowser::create(control->container, control->rect, address.c_str(),
                                                settings.zoomStep, FALSE));
      if (control->browser) control->hwnd = control->browser->window();
      return control;
    }
  }
  if (!hwnd) return control;
  control->hwnd = hwnd;
  SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(control->font), FALSE);
  switch (definition.kind) {
    case ControlKind::EditBox:
      SendMessageW(hwnd, EM_SETLIMITTEXT, 0x7FFFFFFE, 0);  // the byte limit is the backend's
      SetWindowTextW(hwnd, control->text.c_str());
      control->lastText.assign(control->text.begin(), control->text.end());
      SendMessageW(hwnd, EM_SETSEL, 0, 0);
      themeNativeControl(hwnd, definition.kind);
      break;
    case ControlKind::ComboBox: {
      for (const char* item : settings.items)
        SendMessageW(hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(toWide(item).c_str()));
      const LRESULT itemHeight = SendMessageW(hwnd, CB_GETITEMHEIGHT, 0, 0);
      if (itemHeight > 0) SendMessageW(hwnd, CB_SETITEMHEIGHT, 0, itemHeight + 1);
      // Common controls 6 size the list by a count of items, not by the window's height.
      RECT closed;
      GetWindowRect(hwnd, &closed);
      const int listHeight = scaled(settings.droppedHeight) - (closed.bottom - closed.top);
      if (settings.droppedHeight > 0 && itemHeight > 0)
        SendMessageW(hwnd, CB_SETMINVISIBLE,
                     static_cast<WPARAM>(std::max<LRESULT>(1, listHeight / (itemHeight + 1))), 0);
      SetWindowTextW(hwnd, control->text.c_str());
      themeNativeControl(hwnd, definition.kind);
      break;
    }
    case ControlKind::Button:
      SetWindowTextW(hwnd, control->text.c_str());
      themeNativeControl(hwnd, definition.kind);
      break;
    default:
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(control.get()));
      break;
  }
  return control;
}

HBRUSH colourControlText(const Window& window, HDC dc, HWND child) {
  for (const auto& control : window.controls) {
    const ControlKind kind = control->definition->kind;
    if (!control->hwnd || !control->definition->settings->textColour ||
        (kind != ControlKind::EditBox && kind != ControlKind::ComboBox))
      continue;
    bool holds = child == control->hwnd || IsChild(control->hwnd, child);
    if (!holds && kind == ControlKind::ComboBox) {
      COMBOBOXINFO info{};
      info.cbSize = sizeof info;
      holds = GetComboBoxInfo(control->hwnd, &info) && info.hwndList == child;
    }
    if (!holds) continue;
    SetTextColor(dc, textColourOf(*control, COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    return GetSysColorBrush(COLOR_WINDOW);
  }
  return nullptr;
}

void paintLabels(const Window& window, HWND container, HDC dc) {
  for (const auto& control : window.controls)
    if (isLabel(control->definition->kind) && control->container == container)
      paintLabel(*control, dc);
}

void handleCommand(Window& window, WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (id < 1 || id > static_cast<int>(window.controls.size()) || !lParam) return;
  Control& control = *window.controls[static_cast<std::size_t>(id - 1)];
  const UINT code = HIWORD(wParam);
  switch (control.definition->kind) {
    case ControlKind::Button:
      if (code == BN_CLICKED && control.definition->settings->clicked)
        control.definition->settings->clicked();
      break;
    case ControlKind::EditBox:
      if (code == EN_UPDATE) enforceByteLimit(control);
      break;
    case ControlKind::ComboBox:
      // Only a pick from the list selects: a confirmed choice in the open list, or the arrow
      // keys in the closed box. Typing leaves nothing selected.
      if (code == CBN_SELENDOK ||
          (code == CBN_SELCHANGE && !SendMessageW(control.hwnd, CB_GETDROPPEDSTATE, 0, 0))) {
        control.selection = static_cast<int>(SendMessageW(control.hwnd, CB_GETCURSEL, 0, 0));
      } else if (code == CBN_EDITCHANGE) {
        control.selection = -1;
      }
      break;
    default:
      break;
  }
}

void drawButton(const Window& window, const DRAWITEMSTRUCT& item) {
  const int id = static_cast<int>(item.CtlID);
  if (id < 1 || id > static_cast<int>(window.controls.size())) return;
  const Control& control = *window.controls[static_cast<std::size_t>(id - 1)];
  HDC dc = item.hDC;
  RECT rect = item.rcItem;
  const bool pressed = item.itemState & ODS_SELECTED;
  FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));
  if (const Scheme* scheme = currentScheme()) {
    RECT inside = rect;
    InflateRect(&inside, -1, -1);
    fillGradient(dc, inside, pressed ? scheme->pressedTop : scheme->fillTop,
                 pressed ? scheme->pressedBottom : scheme->fillBottom);
    drawFrame(dc, rect, control.hot ? scheme->hotFrame : scheme->frame, 3);
  } else {
    DrawFrameControl(dc, &rect, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
  }
  // The caption is centred and wraps onto more lines where it must.
  HGDIOBJ oldFont = SelectObject(dc, control.font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, textColourOf(control, COLOR_BTNTEXT));
  RECT text = rect;
  InflateRect(&text, -scaled(4), -scaled(2));
  RECT measured = text;
  DrawTextW(dc, control.text.c_str(), -1, &measured,
            DT_CENTER | DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
  const int shift = ((text.bottom - text.top) - (measured.bottom - measured.top)) / 2;
  text.top += std::max(0, shift);
  if (pressed) OffsetRect(&text, 1, 1);
  DrawTextW(dc, control.text.c_str(), -1, &text, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc, oldFont);
  if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) {
    RECT focus = rect;
    InflateRect(&focus, -scaled(3), -scaled(3));
    DrawFocusRect(dc, &focus);
  }
}

namespace {

void paintPanel(const Control& control, HWND hwnd, HDC dc) {
  if (control.definition->kind == ControlKind::GroupBox) {
    paintGroupBox(control, hwnd, dc);
  } else {
    paintPicture(control, hwnd, dc);
  }
  if (const Window* window = windowOf(hwnd)) paintLabels(*window, hwnd, dc);
}

LRESULT handlePanelMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* control = reinterpret_cast<Control*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // painted whole in WM_PAINT
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(hwnd, &paint);
      if (control) paintPanel(*control, hwnd, dc);
      EndPaint(hwnd, &paint);
      return 0;
    }
    case WM_PRINTCLIENT:
      if (control) paintPanel(*control, hwnd, reinterpret_cast<HDC>(wParam));
      return 0;
    // What the controls inside tell their parent goes to the window, which handles it.
    case WM_COMMAND:
    case WM_DRAWITEM:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      return SendMessageW(GetAncestor(hwnd, GA_ROOT), message, wParam, lParam);
    case WM_NCHITTEST:
      return HTCLIENT;
    // A picture box that offers its picture: its menu, and dragging the picture out.
    case WM_CONTEXTMENU:
      if (control && !control->source.empty()) {
        if (Window* window = windowOf(hwnd)) showPictureMenu(*window, *control, lParam);
        return 0;
      }
      break;
    case WM_LBUTTONDOWN:
      if (control && !control->source.empty()) {
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(hwnd, &at);
        dragPictureFrom(*control, at);
        return 0;
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

LRESULT CALLBACK panelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return guarded([=] { return handlePanelMessage(hwnd, message, wParam, lParam); });
}

void releaseWebViews(Window& window) {
  for (const auto& control : window.controls) {
    if (!control->browser) continue;
    control->browser.reset();
    control->hwnd = nullptr;
  }
}

void flattenOnto(picture::Image& picture, Rgb background) {
  // StretchDIBits ignores alpha: what shows through is mixed in beforehand.
  if (!picture.hasAlpha) return;
  picture.hasAlpha = false;
  for (picture::Pixel& pixel : picture.pixels) {
    const std::uint32_t alpha = pixel >> 24;
    if (alpha == 0xFF) continue;
    const auto mixChannel = [alpha](std::uint32_t value, std::uint32_t under) {
      return (value * alpha + under * (255 - alpha) + 127) / 255;
    };
    pixel = 0xFF000000u | mixChannel((pixel >> 16) & 0xFF, background.red) << 16 |
            mixChannel((pixel >> 8) & 0xFF, background.green) << 8 |
            mixChannel(pixel & 0xFF, background.blue);
  }
}

}  // namespace win32

// ---- Controls of the interface -------------------------------------------------

namespace {

win32::Control& controlAt(const Window* window, int control, ControlKind kind) {
  win32::Control& found = *window->controls.at(static_cast<std::size_t>(control));
  // A handler reaching a control of another kind is a bug in the program.
  if (found.definition->kind != kind || !found.hwnd) {
    FatalAppExitW(0, L"control of the wrong kind");
  }
  return found;
}

}  // namespace

qr::Text editText(const Window* window, int control) {
  return win32::fromWide(win32::windowText(controlAt(window, control, ControlKind::EditBox).hwnd));
}

void setEditText(Window* window, int control, const char* text) {
  SetWindowTextW(controlAt(window, control, ControlKind::EditBox).hwnd,
                 win32::toWide(text).c_str());
}

int comboSelection(const Window* window, int control) {
  return controlAt(window, control, ControlKind::ComboBox).selection;
}

void comboAppend(Window* window, int control, const char* itemText) {
  // Appending touches neither the selection nor the edit field.
  SendMessageW(controlAt(window, control, ControlKind::ComboBox).hwnd, CB_ADDSTRING, 0,
               reinterpret_cast<LPARAM>(win32::toWide(itemText).c_str()));
}

void setPicture(Window* window, int control, const qr::ByteSet& imageFile) {
  win32::Control& box = controlAt(window, control, ControlKind::PicBox);
  box.picture = {};  // the old picture goes first
  box.origin = {};
  box.grid.reset();
  const std::span bytes(imageFile.data(), imageFile.size());
  box.picture = picture::decodePicture(bytes, win32::readWithSystem);
  if (!box.source.empty() && !box.picture.isNull()) {
    box.origin = rules::PictureOrigin(bytes);
    // Read once here rather than at each copy or save, from the picture as it came: Qt's
    // reads it unflattened too.
    box.grid = picture::findModuleGrid(box.picture);
  }
  win32::flattenOnto(box.picture,
                     box.definition->settings->background.value_or(Rgb{255, 255, 255}));
  InvalidateRect(box.hwnd, nullptr, FALSE);
}

void setAccessibleText(Window* window, int control, const char* name, const char*) {
  // The window text of a backend's own window is what accessibility names it by.
  win32::Control& found = *window->controls.at(static_cast<std::size_t>(control));
  if (name && found.hwnd) SetWindowTextW(found.hwnd, win32::toWide(name).c_str());
}

}  // namespace toolkit
