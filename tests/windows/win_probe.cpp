// SPDX-License-Identifier: MIT
// The end-to-end tests' hands and eyes inside Wine: reads windows and controls
// of another process and types into it, the way only a Windows program can
// (xdotool loses Chinese characters on their way into Wine).
//
// Reads commands, one a line, from standard input and answers each with one
// line of JSON (ASCII only) on standard output, so that one process serves a
// whole test. Window handles are decimal.
//   windows                  top-level windows: handle, process, class, title, rect, flags
//   children H               every descendant of H: handle, parent, class, id, text, rect, flags
//   text H                   WM_GETTEXT of H
//   selection H              CB_GETCURSEL of H
//   owner H                  GetWindow(H, GW_OWNER)
//   active                   the foreground window and the focus of its thread
//   foreground H             brings H to the foreground
//   type TEXT                the rest of the line, as Unicode key events (\n: Enter)
//   keys NAME...             key presses: Return Escape Tab shift+Tab End Home Down Up Space
//   metafile SIDE PATH       plays the clipboard's enhanced metafile into SIDE × SIDE pixels
//                            on red and writes them to PATH (the rest of the line) as a BMP
//                            file; answers its frame (0.01 mm) and its records
//   quit
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "tests/support/played_metafile.h"

namespace {

std::string json(const std::wstring& text) {
  std::string out = "\"";
  char escape[8];
  for (const wchar_t unit : text) {
    if (unit == L'"' || unit == L'\\') {
      out += '\\';
      out += static_cast<char>(unit);
    } else if (unit >= 0x20 && unit < 0x7F) {
      out += static_cast<char>(unit);
    } else {
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(unit));
      out += escape;
    }
  }
  return out + "\"";
}

std::string number(long long value) {
  return std::to_string(value);
}

std::string handle(HWND window) {
  return number(static_cast<long long>(reinterpret_cast<INT_PTR>(window)));
}

HWND toHandle(const std::wstring& text) {
  return reinterpret_cast<HWND>(static_cast<INT_PTR>(std::wcstoll(text.c_str(), nullptr, 10)));
}

std::wstring windowText(HWND window) {
  // Across processes only WM_GETTEXT reaches the control's own text.
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length))
    return L"";
  std::vector<wchar_t> buffer(length + 1);
  DWORD_PTR copied = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()),
                      SMTO_ABORTIFHUNG, 5000, &copied);
  return std::wstring(buffer.data(), copied);
}

std::wstring className(HWND window) {
  wchar_t name[256] = L"";
  GetClassNameW(window, name, 256);
  return name;
}

std::string rect(HWND window) {
  RECT area{};
  GetWindowRect(window, &area);
  char text[64];
  std::snprintf(text, sizeof text, "[%ld,%ld,%ld,%ld]", area.left, area.top, area.right - area.left,
                area.bottom - area.top);
  return text;
}

std::string flags(HWND window) {
  return "\"visible\":" + std::string(IsWindowVisible(window) ? "true" : "false") +
         ",\"enabled\":" + (IsWindowEnabled(window) ? "true" : "false") +
         ",\"style\":" + number(static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE))) +
         ",\"exstyle\":" + number(static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)));
}

std::string listed;

BOOL CALLBACK listTopLevel(HWND window, LPARAM) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (!listed.empty()) listed += ",";
  listed += "{\"handle\":" + handle(window) + ",\"process\":" + number(process) +
            ",\"class\":" + json(className(window)) + ",\"title\":" + json(windowText(window)) +
            ",\"rect\":" + rect(window) + "," + flags(window) + "}";
  return TRUE;
}

BOOL CALLBACK listChild(HWND window, LPARAM) {
  if (!listed.empty()) listed += ",";
  listed += "{\"handle\":" + handle(window) + ",\"parent\":" + handle(GetParent(window)) +
            ",\"class\":" + json(className(window)) + ",\"id\":" + number(GetDlgCtrlID(window)) +
            ",\"text\":" + json(windowText(window)) + ",\"rect\":" + rect(window) + "," +
            flags(window) + "}";
  return TRUE;
}

INPUT keyEvent(WORD key, WORD unit, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.wScan = unit;
  input.ki.dwFlags = (unit ? KEYEVENTF_UNICODE : 0) | (up ? KEYEVENTF_KEYUP : 0);
  return input;
}

bool send(std::vector<INPUT>& inputs) {
  return inputs.empty() ||
         SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) == inputs.size();
}

bool typeText(const std::wstring& text) {
  std::vector<INPUT> inputs;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\\' && i + 1 < text.size() && text[i + 1] == L'n') {
      inputs.push_back(keyEvent(VK_RETURN, 0, false));
      inputs.push_back(keyEvent(VK_RETURN, 0, true));
      ++i;
      continue;
    }
    const WORD unit = text[i] == L'\\' && i + 1 < text.size() && text[i + 1] == L'\\'
                          ? (++i, L'\\')
                          : static_cast<WORD>(text[i]);
    inputs.push_back(keyEvent(0, unit, false));
    inputs.push_back(keyEvent(0, unit, true));
  }
  return send(inputs);
}

WORD virtualKey(const std::wstring& name) {
  static const struct {
    const wchar_t* name;
    WORD key;
  } kKeys[] = {{L"Return", VK_RETURN}, {L"Escape", VK_ESCAPE}, {L"Tab", VK_TAB},
               {L"End", VK_END},       {L"Home", VK_HOME},     {L"Down", VK_DOWN},
               {L"Up", VK_UP},         {L"Space", VK_SPACE},   {L"F4", VK_F4},
               {L"BackSpace", VK_BACK}};
  for (const auto& entry : kKeys)
    if (name == entry.name) return entry.key;
  return 0;
}

bool pressKeys(const std::vector<std::wstring>& names) {
  std::vector<INPUT> inputs;
  for (const std::wstring& name : names) {
    std::vector<WORD> held;
    std::wstring rest = name;
    for (const auto& [prefix, modifier] :
         {std::pair{L"shift+", VK_SHIFT}, std::pair{L"ctrl+", VK_CONTROL},
          std::pair{L"alt+", VK_MENU}}) {
      if (rest.rfind(prefix, 0) == 0) {
        held.push_back(static_cast<WORD>(modifier));
        rest = rest.substr(std::wcslen(prefix));
      }
    }
    WORD key = virtualKey(rest);
    if (!key && rest.size() == 1) key = static_cast<WORD>(towupper(rest[0]));
    if (!key) return false;
    for (const WORD modifier : held) inputs.push_back(keyEvent(modifier, 0, false));
    inputs.push_back(keyEvent(key, 0, false));
    inputs.push_back(keyEvent(key, 0, true));
    for (auto it = held.rbegin(); it != held.rend(); ++it) inputs.push_back(keyEvent(*it, 0, true));
  }
  return send(inputs);
}

void put32(std::string& out, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>(value >> (8 * i));
}

// The metafile played where a document would draw it, read back as a 24-bit BMP file.
std::string playMetafile(int side, const std::wstring& path) {
  if (side <= 0 || !OpenClipboard(nullptr)) return "{\"error\":\"no clipboard\"}";
  HENHMETAFILE held = static_cast<HENHMETAFILE>(GetClipboardData(CF_ENHMETAFILE));
  HENHMETAFILE metafile = held ? CopyEnhMetaFileW(held, nullptr) : nullptr;
  CloseClipboard();
  if (!metafile) return "{\"error\":\"no metafile\"}";
  ENHMETAHEADER header{};
  GetEnhMetaFileHeader(metafile, sizeof header, &header);

  // Rows from the bottom, as a BMP file has them.
  const played_metafile::Played played =
      played_metafile::playOnRed(metafile, side, 24, /*rowsFromTop=*/false);
  DeleteEnhMetaFile(metafile);
  if (!played.played) return "{\"error\":\"not played\"}";
  std::string file(54, '\0');
  file[0] = 'B';
  file[1] = 'M';
  put32(file, 2, static_cast<std::uint32_t>(54 + played.bits.size()));
  put32(file, 10, 54);
  std::memcpy(file.data() + 14, &played.header, sizeof played.header);
  file.append(reinterpret_cast<const char*>(played.bits.data()), played.bits.size());

  HANDLE out = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  const bool saved =
      out != INVALID_HANDLE_VALUE &&
      WriteFile(out, file.data(), static_cast<DWORD>(file.size()), &written, nullptr) &&
      written == file.size();
  if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
  if (!saved) return "{\"error\":\"not written\"}";
  const RECTL& frame = header.rclFrame;
  return "{\"frame\":[" + number(frame.left) + "," + number(frame.top) + "," + number(frame.right) +
         "," + number(frame.bottom) + "],\"records\":" + number(header.nRecords) + "}";
}

std::vector<std::wstring> words(const std::wstring& line) {
  std::vector<std::wstring> out;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t end = line.find(L' ', at);
    if (end != at) out.push_back(line.substr(at, end - at));
    if (end == std::wstring::npos) break;
    at = end + 1;
  }
  return out;
}

std::string answer(const std::wstring& line) {
  const std::vector<std::wstring> parts = words(line);
  if (parts.empty()) return "{\"error\":\"empty command\"}";
  const std::wstring& command = parts[0];
  const HWND window = parts.size() > 1 ? toHandle(parts[1]) : nullptr;
  if (command == L"windows") {
    listed.clear();
    EnumWindows(listTopLevel, 0);
    return "[" + listed + "]";
  }
  if (command == L"children") {
    listed.clear();
    EnumChildWindows(window, listChild, 0);
    return "[" + listed + "]";
  }
  if (command == L"text") return json(windowText(window));
  if (command == L"selection") {
    DWORD_PTR position = 0;
    if (!SendMessageTimeoutW(window, CB_GETCURSEL, 0, 0, SMTO_ABORTIFHUNG, 5000, &position))
      return "{\"error\":\"no answer\"}";
    return number(static_cast<int>(position));
  }
  if (command == L"owner") return handle(GetWindow(window, GW_OWNER));
  if (command == L"active") {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(0, &info);
    return "{\"foreground\":" + handle(GetForegroundWindow()) +
           ",\"focus\":" + handle(info.hwndFocus) + ",\"active\":" + handle(info.hwndActive) + "}";
  }
  if (command == L"foreground") return SetForegroundWindow(window) ? "true" : "false";
  if (command == L"type") {
    const std::size_t start = line.find(L' ');
    return typeText(start == std::wstring::npos ? L"" : line.substr(start + 1)) ? "true" : "false";
  }
  if (command == L"metafile" && parts.size() > 2) {
    // The path may hold spaces: all after the side.
    const std::size_t start = (command + L" " + parts[1] + L" ").size();
    return playMetafile(static_cast<int>(std::wcstol(parts[1].c_str(), nullptr, 10)),
                        line.substr(std::min(start, line.size())));
  }
  if (command == L"keys") {
    return pressKeys(std::vector<std::wstring>(parts.begin() + 1, parts.end())) ? "true" : "false";
  }
  return "{\"error\":\"unknown command\"}";
}

}  // namespace

int main() {
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  std::string pending;
  char chunk[4096];
  DWORD got = 0;
  while (ReadFile(in, chunk, sizeof chunk, &got, nullptr) && got > 0) {
    pending.append(chunk, got);
    std::size_t end;
    while ((end = pending.find('\n')) != std::string::npos) {
      std::string raw = pending.substr(0, end);
      pending.erase(0, end + 1);
      if (!raw.empty() && raw.back() == '\r') raw.pop_back();
      // Commands come as UTF-8, whatever the code page.
      std::wstring line(raw.size(), L'\0');
      line.resize(MultiByteToWideChar(CP_UTF8, 0, raw.data(), static_cast<int>(raw.size()),
                                      line.data(), static_cast<int>(line.size())));
      if (line == L"quit") return 0;
      const std::string reply = answer(line) + "\n";
      DWORD written = 0;
      WriteFile(out, reply.data(), static_cast<DWORD>(reply.size()), &written, nullptr);
    }
  }
  return 0;
}
