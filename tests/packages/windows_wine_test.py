# SPDX-License-Identifier: MIT
"""The Windows edition's packages in a user's hands, under Wine: the zip extracted into a
folder its user may not write and the program run from there, and the installer run silently
by a user without rights elsewhere, over an older version, then the installed program used
and uninstalled. One Wine prefix of that user serves the whole module.

  windows_wine_test.py --dist DIR --version X.Y.Z --probe win_probe.exe --makensis P
                       --installer-script installer.nsi --release-facts release.nsh
"""
import argparse
import contextlib
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
sys.path.insert(1, os.path.join(SOURCE, "tests", "windows"))

import harness  # noqa: E402  (the Windows end-to-end tests' harness)
import shell_link  # noqa: E402

UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\qrgen"
# Where the program asks for its web view's document mode, in a value named after its file.
EMULATION_KEY = (r"HKCU\Software\Microsoft\Internet Explorer\Main\FeatureControl"
                 r"\FEATURE_BROWSER_EMULATION")
SHORTCUT = "二维码生成器.lnk"
INSTALLED = ("LICENSE.txt", "QRCodeWin32.dll", "README.txt", "qrgen.exe", "uninstall.exe")


class Release:
    """Filled in from the command line."""
    dist = None
    version = None
    makensis = None
    script = None
    facts = None

    @classmethod
    def package(cls):
        return f"qrgen-{cls.version}-win64"


class UserSession(harness.Session):
    """An Xvfb and a Wine prefix of an account that file permissions hold back (nobody, when
    the tests run as root), with its home, runtime and temporary folders in `root`."""

    def __init__(self, root):
        self.root = root
        self.user = harness._linux.unprivileged_user()
        self.home = os.path.join(root, "home")
        os.mkdir(self.home, 0o700)
        if self.user:
            os.chown(self.home, *self.user)
        super().__init__(prefix=os.path.join(self.home, "prefix"))

    def env(self):
        env = super().env()
        # No Linux menu entries for the shortcuts: they would land in the real desktop's menu.
        env.update(HOME=self.home, XDG_RUNTIME_DIR=self.home, TMPDIR=self.home,
                   WINEDLLOVERRIDES=env["WINEDLLOVERRIDES"] + ";winemenubuilder.exe=d")
        return env

    def credentials(self):
        if not self.user:
            return {}
        return dict(user=self.user[0], group=self.user[1], extra_groups=[])

    def run(self, *command, timeout=harness.WAIT * 3, check=True, capture=True):
        # What stays in the background (wineserver -p) must not hold a pipe of ours.
        output = subprocess.PIPE if capture else subprocess.DEVNULL
        return subprocess.run(list(command), env=self.env(), stdin=subprocess.DEVNULL,
                              stdout=output, stderr=output, timeout=timeout, check=check,
                              **self.credentials())

    def start(self, *command):
        return subprocess.Popen(list(command), env=self.env(), stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                start_new_session=True, **self.credentials())

    def start_wine(self):
        env = dict(self.env())
        env.pop("DISPLAY")
        # The user may not be able to read the source tree (a clone in a private folder).
        script = os.path.join(self.root, "wine-prefix.sh")
        shutil.copy(os.path.join(SOURCE, "scripts", "wine-prefix.sh"), script)
        os.chmod(script, 0o755)
        subprocess.run([script, self.prefix],
                       env=env, check=True, timeout=300, stdin=subprocess.DEVNULL,
                       capture_output=True, **self.credentials())
        self.run("wineserver", "-p", capture=False)
        self.run(harness.WINE, "cmd", "/c", "exit", "0", check=False, capture=False)

    def __exit__(self, *exc):
        if self._own_display:
            with contextlib.suppress(subprocess.SubprocessError):
                self.run("wineserver", "-k", check=False)
        super().__exit__(*exc)

    # ---- the user's Windows -------------------------------------------------

    def profile(self):
        """The Linux path of the user's profile folder in the prefix."""
        users = os.path.join(self.prefix, "drive_c", "users")
        names = [n for n in os.listdir(users) if n != "Public"]
        if len(names) != 1:
            raise RuntimeError(f"not one profile in {users}: {names}")
        return os.path.join(users, names[0])

    def linux_path(self, windows):
        """The Linux path of a C: path in the prefix."""
        drive, _, rest = windows.partition(":\\")
        if drive.upper() != "C":
            raise ValueError(windows)
        return os.path.join(self.prefix, "drive_c", *rest.split("\\"))

    def registry(self, key):
        """The values of a registry key as {name: (type, text)}; None when there is none."""
        result = self.run(harness.WINE, "reg", "query", key, check=False)
        if result.returncode != 0:
            return None
        values = {}
        # Console output in the code page of the prefix's locale.
        for line in result.stdout.decode("gbk").splitlines():
            parts = line.strip().split("    ")
            if len(parts) == 3 and parts[1].startswith("REG_"):
                values[parts[0]] = (parts[1], parts[2])
        return values

    def installed_programs(self):
        """What Wine's own list of installed programs (its Apps & features) shows:
        {key: display name}."""
        result = self.run(harness.WINE, "uninstaller", "--list")
        entries = {}
        for line in result.stdout.decode("gbk").splitlines():
            key, separator, name = line.partition("|||")
            if separator:
                entries[key] = name
        return entries

    def processes(self, name):
        """The prefix's processes whose command line names the Windows program `name`."""
        found = []
        for pid in harness.prefix_processes(self.prefix):
            with contextlib.suppress(OSError):
                with open(f"/proc/{pid}/cmdline", "rb") as file:
                    if name.encode() in file.read():
                        found.append(pid)
        return found


class UserProbe(harness.Probe):
    """win_probe.exe, run as the session's user: a probe of another account sees nothing."""

    def __enter__(self):
        self.process = subprocess.Popen([harness.WINE, harness.Paths.probe],
                                        env=self.session.env(), stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                        start_new_session=True, **self.session.credentials())
        return self


class PlacedProgram(harness.Program):
    """qrgen.exe where a package put it, started as the session's user from another folder:
    the program itself (a Linux or a Windows path), or a shortcut to it, opened as the shell
    opens it."""

    def __init__(self, session, probe, exe):
        super().__init__(session, probe, library=None)
        self.exe = exe

    def __enter__(self):
        self.elsewhere = tempfile.mkdtemp(prefix="elsewhere-", dir=self.session.home)
        if self.session.user:
            os.chown(self.elsewhere, *self.session.user)
        if self.exe.lower().endswith(".lnk"):
            # start /wait ends with the program, and with its exit status.
            self.process = self.session.start(harness.WINE, "start", "/wait", self.exe)
        else:
            self.process = self.session.start(harness.WINE, self.exe)
        return self

    def __exit__(self, *exc):
        if self.process and self.process.poll() is None:
            harness.stop_group(self.process)
        with contextlib.suppress(TimeoutError):
            harness.wait_for(lambda: not self.probe.windows(harness.MAIN_TITLE),
                             "the windows to go", 5)
        shutil.rmtree(self.elsewhere, ignore_errors=True)

    def make_symbol(self, text, picture, previous=None):
        """Types the text, presses 生成 and waits for `picture` to be (re)written; returns
        what the readers see in it."""
        self.main_window()
        self.type_into_text_box(text)
        self.generate()

        def written():
            try:
                info = os.stat(picture)
            except FileNotFoundError:
                return False
            return info.st_size > 0 and (info.st_ino, info.st_mtime_ns) != previous
        harness.wait_for(written, f"{picture} to be written")
        return harness.decode(picture)

    def close(self, test):
        self.press_escape(self.main)
        test.assertEqual(self.wait_exit(), 0)


def tree(root, skip=()):
    """Every file and folder under root, relative to it, symbolic links not followed."""
    found = set()
    for folder, folders, files in os.walk(root):
        relative = os.path.relpath(folder, root)
        folders[:] = [f for f in folders if os.path.normpath(os.path.join(relative, f))
                      not in skip]
        found.update(os.path.normpath(os.path.join(relative, name)) for name in folders + files)
    return found


def identity(path):
    info = os.stat(path)
    return info.st_ino, info.st_mtime_ns, info.st_size


class PackagesUnderWine(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        root = tempfile.TemporaryDirectory(prefix="qrgen-packages-wine-")
        cls.addClassCleanup(root.cleanup)
        cls.root = root.name
        os.chmod(cls.root, 0o755)
        cls.session = UserSession(cls.root).__enter__()
        cls.addClassCleanup(cls.session.__exit__, None, None, None)
        # The user runs the probe from a folder of its own, as it runs everything.
        probe = os.path.join(cls.root, "win_probe.exe")
        shutil.copy(harness.Paths.probe, probe)
        os.chmod(probe, 0o755)
        harness.Paths.probe = probe
        cls.probe = UserProbe(cls.session).__enter__()
        cls.addClassCleanup(cls.probe.__exit__, None, None, None)
        cls.profile = cls.session.profile()
        cls.local = os.path.join(cls.profile, "AppData", "Local")
        cls.fallback = os.path.join(cls.local, "qrgen", "a.bmp")

    def readable_copy(self, path):
        """A copy of a built file where the session's user can read it."""
        copy = os.path.join(self.root, os.path.basename(path))
        shutil.copy(path, copy)
        os.chmod(copy, 0o644)
        return copy

    def test_a_zip_extracted_where_its_user_may_not_write_runs_and_saves_for_that_user(self):
        extracted = os.path.join(self.root, "extracted")
        os.mkdir(extracted)
        subprocess.run(["unzip", "-q", os.path.join(Release.dist, Release.package() + ".zip"),
                        "-d", extracted], check=True, timeout=60)
        folder = os.path.join(extracted, Release.package())
        if not self.session.user:
            os.chmod(folder, 0o555)
            self.addCleanup(os.chmod, folder, 0o755)
        before = sorted(os.listdir(folder))

        with PlacedProgram(self.session, self.probe, os.path.join(folder, "qrgen.exe")) as program:
            self.assertEqual(program.make_symbol("免安装版 zip", self.fallback),
                             ["免安装版 zip".encode("utf-8")])
            self.assertEqual(sorted(os.listdir(folder)), before, "nothing written beside it")
            program.close(self)

    def test_installer_installs_over_an_older_version_and_uninstalls_all_it_installed(self):
        profile_before = tree(self.profile, skip={"Temp"})
        home_before = set(os.listdir(self.session.home))
        fallback_before = identity(self.fallback) if os.path.exists(self.fallback) else None

        # An older version: the same files, its program told apart by bytes at its end.
        older = self.older_installer()
        self.session.run(harness.WINE, older, "/S")
        self.assertEqual(self.session.registry(UNINSTALL_KEY)["DisplayVersion"],
                         ("REG_SZ", "0.9.0"))

        setup = self.readable_copy(os.path.join(Release.dist, Release.package() + "-setup.exe"))
        self.session.run(harness.WINE, setup, "/S")
        values = self.session.registry(UNINSTALL_KEY)
        folder_windows = values["InstallLocation"][1]
        folder = self.session.linux_path(folder_windows)
        self.assertEqual(folder, os.path.join(self.local, "Programs", "qrgen"))
        self.assertEqual(sorted(os.listdir(folder)), list(INSTALLED))
        with zipfile.ZipFile(os.path.join(Release.dist, Release.package() + ".zip")) as archive:
            for name in INSTALLED[:-1]:
                with open(os.path.join(folder, name), "rb") as file:
                    self.assertEqual(file.read(), archive.read(f"{Release.package()}/{name}"),
                                     f"{name} replaced by the newer one")

        program = folder_windows + "\\qrgen.exe"
        uninstaller = f'"{folder_windows}\\uninstall.exe"'
        size_kib = sum(os.path.getsize(os.path.join(folder, n)) for n in INSTALLED) // 1024
        expected = {
            "DisplayName": ("REG_SZ", "二维码生成器"),
            "DisplayVersion": ("REG_SZ", Release.version),
            "DisplayIcon": ("REG_SZ", program),
            "Publisher": ("REG_SZ", "澄穹网络科技"),
            "InstallLocation": ("REG_SZ", folder_windows),
            "UninstallString": ("REG_SZ", uninstaller),
            "QuietUninstallString": ("REG_SZ", uninstaller + " /S"),
            "NoModify": ("REG_DWORD", "0x1"),
            "NoRepair": ("REG_DWORD", "0x1"),
        }
        for name, value in expected.items():
            self.assertEqual(values.get(name), value, name)
        self.assertEqual(self.session.installed_programs().get("qrgen"), "二维码生成器")
        self.assertEqual(values["EstimatedSize"][0], "REG_DWORD")
        self.assertLessEqual(abs(int(values["EstimatedSize"][1], 16) - size_kib), 8)

        shortcuts = [os.path.join(self.profile, "AppData", "Roaming", "Microsoft", "Windows",
                                  "Start Menu", "Programs", SHORTCUT),
                     os.path.join(self.profile, "Desktop", SHORTCUT)]
        for path in shortcuts:
            with self.subTest(shortcut=path):
                link = shell_link.read(path)
                self.assertEqual(link["target"], program)
                self.assertEqual((link["icon_location"], link["icon_index"]), (program, 0))
                self.assertEqual(link["working_dir"], folder_windows)

        # The installed program, started from the Start menu's shortcut, writes beside itself.
        picture = os.path.join(folder, "a.bmp")
        start_menu = "C:" + shortcuts[0][len(os.path.join(self.session.prefix, "drive_c")):]
        with PlacedProgram(self.session, self.probe,
                           start_menu.replace("/", "\\")) as running:
            self.assertEqual(running.make_symbol("安装版 setup", picture),
                             ["安装版 setup".encode("utf-8")])
            running.close(self)
        self.assertEqual((self.session.registry(EMULATION_KEY) or {}).get("qrgen.exe"),
                         ("REG_DWORD", "0x2af9"), "the web view's document mode, 11001")
        if fallback_before:
            self.assertEqual(identity(self.fallback), fallback_before)

        # What the user put into the program's folder is the user's: it stays, and the
        # folder with it.
        note = os.path.join(folder, "我的笔记.txt")
        with open(note, "w", encoding="utf-8") as file:
            file.write("mine")
        if self.session.user:
            os.chown(note, *self.session.user)
        self.session.run(harness.WINE, folder_windows + "\\uninstall.exe", "/S")
        # The uninstaller goes on in a copy of itself in the temporary folder.
        harness.wait_for(lambda: not os.path.exists(os.path.join(folder, "uninstall.exe"))
                         and not self.session.processes("Au_.exe"), "the uninstaller to end")
        self.assertEqual(os.listdir(folder), ["我的笔记.txt"])
        self.assertIsNone(self.session.registry(UNINSTALL_KEY))
        self.assertNotIn("qrgen.exe", self.session.registry(EMULATION_KEY) or {})
        self.assertNotIn("qrgen", self.session.installed_programs())
        for path in shortcuts:
            self.assertFalse(os.path.lexists(path), path)
        os.remove(note)
        os.rmdir(folder)
        self.assertEqual(tree(self.profile, skip={"Temp"}) - {"AppData/Local/Programs"},
                         profile_before - {"AppData/Local/Programs"})
        self.assertEqual(set(os.listdir(self.session.home)), home_before)

    def older_installer(self):
        """Version 0.9.0 of the installer, made from the zip's files by the same script."""
        stage = os.path.join(self.root, "older")
        with zipfile.ZipFile(os.path.join(Release.dist, Release.package() + ".zip")) as archive:
            archive.extractall(stage)
        files = os.path.join(stage, Release.package())
        with open(os.path.join(files, "qrgen.exe"), "ab") as program:
            program.write(b"an older build")
        output = os.path.join(self.root, "qrgen-0.9.0-win64-setup.exe")
        subprocess.run([Release.makensis, "-V1", "-INPUTCHARSET", "UTF8",
                        f"-DQRGEN_RELEASE={Release.facts}", "-DQRGEN_VERSION=0.9.0",
                        "-DQRGEN_VERSION4=0.9.0.0", f"-DQRGEN_STAGE={files}",
                        f"-DQRGEN_OUTFILE={output}",
                        "-DQRGEN_SETUP_NAME=qrgen-0.9.0-win64-setup.exe", Release.script],
                       check=True, capture_output=True, timeout=120)
        os.chmod(output, 0o644)
        return output


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dist", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--makensis", required=True)
    parser.add_argument("--installer-script", required=True)
    parser.add_argument("--release-facts", required=True)
    args, rest = parser.parse_known_args()
    Release.dist, Release.version = os.path.abspath(args.dist), args.version
    Release.makensis, Release.script = args.makensis, args.installer_script
    Release.facts = args.release_facts
    harness.Paths.probe = args.probe
    unittest.main(argv=[sys.argv[0], "-v", *rest])


if __name__ == "__main__":
    main()
