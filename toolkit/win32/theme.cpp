// SPDX-License-Identifier: MIT
// Themed drawing on Windows, drawn by the backend: no visual style offers the three colour
// schemes (Wine's only style is its own), so the system's style is switched off on the native
// controls and the backend draws their frames, fills and glyphs itself while a scheme is on.
#include <windows.h>

#include <commctrl.h>
#include <uxtheme.h>

#include <algorithm>

#include "toolkit/scheme.h"
#include "toolkit/win32/backend.h"

namespace toolkit {
namespace win32 {
namespace {

ColourScheme current = ColourScheme::Off;
Scheme scheme{};

COLORREF colourOf(Rgb rgb) {
  return RGB(rgb.red, rgb.green, rgb.blue);
}

constexpr UINT_PTR kSubclassId = 1;

COLORREF mix(COLORREF from, COLORREF to, int step, int steps) {
  const auto channel = [&](int shift) {
    const int a = (from >> shift) & 0xFF;
    const int b = (to >> shift) & 0xFF;
    return static_cast<COLORREF>(a + (b - a) * step / std::max(steps, 1)) << shift;
  };
  return channel(0) | channel(8) | channel(16);
}

// An edit box's border: the frame colour outside, the field's white inside it.
void paintEditBorder(HWND hwnd, const Scheme& scheme) {
  HDC dc = GetWindowDC(hwnd);
  RECT window;
  GetWindowRect(hwnd, &window);
  RECT rect{0, 0, window.right - window.left, window.bottom - window.top};
  RECT client;
  GetClientRect(hwnd, &client);
  MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
  const int border = client.left - window.left;
  HBRUSH frame = CreateSolidBrush(scheme.frame);
  FrameRect(dc, &rect, frame);
  DeleteObject(frame);
  for (int ring = 1; ring < border; ++ring) {
    InflateRect(&rect, -1, -1);
    FrameRect(dc, &rect, GetSysColorBrush(COLOR_WINDOW));
  }
  ReleaseDC(hwnd, dc);
}

void paintCombo(HWND hwnd, const Scheme& scheme) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd, &paint);
  RECT client;
  GetClientRect(hwnd, &client);
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  GetComboBoxInfo(hwnd, &info);
  FillRect(dc, &client, GetSysColorBrush(IsWindowEnabled(hwnd) ? COLOR_WINDOW : COLOR_BTNFACE));
  drawFrame(dc, client, scheme.frame, 0);
  RECT button = info.rcButton;
  if (button.right > button.left) {
    const bool pressed = info.stateButton & STATE_SYSTEM_PRESSED;
    fillGradient(dc, button, pressed ? scheme.pressedTop : scheme.fillTop,
                 pressed ? scheme.pressedBottom : scheme.fillBottom);
    drawFrame(dc, button, scheme.frame, 2);
    drawDropArrow(dc, button, scheme.glyph);
  }
  EndPaint(hwnd, &paint);
}

LRESULT CALLBACK themedProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                            DWORD_PTR kind);

LRESULT handleThemedMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR kind) {
  const Scheme* scheme = currentScheme();
  switch (message) {
    case WM_NCPAINT:
      if (scheme && (static_cast<ControlKind>(kind) == ControlKind::EditBox ||
                     static_cast<ControlKind>(kind) == ControlKind::ComboBox)) {
        // Scroll bars or none, the default draws them; the border is the scheme's.
        const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
        if (GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE ||
            GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_BORDER)
          paintEditBorder(hwnd, *scheme);
        return result;
      }
      break;
    case WM_PAINT:
      if (scheme && static_cast<ControlKind>(kind) == ControlKind::ComboBox) {
        paintCombo(hwnd, *scheme);
        return 0;
      }
      break;
    case WM_LBUTTONDBLCLK:
      // A quick second click is a click too: an owner-drawn button would only report a double
      // click, which nothing handles, and the press would be lost.
      if (static_cast<ControlKind>(kind) == ControlKind::Button)
        return DefSubclassProc(hwnd, WM_LBUTTONDOWN, wParam, lParam);
      break;
    case WM_MOUSEMOVE:
      if (static_cast<ControlKind>(kind) == ControlKind::Button) {
        if (Control* control = controlOf(hwnd); control && !control->hot) {
          control->hot = true;
          TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd, 0};
          TrackMouseEvent(&track);
          InvalidateRect(hwnd, nullptr, FALSE);
        }
      }
      break;
    case WM_MOUSELEAVE:
      if (Control* control = controlOf(hwnd); control && control->hot) {
        control->hot = false;
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(hwnd, themedProc, kSubclassId);
      break;
    default:
      break;
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK themedProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                            DWORD_PTR kind) {
  return guarded([=] { return handleThemedMessage(hwnd, message, wParam, lParam, kind); });
}

// The dropped list of a combo box: its border in the scheme's frame colour.
LRESULT CALLBACK listProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                          DWORD_PTR) {
  if (message == WM_NCPAINT) {
    const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
    if (const Scheme* scheme = currentScheme()) {
      HDC dc = GetWindowDC(hwnd);
      RECT window;
      GetWindowRect(hwnd, &window);
      RECT rect{0, 0, window.right - window.left, window.bottom - window.top};
      HBRUSH frame = CreateSolidBrush(scheme->frame);
      FrameRect(dc, &rect, frame);
      DeleteObject(frame);
      ReleaseDC(hwnd, dc);
    }
    return result;
  }
  if (message == WM_NCDESTROY) RemoveWindowSubclass(hwnd, listProc, kSubclassId);
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

void redrawAll() {
  for (Window* window : liveWindows())
    RedrawWindow(window->hwnd, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

}  // namespace

const Scheme* currentScheme() {
  return current == ColourScheme::Off ? nullptr : &scheme;
}

void fillGradient(HDC dc, const RECT& rect, COLORREF top, COLORREF bottom) {
  const int rows = rect.bottom - rect.top;
  for (int row = 0; row < rows; ++row) {
    HBRUSH brush = CreateSolidBrush(mix(top, bottom, row, rows - 1));
    const RECT line{rect.left, rect.top + row, rect.right, rect.top + row + 1};
    FillRect(dc, &line, brush);
    DeleteObject(brush);
  }
}

void drawFrame(HDC dc, const RECT& rect, COLORREF colour, int radius) {
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  if (radius > 0) {
    RoundRect(dc, rect.left, rect.top, rect.right, rect.bottom, 2 * radius, 2 * radius);
  } else {
    Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
  }
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}

void drawDropArrow(HDC dc, const RECT& rect, COLORREF colour) {
  const int centreX = (rect.left + rect.right) / 2;
  const int centreY = (rect.top + rect.bottom) / 2;
  const int half = scaled(4);
  const POINT triangle[] = {{centreX - half, centreY - half / 2},
                            {centreX + half + 1, centreY - half / 2},
                            {centreX, centreY + half / 2 + 1}};
  HBRUSH brush = CreateSolidBrush(colour);
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  Polygon(dc, triangle, 3);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(pen);
  DeleteObject(brush);
}

void themeNativeControl(HWND hwnd, ControlKind kind) {
  // A blank name is what turns the system's own style off (an empty one fails under Wine).
  SetWindowTheme(hwnd, L" ", L" ");
  SetWindowSubclass(hwnd, themedProc, kSubclassId, static_cast<DWORD_PTR>(kind));
  if (kind == ControlKind::ComboBox) {
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    if (GetComboBoxInfo(hwnd, &info)) {
      if (info.hwndList) {
        SetWindowTheme(info.hwndList, L" ", L" ");
        SetWindowSubclass(info.hwndList, listProc, kSubclassId, 0);
      }
      if (info.hwndItem) SetWindowTheme(info.hwndItem, L" ", L" ");
    }
  }
}

}  // namespace win32

void setThemedDrawing(int scheme) {
  const auto wanted =
      scheme >= 1 && scheme <= 3 ? static_cast<ColourScheme>(scheme) : ColourScheme::Off;
  if (wanted == win32::current) return;
  win32::current = wanted;
  const SchemeColours colours = coloursOf(wanted);
  win32::scheme = {win32::colourOf(colours.frame),        win32::colourOf(colours.glyph),
                   win32::colourOf(colours.fillTop),      win32::colourOf(colours.fillBottom),
                   win32::colourOf(colours.hotFrame),     win32::colourOf(colours.pressedTop),
                   win32::colourOf(colours.pressedBottom)};
  win32::redrawAll();
}

}  // namespace toolkit
