# SPDX-License-Identifier: MIT
"""The Windows edition under Wine in Xvfb, beside the Linux edition in the same display and run.

Figures (median of the runs, with min .. max):
  mapped   exec until the server maps MainWindow (the first MapNotify of a window of the
           program's process with the main title, read from X events, not by polling); beside
           it the same for a bare Win32 program with one window, an edit box and a button (the
           floor of this Wine), run alternately with the program, and the ratio of the medians
  press    the click on "生成" (XTest, its release reaching the server) until the picture box
           area shows the new picture and stays still for 150 ms; a fresh program each run, so
           the press also loads the library
  memory   resident memory (VmRSS) once the picture is on screen:
             Windows: the program's own process (the Wine loader that runs qrgen.exe), and
                      apart from it Wine's own processes of the prefix (wineserver, services,
                      explorer, ...), which every Wine program of the prefix shares
             Linux:   the program's process and every process it started (its web engine)

  windows_bench.py --program qrgen.exe --encoder QRCodeWin32.dll --probe win_probe.exe
                   --bare bench_bare_window.exe --prefix DIR
                   [--linux-program qrgen --linux-encoder QRCodeWin32.dll] [--runs 10]

The wine server runs throughout (as in a user's session), so neither program pays its start.
"""
import argparse
import importlib.util
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(SOURCE, "tests", "e2e"))

import harness as linux  # noqa: E402
import startup_bench  # noqa: E402
import xlib  # noqa: E402


def load(name, path):
    spec = importlib.util.spec_from_file_location(name, path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


wine = load("windows_harness", os.path.join(SOURCE, "tests", "windows", "harness.py"))

SETTLED = startup_bench.SETTLED


def ms(seconds):
    return seconds * 1000.0


def rss_kib(pid):
    try:
        with open(f"/proc/{pid}/status", encoding="ascii") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def descendants(pid):
    """pid and every process below it."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat", encoding="ascii", errors="replace") as file:
                    parent = int(file.read().rsplit(")", 1)[1].split()[1])
            except (OSError, IndexError, ValueError):
                continue
            children.setdefault(parent, []).append(int(entry))
    found, todo = [], [pid]
    while todo:
        current = todo.pop()
        found.append(current)
        todo += children.get(current, [])
    return found


def first_map(watch, pid, title, started, timeout=wine.WAIT):
    """Seconds from started to the first map of a window of pid titled title, and the window."""
    deadline = time.monotonic() + timeout
    seen = 0
    while True:
        watch.pump(0.02)
        while seen < len(watch.history):
            when, kind, window = watch.history[seen]
            seen += 1
            if kind == xlib.MapNotify and watch.pid(window) == pid and watch.name(window) == title:
                return when - started, window
        if time.monotonic() > deadline:
            raise TimeoutError("MainWindow was not mapped")


def press(watch, area_box, button):
    """Seconds from a click on button (root x, y) until the picture box area settles on a
    new picture; None when nothing changes."""
    area = startup_bench.Area(watch, *area_box)
    blank = area.wait(area.white, "the picture box painted empty")
    try:
        return area.time_change(blank, *button)
    except TimeoutError:
        return None


class Figures:
    def __init__(self):
        self.values = {}

    def add(self, key, value):
        if value is not None:
            self.values.setdefault(key, []).append(value)

    def time(self, key):
        values = [ms(v) for v in self.values.get(key, [])]
        if not values:
            return "-"
        return f"{statistics.median(values):7.1f} ({min(values):6.1f} .. {max(values):6.1f})"

    def memory(self, key):
        values = [v / 1024 for v in self.values.get(key, [])]
        return f"{statistics.median(values):7.1f} MiB" if values else "-"


def run_windows(session, probe, directory, figures, measure_press=True):
    watch = xlib.Connection(session.display)
    try:
        watch.watch()
        program = wine.Program(session, probe, os.path.join(directory, "QRCodeWin32.dll"))
        program.FOLDER = "二维码 基准"
        started = time.monotonic()
        with program:
            mapped, _ = first_map(watch, program.process.pid, wine.MAIN_TITLE, started)
            program.main_window()
            left, top = program.client_origin()
            button = program.button("生成")["rect"]
            shown = press(watch, (left + 2, top, 496, 496),
                          (button[0] + button[2] // 2, button[1] + button[3] // 2)) \
                if measure_press else None
            others = [p for p in wine.prefix_processes(session.prefix)
                      if p not in descendants(program.process.pid)]
            figures.add("mapped", mapped)
            figures.add("press", shown)
            figures.add("memory", sum(rss_kib(p) for p in descendants(program.process.pid)))
            figures.add("wine", sum(rss_kib(p) for p in others))
            return shown is not None
    finally:
        watch.close()


BARE_TITLE = "bare window"


def run_bare(session, probe, program_path, figures):
    """exec of the bare program until its window is mapped."""
    watch = xlib.Connection(session.display)
    try:
        watch.watch()
        started = time.monotonic()
        process = subprocess.Popen([wine.WINE, program_path], env=session.env(),
                                   cwd=os.path.dirname(program_path), stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   start_new_session=True)
        try:
            mapped, _ = first_map(watch, process.pid, BARE_TITLE, started)
            figures.add("mapped", mapped)
        finally:
            wine.stop_group(process)
            wine.wait_for(lambda: not probe.windows(BARE_TITLE), "the bare window to go")
    finally:
        watch.close()


def run_linux(display, program_path, root, figures):
    watch = xlib.Connection(display.name)
    try:
        watch.watch()
        env = dict(display.env(), HOME=root, XDG_RUNTIME_DIR=root, XDG_CONFIG_HOME=root)
        env.pop("LD_LIBRARY_PATH", None)
        env.pop("QT_QPA_PLATFORM", None)
        started = time.monotonic()
        process = startup_bench.start([program_path], env, root)
        try:
            mapped, _ = first_map(watch, process.pid, linux.MAIN_TITLE, started)
            # The program replaces its first window once its web view starts.
            _, _, window = startup_bench.maps_until_settled(
                watch, process.pid, lambda name: name == linux.MAIN_TITLE, started)
            left, top, _, _ = watch.geometry(window)
            shown = press(watch, (left + 2, top, 496, 496),
                          (left + linux.GENERATE[0], top + linux.GENERATE[1]))
            figures.add("mapped", mapped)
            figures.add("press", shown)
            figures.add("memory", sum(rss_kib(p) for p in descendants(process.pid)))
        finally:
            linux.stop_group(process)
    finally:
        watch.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--encoder", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--bare", required=True)
    parser.add_argument("--prefix", required=True)
    parser.add_argument("--linux-program", default=os.path.join(SOURCE, "build", "bin", "qrgen"))
    parser.add_argument("--linux-encoder",
                        default=os.path.join(SOURCE, "build", "bin", "QRCodeWin32.dll"))
    parser.add_argument("--runs", type=int, default=10)
    args = parser.parse_args()
    wine.Paths.program = os.path.abspath(args.program)
    wine.Paths.probe = os.path.abspath(args.probe)
    have_linux = os.path.exists(args.linux_program) and os.path.exists(args.linux_encoder)

    windows, bare, linux_figures = Figures(), Figures(), Figures()
    presses_show = True
    with tempfile.TemporaryDirectory(prefix="qrgen-bench-windows-") as root, \
            wine.Session(prefix=args.prefix) as session, wine.Probe(session) as probe:
        shutil.copy2(args.encoder, os.path.join(root, "QRCodeWin32.dll"))
        display = linux.Display()
        display.name = session.display
        linux_dir = os.path.join(root, "linux")
        os.mkdir(linux_dir)
        if have_linux:
            linux.Paths.program = args.linux_program
            linux.copy_program(linux_dir)
            shutil.copy2(args.linux_encoder, os.path.join(linux_dir, "QRCodeWin32.dll"))
        linux_program = os.path.join(linux_dir, "qrgen")

        bare_program = os.path.join(root, "bare", "bare_window.exe")
        os.mkdir(os.path.dirname(bare_program))
        shutil.copy2(args.bare, bare_program)

        # One uncounted run of each first: all then start from a warm file cache.
        presses_show = run_windows(session, probe, root, Figures())
        run_bare(session, probe, bare_program, Figures())
        if have_linux:
            run_linux(display, linux_program, root, Figures())
        for _ in range(args.runs):
            run_bare(session, probe, bare_program, bare)
            run_windows(session, probe, root, windows, presses_show)
            if have_linux:
                run_linux(display, linux_program, root, linux_figures)

    linux_name = "Linux (Qt)" if have_linux else "Linux (not built)"
    print(f"\nUnder Wine in Xvfb {wine.SCREEN[0]}x{wine.SCREEN[1]}, {args.runs} runs each;"
          " ms: median (min .. max)")
    print(f"{'':38}{'Windows (Wine)':>30}{linux_name:>30}")
    rows = [("exec -> MainWindow mapped", "mapped"),
            ("press on 生成 -> picture on screen", "press")]
    for label, key in rows:
        print(f"{label:38}{windows.time(key):>30}{linux_figures.time(key):>30}")
    print(f"{'bare Win32 window -> mapped':38}{bare.time('mapped'):>30}")
    if windows.values.get("mapped") and bare.values.get("mapped"):
        ratio = statistics.median(windows.values["mapped"]) / statistics.median(bare.values["mapped"])
        print(f"{'  qrgen.exe / bare, medians':38}{ratio:>30.2f}")
    print(f"{'resident: the program':38}{windows.memory('memory'):>30}"
          f"{linux_figures.memory('memory'):>30}")
    print(f"{'  + Wine processes of the prefix':38}{windows.memory('wine'):>30}{'':>30}")
    if not presses_show:
        print("The Windows edition did not show the picture: no press figure.")


if __name__ == "__main__":
    main()
