# SPDX-License-Identifier: MIT
"""The Linux edition's Debian package: its control fields and dependencies as apt resolves
them, its files under /usr, its desktop entry, what lintian says, and the program run from
it as a user who may not write its folder. With QRGEN_TEST_SYSTEM_INSTALL=1 (as root) it is
also installed into the system, used and purged.

  deb_test.py --deb FILE --version X.Y.Z --desktop-id ID --icon-sizes "16;24;…"
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "tests", "e2e"))
sys.path.insert(1, os.path.join(SOURCE, "tests", "desktop"))

import desktop_entry  # noqa: E402
import harness  # noqa: E402  (the Linux end-to-end tests' harness)

PROGRAM_FOLDER = "usr/libexec/qrgen"


class Package:
    """Filled in from the command line."""
    deb = None
    version = None
    desktop_id = None
    icon_sizes = ()


def expected_files():
    identity = Package.desktop_id
    return ({f"{PROGRAM_FOLDER}/{name}" for name in ("qrgen", "QRCodeWin32.dll",
                                                      "qrgen-webview.so")}
            | {"usr/bin/qrgen", f"usr/share/applications/{identity}.desktop",
               f"usr/share/metainfo/{identity}.metainfo.xml", "usr/share/man/man1/qrgen.1.gz",
               "usr/share/doc/qrgen/copyright", "usr/share/doc/qrgen/changelog.gz"}
            | {f"usr/share/icons/hicolor/{size}x{size}/apps/{identity}.png"
               for size in Package.icon_sizes})


def deb_query(*args):
    return subprocess.run(["dpkg-deb", *args[:1], Package.deb, *args[1:]], capture_output=True,
                          text=True, check=True, timeout=60).stdout


def field(name):
    return deb_query("-f", name).strip()


def section_names(path):
    result = subprocess.run(["readelf", "-S", "-W", path], capture_output=True, text=True,
                            check=True, timeout=60)
    return set(re.findall(r"\]\s+(\.\S+)", result.stdout))


class PackageTest(unittest.TestCase):

    def test_control_fields_and_dependencies_that_apt_resolves(self):
        fields = {name: field(name)
                  for name in ("Package", "Version", "Architecture", "Maintainer", "Depends")}
        architecture = subprocess.run(["dpkg", "--print-architecture"], capture_output=True,
                                      text=True, check=True).stdout.strip()
        self.assertEqual(fields["Package"], "qrgen")
        self.assertEqual(fields["Version"], Package.version)
        self.assertEqual(fields["Architecture"], architecture)
        self.assertRegex(fields["Maintainer"], r"^\S.* <[^@ ]+@[^@ ]+>$")
        self.assertEqual(os.path.basename(Package.deb),
                         f"qrgen_{Package.version}_{architecture}.deb")

        names = {re.match(r"[a-z0-9.+-]+", item.strip()).group()
                 for item in fields["Depends"].split(",")}
        # The Qt the program and its web view link, and the web engine's helper process,
        # which Debian's web engine library does not bring along.
        for needed in ("libqt6widgets6", "libqt6dbus6", "libqt6webenginewidgets6",
                       "libqt6webenginecore6-bin", "libc6"):
            self.assertIn(needed, names)
        # apt resolves them, by name, against this machine's Debian.
        result = subprocess.run(["apt-get", "install", "--simulate", "-q", Package.deb],
                                capture_output=True, text=True, timeout=120)
        if "Unable to locate" in result.stderr or "no installation candidate" in result.stderr:
            self.skipTest("this machine's package lists are not there: " + result.stderr)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_files_lie_under_usr_owned_by_root(self):
        listing = deb_query("-c").splitlines()
        files, modes = set(), {}
        for line in listing:
            mode, owner, _, _, _, path = line.split(None, 5)
            path = path.split(" -> ")[0].removeprefix("./").rstrip("/")
            self.assertEqual(owner, "root/root", path)
            self.assertTrue(path == "" or path == "usr" or path.startswith("usr/"), path)
            if mode[0] != "d":
                files.add(path)
                modes[path] = mode
        self.assertEqual(files, expected_files())
        self.assertEqual(modes[f"{PROGRAM_FOLDER}/qrgen"], "-rwxr-xr-x")
        self.assertEqual(modes["usr/bin/qrgen"][0], "l")
        for path, mode in modes.items():
            if mode[0] == "-" and not path.endswith("/qrgen"):
                self.assertEqual(mode, "-rw-r--r--", path)

    def test_lintian_finds_no_error_no_warning_and_no_hardening_missing(self):
        result = subprocess.run(["lintian", "--tag-display-limit", "0", "--display-info",
                                 "--display-experimental", "--pedantic", Package.deb],
                                capture_output=True, text=True, timeout=300)
        tags = [line for line in result.stdout.splitlines() if re.match(r"^[A-Z]: ", line)]
        print("\nlintian:\n" + "\n".join(tags), file=sys.stderr)
        self.assertEqual([t for t in tags if t.startswith(("E:", "W:"))], [])
        # Built as Debian builds its own: checked buffer functions, relocations read-only.
        self.assertEqual([t for t in tags if ": hardening-" in t], [])


class ExtractedTest(unittest.TestCase):
    """The package unpacked into a scratch root (dpkg -x), owned by root as installed."""

    @classmethod
    def setUpClass(cls):
        root = tempfile.TemporaryDirectory(prefix="qrgen-deb-root-")
        cls.addClassCleanup(root.cleanup)
        cls.root = root.name
        os.chmod(cls.root, 0o755)
        subprocess.run(["dpkg", "-x", Package.deb, cls.root], check=True, timeout=60)

    def test_desktop_entry_names_the_program_and_icon_under_usr(self):
        entry_path = os.path.join(self.root, "usr/share/applications",
                                  f"{Package.desktop_id}.desktop")
        entry = desktop_entry.read(entry_path)
        program = f"/{PROGRAM_FOLDER}/qrgen"
        self.assertEqual(desktop_entry.exec_arguments(entry["Exec"]), [program])
        self.assertEqual(entry["TryExec"], program)
        self.assertTrue(entry["Icon"].startswith("/usr/share/icons/hicolor/"), entry["Icon"])
        self.assertTrue(os.path.isfile(self.root + entry["Icon"]), entry["Icon"])
        self.assertEqual(entry["Name[zh_CN]"], "二维码生成器")
        result = subprocess.run(["desktop-file-validate", entry_path], capture_output=True,
                                text=True, timeout=60)
        self.assertEqual((result.returncode, result.stdout + result.stderr), (0, ""))
        self.assertEqual(os.path.realpath(os.path.join(self.root, "usr/bin/qrgen")),
                         os.path.realpath(self.root + program))

    def test_binaries_are_stripped(self):
        for name in ("qrgen", "QRCodeWin32.dll", "qrgen-webview.so"):
            with self.subTest(name):
                sections = section_names(os.path.join(self.root, PROGRAM_FOLDER, name))
                self.assertIn(".text", sections)
                self.assertFalse({s for s in sections if s.startswith(".debug")} |
                                 (sections & {".symtab"}), sections)

    def test_program_run_by_a_user_who_may_not_write_its_folder_saves_for_that_user(self):
        folder = os.path.join(self.root, PROGRAM_FOLDER)
        if os.geteuid() == 0:
            user = harness.unprivileged_user()
        else:
            user = None
            os.chmod(folder, 0o555)
            self.addCleanup(os.chmod, folder, 0o755)
        run_installed(self, folder, user, "从软件包运行")


def run_installed(test, folder, user, text):
    """Runs the program installed in `folder` as `user`, who may not write there: the symbol
    goes into that user's data folder, nothing beside the program."""
    data = harness.data_home(test, user)
    picture = os.path.join(data, "qrgen", "a.bmp")
    before = sorted(os.listdir(folder))
    with harness.Display() as display, \
            harness.Program(display, None, installed=folder, user=user,
                            env={"XDG_DATA_HOME": data}) as program:
        program.main_window()
        program.type_into_text_box(text)
        program.generate()
        harness.wait_for(lambda: os.path.exists(picture), "a.bmp in the user's data folder")
        test.assertEqual(harness.decode(picture), [text.encode("utf-8")])
        test.assertEqual(sorted(os.listdir(folder)), before)
        display.focus(program.window)
        display.key("Escape")
        test.assertEqual(program.wait_exit(), 0)


@unittest.skipUnless(os.environ.get("QRGEN_TEST_SYSTEM_INSTALL") == "1" and os.geteuid() == 0,
                     "installs into the system only when asked (QRGEN_TEST_SYSTEM_INSTALL=1, "
                     "as root)")
class SystemInstallTest(unittest.TestCase):

    def test_apt_installs_a_working_program_and_purge_takes_it_all_away(self):
        # Without the recommended packages, so that purging leaves the machine as it was.
        subprocess.run(["apt-get", "install", "-y", "-q", "--no-install-recommends",
                        Package.deb], check=True,
                       capture_output=True, timeout=600,
                       env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))
        self.addCleanup(subprocess.run, ["apt-get", "purge", "-y", "-q", "qrgen"],
                        capture_output=True, timeout=300)
        listed = subprocess.run(["dpkg", "-L", "qrgen"], capture_output=True, text=True,
                                check=True).stdout.split()
        self.assertTrue(expected_files() <= {p.lstrip("/") for p in listed})
        run_installed(self, f"/{PROGRAM_FOLDER}", harness.unprivileged_user(), "系统安装")

        subprocess.run(["apt-get", "purge", "-y", "-q", "qrgen"], check=True,
                       capture_output=True, timeout=300)
        for path in expected_files():
            self.assertFalse(os.path.lexists("/" + path), path)
        self.assertFalse(os.path.exists(f"/{PROGRAM_FOLDER}"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--deb", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--desktop-id", required=True)
    parser.add_argument("--icon-sizes", required=True)
    args, rest = parser.parse_known_args()
    Package.deb, Package.version = os.path.abspath(args.deb), args.version
    Package.desktop_id = args.desktop_id
    Package.icon_sizes = tuple(int(size) for size in args.icon_sizes.split(";"))
    unittest.main(argv=[sys.argv[0], "-v", *rest])


if __name__ == "__main__":
    main()
