// SPDX-License-Identifier: MIT
// The Windows backend's system services: whole files, the program's path, the current
// directory, the user's data folder and run-time libraries. Paths are code-page bytes, as the
// program holds them.
#include <windows.h>
// After windows.h, which these need.
#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/system.h"
#include "toolkit/win32/system/text.h"

namespace {

using toolkit::win32::fromWide;
using toolkit::win32::toWide;

// A folder of its own under the temporary folder, with a Chinese name and a space.
class Folder : public testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
    folder_ = std::wstring(temp) + L"二维码 测试" + std::to_wstring(GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryW(folder_.c_str(), nullptr) ||
                GetLastError() == ERROR_ALREADY_EXISTS);
  }
  void TearDown() override {
    for (const std::wstring& file : files_) DeleteFileW(file.c_str());
    RemoveDirectoryW(folder_.c_str());
  }
  // Writes `bytes` to `name` in the folder; returns the path in code-page bytes.
  std::string write(const std::wstring& name, std::string_view bytes) {
    const std::wstring path = folder_ + L"\\" + name;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    files_.push_back(path);
    return std::string(fromWide(path).view());
  }
  std::string folderBytes() const { return std::string(fromWide(folder_).view()); }

  std::wstring folder_;
  std::vector<std::wstring> files_;
};

TEST_F(Folder, ReadsWholeFilesAndGivesNothingForTheRest) {
  const std::string whole = write(L"a.bmp", "BM picture bytes");
  const std::string empty = write(L"empty.bmp", "");
  struct Case {
    const char* name;
    std::string path;
    std::string_view content;
  };
  const Case cases[] = {
      {"whole file", whole, "BM picture bytes"},
      {"empty file", empty, ""},
      {"missing file", folderBytes() + "\\missing.bmp", ""},
      {"a folder", folderBytes(), ""},
      {"no path", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const qr::ByteSet bytes = toolkit::readWholeFile(toolkit::Path::of(c.path));
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
              c.content);
  }
}

TEST_F(Folder, FileOpenForWritingReadsAsNothingAndReadersMayShare) {
  const std::string path = write(L"a.bmp", "BM");
  const std::wstring wide = toWide(path);
  {
    // A writer that lets nobody in.
    HANDLE writer = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(toolkit::readWholeFile(toolkit::Path::of(path)).empty());
    CloseHandle(writer);
  }
  {
    // Another reader does not keep the program out.
    HANDLE reader = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    EXPECT_EQ(toolkit::readWholeFile(toolkit::Path::of(path)).size(), 2u);
    CloseHandle(reader);
  }
}

TEST_F(Folder, CurrentDirectoryFollowsCodePagePaths) {
  wchar_t before[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, before);
  ASSERT_TRUE(toolkit::setCurrentDirectory(toolkit::Path::of(folderBytes())));
  wchar_t now[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, now);
  EXPECT_EQ(std::wstring(now), folder_);
  // A drive alone is its root, as for a program at the root of a drive.
  ASSERT_TRUE(
      toolkit::setCurrentDirectory(toolkit::Path::of(fromWide(folder_.substr(0, 2)).view())));
  GetCurrentDirectoryW(MAX_PATH, now);
  EXPECT_EQ(std::wstring(now), folder_.substr(0, 2) + L"\\");
  EXPECT_FALSE(toolkit::setCurrentDirectory(toolkit::Path::of(folderBytes() + "\\missing")));
  SetCurrentDirectoryW(before);
}

TEST(ProgramPath, IsTheFullPathOfTheRunningProgram) {
  const std::string path(toolkit::programPath().view());
  const std::string_view name = "win32_unit_test.exe";
  ASSERT_GT(path.size(), name.size());
  EXPECT_EQ(path.substr(path.size() - name.size()), name);
  EXPECT_EQ(path[1], ':');
}

TEST(Library, LoadsFindsAndReleases) {
  toolkit::LibraryHandle kernel = toolkit::loadLibrary(toolkit::Path::of("kernel32.dll"));
  ASSERT_NE(kernel, nullptr);
  EXPECT_NE(toolkit::findEntryPoint(kernel, "GetTickCount"), nullptr);
  EXPECT_EQ(toolkit::findEntryPoint(kernel, "QRSetMessage"), nullptr);
  toolkit::freeLibrary(kernel);

  wchar_t system[MAX_PATH];
  GetSystemDirectoryW(system, MAX_PATH);
  const toolkit::Path full =
      toolkit::joinPath(toolkit::Path::of(fromWide(system).view()), "kernel32.dll");
  toolkit::LibraryHandle byPath = toolkit::loadLibrary(full);
  EXPECT_NE(byPath, nullptr);
  toolkit::freeLibrary(byPath);

  EXPECT_EQ(toolkit::loadLibrary(toolkit::Path::of("C:\\no such folder\\QRCodeWin32.dll")),
            nullptr);
  EXPECT_EQ(toolkit::loadLibrary(toolkit::Path()), nullptr);
  EXPECT_EQ(toolkit::findEntryPoint(nullptr, "QRSetMessage"), nullptr);
  toolkit::freeLibrary(nullptr);
}

// A library named by its bare file name is looked for beside the program and in the system
// folder, never in the current directory or on PATH, where anyone may have left one.
TEST_F(Folder, BareLibraryNamesAreNotLookedForWhereOthersMayLeaveThem) {
  wchar_t self[MAX_PATH];
  const std::wstring program(self, GetModuleFileNameW(nullptr, self, MAX_PATH));
  const std::wstring programFolder = program.substr(0, program.find_last_of(L'\\'));
  const std::wstring built = programFolder + L"\\planted\\planted_library.dll";
  const std::wstring planted = folder_ + L"\\planted_here.dll";
  ASSERT_TRUE(CopyFileW(built.c_str(), planted.c_str(), FALSE));
  files_.push_back(planted);

  wchar_t before[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, before);
  std::vector<wchar_t> path(32768);
  path.resize(GetEnvironmentVariableW(L"PATH", path.data(), static_cast<DWORD>(path.size())));
  const std::wstring oldPath(path.begin(), path.end());
  ASSERT_TRUE(SetCurrentDirectoryW(folder_.c_str()));
  SetEnvironmentVariableW(L"PATH", (folder_ + L";" + oldPath).c_str());
  toolkit::LibraryHandle bare = toolkit::loadLibrary(toolkit::Path::of("planted_here.dll"));
  SetEnvironmentVariableW(L"PATH", oldPath.c_str());
  SetCurrentDirectoryW(before);
  EXPECT_EQ(bare, nullptr) << "loaded from the current directory or PATH";
  toolkit::freeLibrary(bare);

  // By its full path it loads, and a bare name finds what lies beside the program.
  toolkit::LibraryHandle full = toolkit::loadLibrary(toolkit::Path::of(fromWide(planted).view()));
  EXPECT_NE(full, nullptr);
  toolkit::freeLibrary(full);
  const std::wstring beside = programFolder + L"\\planted_beside.dll";
  ASSERT_TRUE(CopyFileW(built.c_str(), beside.c_str(), FALSE));
  files_.push_back(beside);
  toolkit::LibraryHandle found = toolkit::loadLibrary(toolkit::Path::of("planted_beside.dll"));
  EXPECT_NE(found, nullptr);
  EXPECT_NE(toolkit::findEntryPoint(found, "plantedLibrary"), nullptr);
  toolkit::freeLibrary(found);
}

}  // namespace

TEST(UserDataFolder, IsMadeUnderLocalAppDataAndRefusesNamesThatArePaths) {
  // The folder the system names, not %LOCALAPPDATA%, which any process may have changed.
  wchar_t saved[MAX_PATH] = L"";
  const bool had = GetEnvironmentVariableW(L"LOCALAPPDATA", saved, MAX_PATH) > 0;
  SetEnvironmentVariableW(L"LOCALAPPDATA", L"C:\\elsewhere");
  wchar_t* known = nullptr;
  ASSERT_EQ(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &known), S_OK);
  const std::wstring expected = std::wstring(known) + L"\\二维码 测试数据";
  CoTaskMemFree(known);
  RemoveDirectoryW(expected.c_str());

  const toolkit::Path folder = toolkit::userDataFolder(fromWide(L"二维码 测试数据").view());
  EXPECT_EQ(toWide(folder.view()), expected);
  const DWORD attributes = GetFileAttributesW(expected.c_str());
  EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_EQ(toWide(toolkit::userDataFolder(fromWide(L"二维码 测试数据").view()).view()), expected)
      << "an existing folder is taken as it is";
  RemoveDirectoryW(expected.c_str());
  SetEnvironmentVariableW(L"LOCALAPPDATA", had ? saved : nullptr);

  for (const char* name : {"", ".", "..", "a\\b", "a/b", "C:x"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(toolkit::userDataFolder(name).empty());
  }
}
