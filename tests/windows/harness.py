# SPDX-License-Identifier: MIT
"""Runs the Windows edition under Wine in a virtual display and drives it as a user would.

One session (an Xvfb, a Wine prefix with its wineserver kept alive) serves a whole test run:
CTest starts it as a fixture (session.py), and a test run outside CTest starts its own.
Windows and controls are found and read from inside Wine by win_probe.exe; clicks go through
xdotool, text and keys through the probe (SendInput), since xdotool loses Chinese in Wine.
"""
import contextlib
import importlib.util
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, "..", ".."))
# Last: the Linux tests have modules of the same names as these.
sys.path.append(os.path.join(SOURCE, "tests", "e2e"))


def _linux_harness():
    """The Linux edition's harness: the display, pictures and QR readers are the same."""
    spec = importlib.util.spec_from_file_location(
        "linux_harness", os.path.join(SOURCE, "tests", "e2e", "harness.py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


_linux = _linux_harness()
Display, Image, plain_bmp, stop_group = _linux.Display, _linux.Image, _linux.plain_bmp, \
    _linux.stop_group
decode, decode_zbar, rendered = _linux.decode, _linux.decode_zbar, _linux.rendered

MAIN_TITLE = "二维码生成器 v1.0"
ABOUT_TITLE = "关于软件和作者"
ERROR_TITLE = "错误"
SCREEN = (1280, 1024)
MAIN_SIZE = (789, 551)
ABOUT_SIZE = (467, 320)
ENTRY_POINTS = ("QRSetMessage", "QRSetBackColor", "QRSetBarColor", "QRConfigure",
                "QRAppearance", "QRSetSize", "QRSaveAsBMP")
# The picture box in MainWindow's client area.
PICTURE_BOX = (0, 0, 500, 496)

WINE = "/usr/lib/wine/wine64"
WAIT = 20.0  # seconds; generous, since the two cores are shared with builds
POLL = 0.05


class Paths:
    """Built files under test, filled in by run.py."""
    program = None
    encoder = None  # the real library; None when it is not built
    fake = None
    without = {}  # entry point name -> stand-in lacking it
    probe = None
    prefix = None  # the Wine prefix of the test run
    state = None  # the session's state file, when CTest runs one


def wait_for(condition, what, timeout=WAIT):
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TimeoutError(f"gave up waiting for {what}")
        time.sleep(POLL)


def windows_path(path):
    """The path a Windows program under Wine sees for a Linux path (drive Z: is /)."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def wine_env(display, prefix):
    # A crash ends the program instead of waiting in Wine's debugger.
    env = dict(os.environ, DISPLAY=display, WINEPREFIX=prefix, WINEDEBUG="-all",
               WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d", LANG="zh_CN.UTF-8",
               LC_ALL="zh_CN.UTF-8")
    for name in ("XAUTHORITY", "WAYLAND_DISPLAY", "LD_LIBRARY_PATH", "LANGUAGE"):
        env.pop(name, None)
    return env


def make_prefix(prefix):
    subprocess.run([os.path.join(SOURCE, "scripts", "wine-prefix.sh"), prefix], check=True,
                   timeout=300, stdin=subprocess.DEVNULL)


def prefix_processes(prefix):
    """Linux pids of every process running in this Wine prefix, wineserver included."""
    wanted = b"WINEPREFIX=" + os.path.abspath(prefix).encode()
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == os.getpid():
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as file:
                if wanted in file.read().split(b"\0"):
                    found.append(int(entry))
        except OSError:
            continue
    return found


def end_prefix(prefix, env):
    """Ends every process of the prefix: wineserver -k, then SIGKILL for what stays."""
    subprocess.run(["wineserver", "-k"], env=env, timeout=WAIT, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 5
    while prefix_processes(prefix) and time.monotonic() < deadline:
        time.sleep(0.1)
    for pid in prefix_processes(prefix):
        with contextlib.suppress(ProcessLookupError):
            os.kill(pid, signal.SIGKILL)


class Session:
    """An Xvfb and a Wine prefix whose wineserver stays up between programs. Started here
    (own=True) or taken over from the state file of CTest's fixture."""

    def __init__(self, prefix=None, state=None):
        self.prefix = os.path.abspath(prefix) if prefix else None
        self.state = state
        self.display = None
        self._own_display = None

    def __enter__(self):
        if self.state:
            with open(self.state, encoding="utf-8") as file:
                saved = json.load(file)
            self.display, self.prefix = saved["display"], saved["prefix"]
            return self
        self._own_display = Display(SCREEN).__enter__()
        self.display = self._own_display.name
        try:
            self.start_wine()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def start_wine(self):
        make_prefix(self.prefix)
        env = self.env()
        # The server of the session before may still be there: a Wine process that outlived
        # it starts a new one, which stays a few seconds. A second persistent server would
        # be refused.
        end_prefix(self.prefix, env)
        subprocess.run(["wineserver", "-p"], env=env, check=True, timeout=WAIT)
        # Wine's own services and desktop process start now, outside any program's
        # process group, and with this display.
        subprocess.run([WINE, "cmd", "/c", "exit", "0"], env=env, timeout=60,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)

    def __exit__(self, *exc):
        if self._own_display:
            end_prefix(self.prefix, self.env())
            self._own_display.__exit__(None, None, None)
            self._own_display = None

    def env(self):
        return wine_env(self.display, self.prefix)

    def xdotool(self, *args):
        result = subprocess.run(["xdotool", *map(str, args)], env=self.env(),
                                capture_output=True, text=True, timeout=WAIT)
        if result.returncode != 0:
            raise RuntimeError(f"xdotool {' '.join(map(str, args))}: {result.stderr.strip()}")
        return result.stdout

    def click(self, x, y):
        """A left click at screen x, y."""
        self.xdotool("mousemove", x, y, "click", "1")

    def x_window(self, title):
        """The X window of the visible window titled exactly title, and its geometry."""
        out = self.xdotool("search", "--onlyvisible", "--name", f"^{title}$").split()
        if len(out) != 1:
            return None
        values = dict(line.split("=", 1) for line in self.xdotool(
            "getwindowgeometry", "--shell", out[0]).split())
        return int(out[0]), tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    def screenshot(self, path):
        subprocess.run(["/usr/bin/import", "-window", "root", f"ppm:{path}"], env=self.env(),
                       check=True, timeout=WAIT, capture_output=True)
        return Image.read_ppm(path)


class Probe:
    """win_probe.exe in the session: one command a line, one JSON answer a line."""

    def __init__(self, session):
        self.session = session
        self.process = None

    def __enter__(self):
        self.process = subprocess.Popen([WINE, Paths.probe], env=self.session.env(),
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, start_new_session=True)
        return self

    def __exit__(self, *exc):
        if self.process:
            with contextlib.suppress(OSError):
                self.process.stdin.write(b"quit\n")
                self.process.stdin.close()
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                stop_group(self.process)
            self.process.stdout.close()
            self.process = None

    def ask(self, *words):
        self.process.stdin.write((" ".join(map(str, words)) + "\n").encode("utf-8"))
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        if not line:
            raise RuntimeError("the probe ended")
        answer = json.loads(line)
        if isinstance(answer, dict) and "error" in answer:
            raise RuntimeError(f"probe {words[0]}: {answer['error']}")
        return answer

    def windows(self, title=None):
        """Visible top-level windows, those titled title if given."""
        return [w for w in self.ask("windows")
                if w["visible"] and (title is None or w["title"] == title)]

    def window(self, title, timeout=WAIT):
        return wait_for(lambda: (self.windows(title) or [None])[0], f"a window {title!r}",
                        timeout)

    def children(self, window):
        return self.ask("children", window["handle"])

    def text(self, control):
        return self.ask("text", control["handle"])

    def selection(self, control):
        return self.ask("selection", control["handle"])

    def type(self, text):
        """Types text into the focused control of the foreground window; \\n is Enter."""
        if not self.ask("type", text.replace("\\", "\\\\").replace("\n", "\\n")):
            raise RuntimeError("SendInput refused the text")

    def keys(self, *names):
        if not self.ask("keys", *names):
            raise RuntimeError(f"SendInput refused {names}")

    def foreground(self, window):
        self.ask("foreground", window["handle"])
        wait_for(lambda: self.ask("active")["foreground"] == window["handle"],
                 f"{window['title']!r} in the foreground")


class Program:
    """qrgen.exe copied with the given library (None: none) into a fresh program folder whose
    name has Chinese characters and a space, started under Wine from another directory.

    files: name -> bytes, put beside the program before it starts; env: more of its
    environment."""

    FOLDER = "二维码 工具"

    def __init__(self, session, probe, library, files=None, env=None):
        self.session = session
        self.probe = probe
        self.library = library
        self.files = files or {}
        self.env = env or {}
        self._temp = None
        self.process = None
        self.main = None

    def __enter__(self):
        self._temp = tempfile.TemporaryDirectory(prefix="qrgen-windows-e2e-")
        root = self._temp.name
        self.directory = os.path.join(root, self.FOLDER)
        self.elsewhere = os.path.join(root, "elsewhere")
        os.mkdir(self.directory)
        os.mkdir(self.elsewhere)
        shutil.copy2(Paths.program, os.path.join(self.directory, "qrgen.exe"))
        if self.library:
            shutil.copy2(self.library, os.path.join(self.directory, "QRCodeWin32.dll"))
        for name, content in self.files.items():
            with open(os.path.join(self.directory, name), "wb") as file:
                file.write(content)
        self.log = os.path.join(root, "calls.log")
        env = dict(self.session.env(), QRGEN_FAKE_LOG=windows_path(self.log), **self.env)
        self.started = time.monotonic()
        self.process = subprocess.Popen([WINE, os.path.join(self.directory, "qrgen.exe")],
                                        cwd=self.elsewhere, env=env, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        start_new_session=True)
        return self

    def __exit__(self, *exc):
        if self.process:
            if self.process.poll() is None:
                stop_group(self.process)
            # The next program must not find this one's windows.
            with contextlib.suppress(TimeoutError):
                wait_for(lambda: not self.probe.windows(MAIN_TITLE), "the windows to go", 5)
            self.process = None
        if self._temp:
            self._temp.cleanup()
            self._temp = None

    # ---- windows and controls ----------------------------------------------

    def main_window(self):
        self.main = self.probe.window(MAIN_TITLE)
        return self.main

    def controls(self, window=None):
        """The controls of a window by kind: edit boxes, combo boxes (top to bottom) and
        buttons by caption."""
        children = self.probe.children(window or self.main)
        combos = {c["handle"] for c in children if c["class"].lower() == "combobox"}
        edits = [c for c in children if c["class"].lower() == "edit" and c["parent"] not in combos]
        return {
            "edits": sorted(edits, key=lambda c: (c["rect"][1], c["rect"][0])),
            "combos": sorted((c for c in children if c["handle"] in combos),
                             key=lambda c: c["rect"][1]),
            "buttons": {c["text"]: c for c in children if c["class"].lower() == "button"},
            "all": children,
        }

    def text_box(self):
        return self.controls()["edits"][0]

    def button(self, caption):
        return self.controls()["buttons"][caption]

    def click(self, control, at=None):
        """Clicks a control in its middle, or at (x, y) inside it."""
        left, top, width, height = control["rect"]
        x, y = at if at else (width // 2, height // 2)
        self.session.click(left + x, top + y)

    def client_origin(self):
        """Screen position of MainWindow's client area, from the picture box's corner: the
        text box lies at (520, 25) in it."""
        left, top = self.text_box()["rect"][:2]
        return left - 520, top - 25

    # ---- what a user does --------------------------------------------------

    def type_into_text_box(self, text):
        """Clicks into the text box and types; returns the box's text once it has taken
        everything typed."""
        box = self.text_box()
        self.probe.foreground(self.main)
        self.click(box)
        wait_for(lambda: self.probe.ask("active")["focus"] == box["handle"],
                 "the text box to have the focus")
        self.probe.type(text)
        self.handled_typing(box)
        return self.probe.text(box)

    def handled_typing(self, box):
        """Returns once the program has handled every key typed into box so far. Input
        reaches a thread in order: a Tab after the text moves the focus only once the text
        is in, and Shift+Tab brings it back."""
        def focus():
            return self.probe.ask("active")["focus"]
        self.probe.keys("Tab")
        wait_for(lambda: focus() != box["handle"], "the keys typed to be handled")
        self.probe.keys("shift+Tab")
        wait_for(lambda: focus() == box["handle"], "the focus back in the text box")

    def pick(self, combo, position):
        """Opens a list by its arrow and picks the item at position from the keyboard."""
        self.probe.foreground(self.main)
        width, height = combo["rect"][2:]
        self.click(combo, (width - 8, min(height, 20) // 2))
        # The open list is a window of its own.
        wait_for(lambda: any(w["class"].lower() == "combolbox" for w in self.probe.windows()),
                 "the list to drop down")
        # The open list marks the item matching the field's text, if any; the arrows move
        # from there.
        marked = self.probe.selection(combo)
        steps = position - marked if marked >= 0 else position + 1
        self.probe.keys(*(["Down"] * steps if steps > 0 else ["Up"] * -steps), "Return")
        wait_for(lambda: self.probe.selection(combo) == position, f"item {position} picked")

    def generate(self):
        self.click(self.button("生成"))

    def press_escape(self, window):
        self.probe.foreground(window)
        self.probe.keys("Escape")

    # ---- what the program leaves -------------------------------------------

    @property
    def picture(self):
        return os.path.join(self.directory, "a.bmp")

    def wait_picture(self):
        def written():
            try:
                size = os.stat(self.picture).st_size
            except FileNotFoundError:
                return False
            return size > 0 and (self.library != Paths.fake or size == 54 + 500 * 500 * 3)
        wait_for(written, "a.bmp to be written")
        return self.picture

    def call_log(self):
        """The calls the stand-in library saw, one line each: the entry point and its
        arguments, texts as the hex of their bytes."""
        if not os.path.exists(self.log):
            return []
        with open(self.log, encoding="utf-8", errors="replace") as file:
            return [line.strip() for line in file if line.strip()]

    def calls(self):
        """The entry points the stand-in library saw, in order."""
        return [line.split()[0] for line in self.call_log()]

    def wait_exit(self, timeout=WAIT):
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise TimeoutError(f"the program did not end in {timeout} s") from None

    def listing(self):
        return sorted(os.listdir(self.directory))
