# SPDX-License-Identifier: MIT
"""Taking the symbol out of the picture box under Wine, as a user does: its menu, the
clipboard (read from the X side, where Wine hands it on), the save dialog, the folder."""
import os
import subprocess
import tempfile
import unittest
import urllib.parse

import harness
from cases import WineCase
from harness import Paths

PICTURE_POINT = (250, 250)  # inside the symbol, in MainWindow's client area
SAVE_TITLE = "另存为"
FAILED_TITLE = "保存失败"
MENU_CLASS = "#32768"


def replaying_encoder():
    """The stand-in that hands the program symbol.bmp from beside it (built beside the others)."""
    return os.path.join(os.path.dirname(os.path.dirname(Paths.fake)), "replaying_encoder",
                        "QRCodeWin32.dll")


def symbol_bmp(text, scratch):
    """A 24-bit BMP of a QR code symbol of text (UTF-8), 5 pixels a module."""
    png = os.path.join(scratch, "symbol.png")
    bmp = os.path.join(scratch, "symbol.bmp")
    subprocess.run(["qrencode", "-s", "5", "-m", "4", "-o", png, text], check=True,
                   timeout=harness.WAIT)
    subprocess.run(["/usr/bin/convert", png, "-type", "TrueColor", f"BMP3:{bmp}"], check=True,
                   timeout=harness.WAIT)
    with open(bmp, "rb") as file:
        return file.read()


class OfferTest(WineCase):

    def clipboard(self, target):
        """The X clipboard's content as target, or None while nobody offers it."""
        result = subprocess.run(["xclip", "-selection", "clipboard", "-t", target, "-o"],
                                env=self.session.env(), capture_output=True, timeout=harness.WAIT)
        return result.stdout if result.returncode == 0 and result.stdout else None

    def menus(self):
        return [w for w in self.probe.windows() if w["class"] == MENU_CLASS]

    def open_menu(self, program):
        self.probe.foreground(program.main)
        left, top = program.client_origin()
        self.session.xdotool("mousemove", left + PICTURE_POINT[0], top + PICTURE_POINT[1],
                             "click", "3")
        harness.wait_for(self.menus, "the picture's menu")

    def choose(self, item):
        self.probe.keys(*(["Down"] * (item + 1)), "Return")
        harness.wait_for(lambda: not self.menus(), "the menu to close")

    def generated(self, program, text=None):
        program.main_window()
        if text:
            program.type_into_text_box(text)
        program.generate()
        return program.wait_picture()

    def save_as(self, program, path):
        """Chooses 另存为…, types a path into the dialog and presses Enter."""
        self.open_menu(program)
        self.choose(1)
        dialog = self.probe.window(SAVE_TITLE)
        self.probe.foreground(dialog)
        self.probe.type(harness.windows_path(path) + "\n")
        return dialog

    def symbol_program(self, text):
        """The program with the encoder library, or where it is not built, with a stand-in
        that hands it a symbol of text."""
        if Paths.encoder:
            return self.program(Paths.encoder)
        encoder = self.need_file(replaying_encoder(), "the replaying stand-in")
        return self.program(encoder, files={"symbol.bmp": symbol_bmp(text, self.scratch())})

    def test_copied_picture_reads_back_as_the_typed_text(self):
        text = "复制 二维码 Wine"
        with self.symbol_program(text) as program:
            self.generated(program, text)
            self.open_menu(program)
            self.choose(0)
            png = harness.wait_for(lambda: self.clipboard("image/png"), "a picture copied")
            path = os.path.join(self.scratch(), "copied.png")
            with open(path, "wb") as file:
                file.write(png)
            self.assertEqual(harness.decode(path), [text.encode("utf-8")])
            # CF_ENHMETAFILE, played by Wine's GDI as a document would draw it, at two sizes.
            for side in (330, 777):
                played = os.path.join(self.scratch(), f"played {side}.bmp")
                answer = self.probe.ask("metafile", side, harness.windows_path(played))
                left, top, right, bottom = answer["frame"]
                self.assertEqual(right - left, bottom - top)
                image = harness.Image.read_any(played, self.scratch())
                self.assertEqual(image.pixel(0, 0), (255, 255, 255), "quiet zone not painted")
                self.assertEqual(harness.decode(played), [text.encode("utf-8")], side)
            # CF_HDROP, as Wine hands it to X. Wine 8 spells the characters outside ASCII of
            # the folder's name wrongly there; the file's own name is ASCII.
            uri = self.clipboard("text/uri-list").decode("utf-8", "replace").strip()
            self.assertTrue(uri.startswith("file:///"), uri)
            self.assertTrue(urllib.parse.unquote(uri).endswith("/a.bmp"), uri)

    def test_menu_keys_open_the_menu_from_a_button(self):
        fake = self.need_file(Paths.fake, "the stand-in library")
        for key in ("shift+F10", "Menu"):
            with self.subTest(key), self.program(fake) as program:
                self.generated(program)  # the click leaves the focus on 生成
                self.session.xdotool("key", key)
                menu = harness.wait_for(self.menus, "the picture's menu")[0]
                # Opened over the picture box, not where the pointer was.
                left, top = program.client_origin()
                self.assertEqual(menu["rect"][:2], [left + 250, top + 248])
                self.probe.keys("Escape")
                harness.wait_for(lambda: not self.menus(), "the menu to close")

    def test_open_folder_shows_the_program_folder(self):
        # Wine's file manager shows the folder; it marks no file as selected.
        fake = self.need_file(Paths.fake, "the stand-in library")
        with self.program(fake) as program:
            self.generated(program)
            self.open_menu(program)
            self.choose(2)
            folder = self.probe.window(harness.Program.FOLDER)
            self.assertEqual(folder["class"], "ExplorerWClass")
            self.probe.foreground(folder)
            self.probe.keys("alt+F4")
            harness.wait_for(lambda: not self.probe.windows(harness.Program.FOLDER),
                             "the folder's window to close")

    def test_items_do_nothing_before_the_first_symbol(self):
        fake = self.need_file(Paths.fake, "the stand-in library")
        with self.program(fake) as program:
            program.main_window()
            before = self.clipboard("TARGETS")
            for item in (0, 1):
                self.open_menu(program)
                self.probe.keys(*(["Down"] * (item + 1)), "Return")
                # A click beside the menu closes it if the grayed item left it open; where it
                # closed, the click lands on the empty picture box, which does nothing.
                left, top = program.client_origin()
                self.session.click(left + 50, top + 50)
                harness.wait_for(lambda: not self.menus(), "the menu to close")
            self.assertEqual(self.probe.windows(SAVE_TITLE), [])
            self.assertEqual(self.clipboard("TARGETS"), before)

    def test_saved_pictures_go_where_typed(self):
        root = tempfile.TemporaryDirectory(prefix="qrgen-windows-save-")
        self.addCleanup(root.cleanup)
        chosen = os.path.join(root.name, "我的 二维码图片")
        os.mkdir(chosen)
        text = "保存到中文文件夹"
        with self.symbol_program(text) as program:
            self.generated(program, text)
            written = harness.Image.read_any(program.picture, self.scratch())
            saves = (("二维码.png", b"\x89PNG"), ("第二张.bmp", b"BM"), ("矢量.svg", b"<?xml"),
                     ("矢量.pdf", b"%PDF-"))
            for name, head in saves:
                with self.subTest(name):
                    target = os.path.join(chosen, name)
                    self.save_as(program, target)
                    harness.wait_for(lambda: not self.probe.windows(SAVE_TITLE),
                                     "the dialog to close")
                    harness.wait_for(lambda: os.path.exists(target), f"{name} written")
                    with open(target, "rb") as file:
                        self.assertTrue(file.read(8).startswith(head))
                    vector = name.endswith((".svg", ".pdf"))
                    shown = harness.rendered(target, self.scratch()) if vector else target
                    self.assertEqual(harness.decode(shown), [text.encode("utf-8")])
                    if not vector:
                        saved = harness.Image.read_any(target, self.scratch())
                        self.assertTrue(saved.rows == written.rows, "pixels differ")
            self.assertEqual(sorted(os.listdir(chosen)), sorted(name for name, _ in saves))

    def test_vector_name_for_a_picture_without_a_grid_saves_nothing(self):
        # The stand-in's plain picture has no module grid: the dialog offers PNG and BMP only,
        # and a typed ".svg" gets a message instead of a PNG under that name.
        fake = self.need_file(Paths.fake, "the stand-in library")
        root = tempfile.TemporaryDirectory(prefix="qrgen-windows-save-")
        self.addCleanup(root.cleanup)
        with self.program(fake) as program:
            self.generated(program)
            self.save_as(program, os.path.join(root.name, "矢量.svg"))
            message = self.probe.window(FAILED_TITLE)
            texts = [c["text"] for c in self.probe.children(message)]
            self.assertTrue(any(t.endswith("只能存为 PNG 或 BMP 图片。") for t in texts), texts)
            self.probe.foreground(message)
            self.probe.keys("Return")
            harness.wait_for(lambda: not self.probe.windows(FAILED_TITLE), "the message to go")
        self.assertEqual(os.listdir(root.name), [])

    def test_file_held_by_another_program_gives_one_message_and_stays(self):
        # Wine runs as root here, for whom no permission bit stops a write: what fails is
        # replacing a file another program holds open without sharing it.
        fake = self.need_file(Paths.fake, "the stand-in library")
        holder_exe = os.path.join(os.path.dirname(Paths.probe), "file_holder.exe")
        root = tempfile.TemporaryDirectory(prefix="qrgen-windows-save-")
        self.addCleanup(root.cleanup)
        target = os.path.join(root.name, "打开着.png")
        with open(target, "wb") as file:
            file.write(b"old")
        holder = subprocess.Popen([harness.WINE, holder_exe, harness.windows_path(target)],
                                  env=self.session.env(), stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                  start_new_session=True)
        self.addCleanup(harness.stop_group, holder)
        self.assertEqual(holder.stdout.readline().strip(), b"held")
        with self.program(fake) as program:
            self.generated(program)
            dialog = self.save_as(program, target)
            # The dialog asks before replacing: yes.
            question = harness.wait_for(
                lambda: [w for w in self.probe.windows(SAVE_TITLE)
                         if w["handle"] != dialog["handle"]],
                "the question whether to replace")[0]
            self.probe.foreground(question)
            self.probe.keys("alt+y")
            message = self.probe.window(FAILED_TITLE)
            self.assertEqual(len(self.probe.windows(FAILED_TITLE)), 1)
            self.probe.foreground(message)
            self.probe.keys("Return")
            harness.wait_for(lambda: not self.probe.windows(FAILED_TITLE), "the message to go")
        holder.stdin.close()
        holder.wait(timeout=harness.WAIT)
        holder.stdout.close()
        with open(target, "rb") as file:
            self.assertEqual(file.read(), b"old")
        self.assertEqual(os.listdir(root.name), ["打开着.png"])

if __name__ == "__main__":
    unittest.main()
