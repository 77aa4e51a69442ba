# SPDX-License-Identifier: MIT
"""The Windows edition's release files as they leave the build, no Wine needed: the zip's
names and content read by two extractors, the texts a user opens in Notepad, stripped
binaries, and the version resources and icon Explorer shows.

  windows_files_test.py --dist DIR --version X.Y.Z --licence LICENSE --program qrgen.exe
"""
import argparse
import os
import struct
import subprocess
import sys
import tempfile
import unittest
import zipfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import pe_version  # noqa: E402


class Release:
    """Filled in from the command line."""
    dist = None
    version = None
    licence = None
    program = None  # the build's qrgen.exe, before stripping

    @classmethod
    def package(cls):
        return f"qrgen-{cls.version}-win64"

    @classmethod
    def zip(cls):
        return os.path.join(cls.dist, cls.package() + ".zip")

    @classmethod
    def setup(cls):
        return os.path.join(cls.dist, cls.package() + "-setup.exe")


FILES = ("qrgen.exe", "QRCodeWin32.dll", "README.txt", "LICENSE.txt")
BYTE_ORDER_MARK = b"\xef\xbb\xbf"
UTF8_NAMES = 0x800  # the general-purpose flag that marks a zip entry's name as UTF-8
VFT_APP, VFT_DLL = 1, 2


def section_names(path):
    """The section names of a PE file, and whether it has a COFF symbol table."""
    binary = pe_version.Binary(open(path, "rb").read())
    pe, = struct.unpack_from("<I", binary.data, 0x3C)
    symbols, = struct.unpack_from("<I", binary.data, pe + 12)
    return [name.decode("ascii", "replace") for name, *_ in binary.sections], symbols != 0


class ZipTest(unittest.TestCase):

    def setUp(self):
        scratch = tempfile.TemporaryDirectory(prefix="qrgen-release-zip-")
        self.addCleanup(scratch.cleanup)
        self.scratch = scratch.name

    def test_one_folder_of_ascii_names_read_alike_by_both_extractors(self):
        top = Release.package()
        with zipfile.ZipFile(Release.zip()) as archive:
            entries = archive.infolist()
            names = sorted(entry.filename for entry in entries if not entry.is_dir())
            self.assertEqual(names, sorted(f"{top}/{name}" for name in FILES))
            for entry in entries:
                self.assertTrue(entry.filename.isascii(), entry.filename)
                self.assertTrue(entry.filename == top + "/" or entry.filename.startswith(top + "/"))
                # ASCII names need no flag; a flag set on them would only be a promise.
                self.assertFalse(entry.flag_bits & UTF8_NAMES, entry.filename)
            contents = {entry.filename: archive.read(entry) for entry in entries
                        if not entry.is_dir()}

        listed = subprocess.run(["unzip", "-Z1", Release.zip()], capture_output=True,
                                check=True, timeout=60).stdout.decode("ascii").split()
        self.assertEqual(sorted(n for n in listed if not n.endswith("/")), names)
        subprocess.run(["unzip", "-q", Release.zip(), "-d", self.scratch], check=True,
                       timeout=60)
        self.assertEqual(os.listdir(self.scratch), [top])
        for name, content in contents.items():
            with open(os.path.join(self.scratch, name), "rb") as file:
                self.assertEqual(file.read(), content, name)

    def test_texts_open_right_in_notepad(self):
        with zipfile.ZipFile(Release.zip()) as archive:
            texts = {name: archive.read(f"{Release.package()}/{name}")
                     for name in ("README.txt", "LICENSE.txt")}
        for name, raw in texts.items():
            with self.subTest(name):
                self.assertTrue(raw.startswith(BYTE_ORDER_MARK), "UTF-8 with a byte-order mark")
                text = raw[len(BYTE_ORDER_MARK):].decode("utf-8")
                self.assertNotIn("\ufeff", text)
                self.assertEqual(text.count("\n"), text.count("\r\n"), "CR LF line ends only")
                self.assertTrue(text.endswith("\r\n"))
        readme = texts["README.txt"].decode("utf-8-sig")
        for needed in ("二维码生成器", Release.version, "qrgen.exe", "a.bmp",
                       "%LOCALAPPDATA%\\qrgen", "LICENSE.txt"):
            self.assertIn(needed, readme)
        with open(Release.licence, encoding="utf-8") as file:
            self.assertEqual(texts["LICENSE.txt"].decode("utf-8-sig").replace("\r\n", "\n"),
                             file.read())

    def test_binaries_are_stripped_and_the_download_small(self):
        with zipfile.ZipFile(Release.zip()) as archive:
            for name in ("qrgen.exe", "QRCodeWin32.dll"):
                path = archive.extract(f"{Release.package()}/{name}", self.scratch)
                sections, symbols = section_names(path)
                self.assertFalse(symbols, f"{name} keeps its symbol table")
                self.assertFalse([s for s in sections if s.startswith(("/", ".debug"))],
                                 f"{name} keeps debug sections: {sections}")
        built, _ = section_names(Release.program)
        self.assertTrue([s for s in built if s.startswith("/")],
                        "the build's own program keeps its debug information")
        sizes = {os.path.basename(path): os.path.getsize(path)
                 for path in (Release.zip(), Release.setup())}
        print(f"\npackage sizes: {sizes}", file=sys.stderr)
        for name, size in sizes.items():
            self.assertLess(size, 1024 * 1024, name)


class VersionResourceTest(unittest.TestCase):

    def test_binaries_and_installer_carry_the_version_in_simplified_chinese(self):
        numbers = tuple(int(part) for part in Release.version.split("."))
        numbers += (0,) * (4 - len(numbers))
        scratch = tempfile.TemporaryDirectory(prefix="qrgen-release-version-")
        self.addCleanup(scratch.cleanup)
        with zipfile.ZipFile(Release.zip()) as archive:
            exe = archive.extract(f"{Release.package()}/qrgen.exe", scratch.name)
            dll = archive.extract(f"{Release.package()}/QRCodeWin32.dll", scratch.name)
        # file, its type, the name it was built as
        cases = [
            (exe, VFT_APP, "qrgen.exe"),
            (dll, VFT_DLL, "QRCodeWin32.dll"),
            (Release.setup(), VFT_APP, os.path.basename(Release.setup())),
        ]
        for path, file_type, original in cases:
            with self.subTest(original):
                version = pe_version.read(path)
                self.assertEqual(version["language"], 0x0804)
                self.assertEqual(version["file_version"], numbers)
                self.assertEqual(version["product_version"], numbers)
                self.assertEqual(version["file_type"], file_type)
                tables = [t for t in version["strings"] if t.upper().startswith("0804")]
                self.assertEqual(len(tables), 1, version["strings"])
                strings = version["strings"][tables[0]]
                self.assertEqual(strings["ProductName"], "二维码生成器")
                self.assertEqual(strings["CompanyName"], "澄穹网络科技")
                self.assertEqual(strings["FileVersion"], Release.version)
                self.assertEqual(strings["ProductVersion"], Release.version)
                self.assertEqual(strings["OriginalFilename"], original)
                self.assertIn("澄穹网络科技", strings["LegalCopyright"])
                self.assertTrue(strings["FileDescription"])
                self.assertIn(0x0804, [language for language, _ in version["translations"]])

    def test_installer_is_for_x64_and_carries_the_programs_icon(self):
        def icons(path):
            binary = pe_version.Binary(open(path, "rb").read())
            return binary, {data for _, _, data in binary.resources(pe_version.RT_ICON)}
        setup, setup_icons = icons(Release.setup())
        _, program_icons = icons(Release.program)
        self.assertEqual(setup.machine, 0x8664, "an x86-64 installer for an x86-64 program")
        self.assertTrue(program_icons)
        self.assertEqual(setup_icons, program_icons)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dist", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--licence", required=True)
    parser.add_argument("--program", required=True)
    args, rest = parser.parse_known_args()
    Release.dist, Release.version = args.dist, args.version
    Release.licence, Release.program = args.licence, args.program
    unittest.main(argv=[sys.argv[0], "-v", *rest])


if __name__ == "__main__":
    main()
