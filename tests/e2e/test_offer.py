# SPDX-License-Identifier: MIT
"""Taking the symbol out of the picture box as a user does: its menu, the clipboard, the save
dialog, the folder."""
import os
import subprocess
import tempfile
import unittest
import urllib.parse

import harness
from cases import DisplayCase
from harness import Program

PICTURE_POINT = (250, 250)  # inside the symbol, in MainWindow's client area
SAVE_TITLE = "另存为"
FAILED_TITLE = "保存失败"
# A bus address nothing listens on: no session bus is started for the program by chance.
NO_BUS = {"DBUS_SESSION_BUS_ADDRESS": "unix:path=/nonexistent/bus"}


def file_url(path):
    return "file://" + urllib.parse.quote(path)


class OfferTest(DisplayCase):

    def environment(self, **more):
        """No session bus, and a home of the test's own: the save dialog starts there."""
        env = dict(NO_BUS, HOME=self.scratch())
        env.update(more)
        return env

    def clipboard(self, target):
        """The clipboard's content as target, or None while nobody offers it."""
        result = subprocess.run(["xclip", "-selection", "clipboard", "-t", target, "-o"],
                                env=self.display.env(), capture_output=True, timeout=harness.WAIT)
        return result.stdout if result.returncode == 0 and result.stdout else None

    def generated(self, program, *pieces):
        """Types, generates and waits until the symbol is on screen."""
        program.main_window()
        program.type_into_text_box(*pieces)
        program.generate()
        program.wait_picture()
        self.shown_picture(program, lambda area: area.dark_box() is not None)

    def open_menu(self, program, how="right click"):
        """Opens the picture's menu and returns it once it is on screen."""
        if how == "right click":
            def ask():
                self.display.xdotool("mousemove", "--window", program.window, *PICTURE_POINT,
                                     "click", "3")
        else:  # the menu key, with the focus on 生成 (a button has no menu of its own)
            self.display.focus(program.window)
            self.display.click(program.window, *harness.GENERATE)
            program.sync()

            def ask():
                self.display.key(how)
        return program.popup_after(ask, "the picture's menu")

    def choose(self, program, item):
        """Picks the menu's item by its place (0 first) from the keyboard."""
        self.display.key(*(["Down"] * (item + 1)), "Return")
        program.sync()

    def save_as(self, program, typed):
        """Chooses 另存为…, types a file name into the dialog and presses Enter."""
        self.open_menu(program)
        self.choose(program, 1)
        dialog = program.wait_window(SAVE_TITLE)
        self.display.focus(dialog)
        self.display.key("ctrl+a")
        harness.type_text(program.watch, dialog, typed)
        self.display.key("Return")
        program.sync()
        return dialog

    def test_copied_picture_reads_back_as_the_typed_text(self):
        encoder = self.need_encoder()
        cases = [("right click", "复制 二维码 copy"), ("Menu", "菜单键也能复制")]
        for how, text in cases:
            with self.subTest(how), Program(self.display, encoder, env=self.environment()) as program:
                self.generated(program, text)
                self.open_menu(program, how)
                self.choose(program, 0)
                png = harness.wait_for(lambda: self.clipboard("image/png"), "a picture copied")
                path = os.path.join(self.scratch(), "copied.png")
                with open(path, "wb") as file:
                    file.write(png)
                self.assertEqual(harness.decode(path), [text.encode("utf-8")])
                vector = self.clipboard("image/svg+xml")
                self.assertIsNotNone(vector, "no image/svg+xml on the clipboard")
                svg = os.path.join(self.scratch(), "copied.svg")
                with open(svg, "wb") as file:
                    file.write(vector)
                self.assertEqual(harness.decode(harness.rendered(svg, self.scratch())),
                                 [text.encode("utf-8")])
                self.assertTrue(self.clipboard("image/bmp").startswith(b"BM"))
                self.assertEqual(self.clipboard("text/uri-list").decode().strip(),
                                 file_url(program.picture))

    def test_menu_asked_for_again_at_once_stays_open(self):
        # The second right click comes within the double-click time of the first, at the
        # same spot: the press that opens the menu must not close it again.
        fake = self.need_file(harness.Paths.fake, "the stand-in library")
        with Program(self.display, fake, env=self.environment()) as program:
            program.main_window()
            program.generate()
            program.wait_picture()
            first = self.open_menu(program)
            self.display.key("Escape")
            program.wait_gone(first)
            self.open_menu(program)

    def test_items_do_nothing_before_the_first_symbol(self):
        fake = self.need_file(harness.Paths.fake, "the stand-in library")
        with Program(self.display, fake, env=self.environment()) as program:
            program.main_window()
            for item in (0, 1):
                self.open_menu(program)
                self.choose(program, item)
                # Closes the menu where the item could not be chosen; else does nothing.
                self.display.click(program.window, *PICTURE_POINT)
                program.sync()
            self.assertIsNone(self.clipboard("TARGETS"))
            self.assertEqual(program.windows(SAVE_TITLE), [])
            self.assertEqual(program.process.poll(), None)

    def test_saved_pictures_go_where_typed_and_the_folder_is_remembered(self):
        encoder = self.need_encoder()
        root = tempfile.TemporaryDirectory(prefix="qrgen-e2e-save-")
        self.addCleanup(root.cleanup)
        home = os.path.join(root.name, "home")
        pictures = os.path.join(home, "Pictures")
        chosen = os.path.join(root.name, "我的 二维码图片")
        for folder in (pictures, chosen):
            os.makedirs(folder)
        text = "保存到中文文件夹"
        with Program(self.display, encoder, env=self.environment(HOME=home)) as program:
            self.generated(program, text)
            # The first dialog opens in the pictures folder; then where the user saved last.
            steps = [("扫码.png", os.path.join(pictures, "扫码.png"), "PNG"),
                     (os.path.join(chosen, "二维码.png"), os.path.join(chosen, "二维码.png"), "PNG"),
                     ("第二张.bmp", os.path.join(chosen, "第二张.bmp"), "BMP"),
                     ("矢量.svg", os.path.join(chosen, "矢量.svg"), "SVG"),
                     ("矢量.pdf", os.path.join(chosen, "矢量.pdf"), "PDF")]
            heads = {"PNG": b"\x89PNG\r\n\x1a\n", "BMP": b"BM", "SVG": b"<?xml", "PDF": b"%PDF-"}
            for typed, expected, kind in steps:
                with self.subTest(typed):
                    dialog = self.save_as(program, typed)
                    program.wait_gone(dialog)
                    harness.wait_for(lambda: os.path.exists(expected), f"{expected} written")
                    with open(expected, "rb") as file:
                        head = file.read(8)
                    self.assertEqual([k for k, h in heads.items() if head.startswith(h)], [kind])
                    vector = kind in ("SVG", "PDF")
                    shown = harness.rendered(expected, self.scratch()) if vector else expected
                    self.assertEqual(harness.decode(shown), [text.encode("utf-8")])
                    if vector:
                        continue
                    # The exact pixels of the picture the encoder wrote.
                    scratch = self.scratch()
                    saved = harness.Image.read_any(expected, scratch)
                    written = harness.Image.read_any(program.picture, scratch)
                    self.assertEqual((saved.width, saved.height), (500, 500))
                    self.assertTrue(saved.rows == written.rows, "pixels differ")
            self.assertEqual(sorted(os.listdir(chosen)),
                             sorted(["二维码.png", "第二张.bmp", "矢量.svg", "矢量.pdf"]))

    def test_existing_file_is_replaced_only_after_confirmation(self):
        fake = self.need_file(harness.Paths.fake, "the stand-in library")
        root = tempfile.TemporaryDirectory(prefix="qrgen-e2e-save-")
        self.addCleanup(root.cleanup)
        target = os.path.join(root.name, "已有.png")
        with open(target, "wb") as file:
            file.write(b"old")
        with Program(self.display, fake, env=self.environment()) as program:
            program.main_window()
            program.generate()
            program.wait_picture()
            for answer, replaced in (("n", False), ("y", True)):
                with self.subTest(answer):
                    dialog = self.save_as(program, target)
                    confirm = harness.wait_for(
                        lambda: [w for w in program.windows(SAVE_TITLE) if w != dialog],
                        "the question whether to replace")[0]
                    self.display.focus(confirm)
                    self.display.key(answer)
                    program.wait_gone(confirm)  # its buttons click after a short show
                    if not replaced:
                        self.display.focus(dialog)
                        self.display.key("Escape")
                    program.wait_gone(dialog)
                    program.sync()
                    with open(target, "rb") as file:
                        self.assertEqual(file.read(3) == b"old", not replaced)
            self.assertEqual(os.listdir(root.name), ["已有.png"])

    def test_unwritable_folder_gives_one_message_and_no_file(self):
        fake = self.need_file(harness.Paths.fake, "the stand-in library")
        try:
            user = harness.unprivileged_user()
        except LookupError:
            self.skipTest("the tests run as root, without an account 'nobody' to run as")
        root = tempfile.TemporaryDirectory(prefix="qrgen-e2e-save-")
        self.addCleanup(root.cleanup)
        locked = os.path.join(root.name, "只读 文件夹")
        os.mkdir(locked)
        os.chmod(root.name, 0o755)
        os.chmod(locked, 0o555)
        with Program(self.display, fake, user=user, env=NO_BUS) as program:
            program.main_window()
            program.generate()
            program.wait_picture()
            dialog = self.save_as(program, os.path.join(locked, "二维码.png"))
            message = program.wait_window(FAILED_TITLE)
            self.assertEqual(len(program.windows(FAILED_TITLE)), 1)
            self.assertEqual(os.listdir(locked), [])
            self.display.focus(message)
            self.display.key("Return")
            program.wait_gone(message)
            program.wait_gone(dialog)
            self.assertEqual(os.listdir(locked), [])
            self.assertIsNone(program.process.poll())

    def test_open_folder_hands_the_program_folder_to_the_desktop(self):
        # No file manager on a session bus here: the folder goes to xdg-open.
        fake = self.need_file(harness.Paths.fake, "the stand-in library")
        bin_dir = tempfile.TemporaryDirectory(prefix="qrgen-e2e-bin-")
        self.addCleanup(bin_dir.cleanup)
        record = os.path.join(bin_dir.name, "opened")
        opener = os.path.join(bin_dir.name, "xdg-open")
        with open(opener, "w", encoding="utf-8") as file:
            file.write(f'#!/bin/sh\nprintf "%s\\n" "$@" >> "{record}"\n')
        os.chmod(opener, 0o755)
        env = self.environment(PATH=bin_dir.name + os.pathsep + os.environ.get("PATH", ""))
        with Program(self.display, fake, env=env, name="程序 目录") as program:
            program.main_window()
            program.generate()
            program.wait_picture()
            self.open_menu(program)
            self.choose(program, 2)
            def opened_folder():
                if not os.path.exists(record):
                    return None
                with open(record, encoding="utf-8") as file:
                    return file.read()
            opened = harness.wait_for(opened_folder, "the folder to be opened")
            self.assertEqual(opened.split("\n")[0], file_url(program.directory))


if __name__ == "__main__":
    unittest.main()
