// SPDX-License-Identifier: MIT
// The library as the Windows program uses it: QRCodeWin32.dll loaded from beside this program
// with LoadLibraryW, the seven entry points looked up by name. Writes a table of pictures into
// the current directory with manifest.txt (file, whether the picture is pure, the bytes a
// reader must find, in hex) for a reader on the Linux side, and checks the failures and that
// nothing but the pictures is left behind. Exit code 0 when every check held.
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

struct EntryPoints {
  int (*setMessage)(const char*);
  int (*setBackColor)(int, int, int);
  int (*setBarColor)(int, int, int);
  int (*configure)(int, int, int);
  int (*appearance)(double, int, int);
  int (*setSize)(int, int);
  int (*saveAsBmp)(const char*);
};

int failures = 0;

void check(bool condition, const std::string& what) {
  if (condition) return;
  std::fprintf(stderr, "FAILED: %s\n", what.c_str());
  ++failures;
}

template <class Function>
Function lookUp(HMODULE library, const char* name) {
  const FARPROC address = GetProcAddress(library, name);
  check(address != nullptr, std::string("GetProcAddress ") + name);
  return reinterpret_cast<Function>(reinterpret_cast<void*>(address));
}

std::wstring wide(const std::string& utf8, UINT page = CP_UTF8) {
  std::wstring result(utf8.size() + 1, L'\0');
  const int length = MultiByteToWideChar(page, 0, utf8.data(), static_cast<int>(utf8.size()),
                                         result.data(), static_cast<int>(result.size()));
  result.resize(static_cast<std::size_t>(length > 0 ? length : 0));
  return result;
}

std::string narrow(const std::wstring& text, UINT page) {
  std::string result(text.size() * 4 + 1, '\0');
  const int length =
      WideCharToMultiByte(page, 0, text.data(), static_cast<int>(text.size()), result.data(),
                          static_cast<int>(result.size()), nullptr, nullptr);
  result.resize(static_cast<std::size_t>(length > 0 ? length : 0));
  return result;
}

// The program's code page: GB18030 where the system has it, else GBK.
UINT programCodePage() {
  return IsValidCodePage(54936) ? 54936 : 936;
}

std::string codePage(const std::string& utf8) {
  return narrow(wide(utf8), programCodePage());
}

std::string hex(const std::string& bytes) {
  std::string text;
  char digits[3];
  for (const char byte : bytes) {
    std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(byte));
    text += digits;
  }
  return text.empty() ? "-" : text;
}

std::set<std::wstring> listing(const std::wstring& folder) {
  std::set<std::wstring> names;
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") names.insert(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

struct PictureCase {
  const char* file;     // UTF-8, relative to the current directory
  std::string message;  // code page bytes as the program passes them
  std::string expected;
  int version;
  int level;
  int quietZone;
};

}  // namespace

int main() {
  wchar_t self[MAX_PATH];
  const DWORD selfLength = GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring libraryPath(self, selfLength);
  libraryPath = libraryPath.substr(0, libraryPath.find_last_of(L'\\') + 1) + L"QRCodeWin32.dll";
  const HMODULE library = LoadLibraryW(libraryPath.c_str());
  if (library == nullptr) {
    std::fprintf(stderr, "cannot load QRCodeWin32.dll (error %lu)\n", GetLastError());
    return 1;
  }
  const EntryPoints qr{
      lookUp<int (*)(const char*)>(library, "QRSetMessage"),
      lookUp<int (*)(int, int, int)>(library, "QRSetBackColor"),
      lookUp<int (*)(int, int, int)>(library, "QRSetBarColor"),
      lookUp<int (*)(int, int, int)>(library, "QRConfigure"),
      lookUp<int (*)(double, int, int)>(library, "QRAppearance"),
      lookUp<int (*)(int, int)>(library, "QRSetSize"),
      lookUp<int (*)(const char*)>(library, "QRSaveAsBMP"),
  };
  if (failures != 0) return 1;

  // Chinese folder and file names reach the file system through the code page.
  const std::string folder = "图片";
  CreateDirectoryW(wide(folder).c_str(), nullptr);
  std::string chinese120;
  for (int count = 0; count < 6; ++count) chinese120 += "二维码生成器把文字变成";  // 10 each
  const std::string invalid = codePage("中") + "\xFF" + codePage("文");

  std::vector<PictureCase> cases = {
      {"ascii.bmp", "Hello, World!", "Hello, World!", 0, -1, 5},
      {"short-chinese.bmp", codePage("你好"), "你好", 0, 0, 5},
      {"line-breaks.bmp", codePage("第一行\r\n第二行"), "第一行\r\n第二行", 0, 1, 5},
      {"chinese-120-bytes.bmp", codePage(chinese120), chinese120, 0, 3, 5},
      {"digits-version-10.bmp", "0123456789012345678901234567890",
       "0123456789012345678901234567890", 10, 2, 5},
      {"version-40.bmp", codePage("二维码 version 40"), "二维码 version 40", 40, 0, 4},
      {"图片/中文路径.bmp", codePage("路径是中文"), "路径是中文", 0, 0, 5},
      {"replaced.bmp", "first", "first", 0, 0, 5},
      {"replaced.bmp", "second", "second", 0, 0, 5},
      // A byte outside the code page stands as U+FFFD between converted characters: the
      // symbol is labelled UTF-8 and must hold nothing else.
      {"invalid-bytes.bmp", invalid, "中\xEF\xBF\xBD文", 0, 0, 5},
  };
  // A name as long as the file system allows still saves: the temporary name beside it is
  // short.
  const std::string longName = std::string(240, 'n') + ".bmp";
  cases.push_back({longName.c_str(), "long name", "long name", 0, 0, 5});
  if (programCodePage() == 54936)  // four-byte sequences exist only in GB18030
    cases.push_back({"emoji.bmp", codePage("笑😀"), "笑😀", 0, 2, 5});

  std::FILE* manifest = std::fopen("manifest.txt", "wb");
  if (manifest == nullptr) return 1;
  std::set<std::wstring> expectedFiles = {L"manifest.txt", wide(folder)};
  for (const PictureCase& row : cases) {
    qr.setMessage(row.message.c_str());
    qr.setBackColor(255, 255, 255);
    qr.setBarColor(0, 0, 0);
    qr.configure(row.version, row.level, row.quietZone);
    qr.appearance(0.2, 1, 0);
    qr.setSize(500, 500);
    const std::string path = codePage(row.file);
    std::string windowsPath = path;
    for (char& byte : windowsPath)
      if (byte == '/') byte = '\\';
    check(qr.saveAsBmp(windowsPath.c_str()) != 0, std::string("QRSaveAsBMP ") + row.file);
    if (std::string(row.file).find('/') == std::string::npos) expectedFiles.insert(wide(row.file));
    // The same file twice: only the last one counts.
    if (&row != &cases.back() && std::string(row.file) == (&row + 1)->file) continue;
    std::fprintf(manifest, "%s %d %s\n", row.file, row.version == 40 ? 1 : 0,
                 hex(row.expected).c_str());
  }
  std::fclose(manifest);

  // Failures: errno says why, GetLastError() the Win32 error behind a failed file operation,
  // and nothing is written.
  const struct {
    const char* name;
    const char* path;
    int error;
    DWORD lastError;  // 0: not a file operation's failure
  } refusals[] = {
      {"null path", nullptr, EINVAL, 0},
      {"empty path", "", EINVAL, 0},
      {"missing folder", "missing\\a.bmp", ENOENT, ERROR_PATH_NOT_FOUND},
      {"path is a folder", "图片", EISDIR, ERROR_ACCESS_DENIED},
  };
  for (const auto& refusal : refusals) {
    errno = 0;
    SetLastError(ERROR_SUCCESS);
    const std::string path = refusal.path ? codePage(refusal.path) : std::string();
    const int result = qr.saveAsBmp(refusal.path ? path.c_str() : nullptr);
    const DWORD lastError = GetLastError();
    check(result == 0 && errno == refusal.error &&
              (refusal.lastError == 0 || lastError == refusal.lastError),
          std::string(refusal.name) + ": result " + std::to_string(result) + ", errno " +
              std::to_string(errno) + ", last error " + std::to_string(lastError));
  }
  qr.configure(0, 0, 5);
  qr.setSize(0, 500);
  errno = 0;
  check(qr.saveAsBmp("unsized.bmp") == 0 && errno == EINVAL, "no valid size: EINVAL");
  qr.setSize(500, 500);
  qr.setMessage(std::string(7090, '1').c_str());
  errno = 0;
  check(qr.saveAsBmp("too-long.bmp") == 0 && errno == EMSGSIZE, "too long: EMSGSIZE");

  check(listing(L".") == expectedFiles, "only the pictures and the manifest are left");
  check(listing(wide(folder)) == std::set<std::wstring>{wide("中文路径.bmp")},
        "only the picture is left in the Chinese folder");

  FreeLibrary(library);
  if (failures == 0) std::printf("all checks held\n");
  return failures == 0 ? 0 : 1;
}
