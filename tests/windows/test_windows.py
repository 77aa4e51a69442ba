# SPDX-License-Identifier: MIT
"""MainWindow and AboutWindow as Windows shows them: place and size, Esc, the modal About
window, the text box's byte limit and the web view's note."""
import os
import unittest

import harness
from cases import WineCase
from harness import Paths


def centred(size):
    return ((harness.SCREEN[0] - size[0]) // 2, (harness.SCREEN[1] - size[1]) // 2, *size)


class WindowsTest(WineCase):

    def test_main_window_has_its_outer_size_centred_on_the_screen(self):
        fake = self.need_file(Paths.fake, "the stand-in library")
        with self.program(fake) as program:
            main = program.main_window()
            self.assertEqual(tuple(main["rect"]), centred(harness.MAIN_SIZE))
            # What the screen shows: Wine draws the frame itself, inside the X window.
            _, geometry = harness.wait_for(lambda: self.session.x_window(harness.MAIN_TITLE),
                                           "MainWindow on the X screen")
            self.assertEqual(geometry, centred(harness.MAIN_SIZE))

    def test_escape_ends_the_program_with_status_zero(self):
        fake = self.need_file(Paths.fake, "the stand-in library")

        def at_start(program):
            pass

        def while_typing(program):
            program.type_into_text_box("正在输入 typing\n")

        for name, before in [("focus at start", at_start), ("in the text box", while_typing)]:
            with self.subTest(name), self.program(fake) as program:
                program.main_window()
                before(program)
                program.press_escape(program.main)
                self.assertEqual(program.wait_exit(), 0)
                self.assertEqual(program.calls(), [])

    def test_about_window_is_modal_and_escape_closes_only_it(self):
        fake = self.need_file(Paths.fake, "the stand-in library")
        with self.program(fake) as program:
            main = program.main_window()
            program.probe.foreground(main)
            program.click(program.button("关于软件"))
            about = self.probe.window(harness.ABOUT_TITLE)
            self.assertEqual(tuple(about["rect"]), centred(harness.ABOUT_SIZE))
            owner = self.probe.ask("owner", about["handle"])
            self.assertNotIn(owner, (0, main["handle"]), "owned by the hidden window")
            self.assertFalse(self.probe.windows(harness.MAIN_TITLE)[0]["enabled"])

            # A press on the blocked window does nothing; what is typed goes to AboutWindow.
            program.generate()
            program.click(program.text_box())
            about_box = program.controls(about)["edits"][0]
            before = self.probe.text(about_box)
            self.probe.type("x")
            harness.wait_for(lambda: self.probe.text(about_box) != before,
                             "AboutWindow to take the key")
            self.assertEqual(self.probe.text(program.text_box()), "")
            self.assertEqual(program.calls(), [])
            self.assertFalse(os.path.exists(program.picture))

            program.press_escape(about)
            harness.wait_for(lambda: not self.probe.windows(harness.ABOUT_TITLE),
                             "AboutWindow to close")
            self.assertTrue(self.probe.windows(harness.MAIN_TITLE)[0]["enabled"])
            self.assertIsNone(program.process.poll())

            # Input reaches MainWindow again.
            program.generate()
            program.wait_picture()
            self.assertEqual(program.calls(), list(harness.ENTRY_POINTS))
            program.press_escape(main)
            self.assertEqual(program.wait_exit(), 0)

    def test_text_box_takes_at_most_120_bytes_of_the_code_page(self):
        fake = self.need_file(Paths.fake, "the stand-in library")
        # typed, what the box keeps
        cases = [
            ("ASCII", "a" * 130, "a" * 120),
            ("Chinese", "汉" * 70, "汉" * 60),
            # A character that does not fit is refused whole; a shorter one still fits.
            ("character straddling the limit", "a" * 119 + "中b", "a" * 119 + "b"),
            ("line break counts two bytes", "a" * 117 + "\nbc", "a" * 117 + "\r\nb"),
        ]
        for name, typed, kept in cases:
            with self.subTest(name), self.program(fake) as program:
                program.main_window()
                self.assertEqual(program.type_into_text_box(typed), kept)

    def test_web_view_shows_its_own_note_where_no_page_can_be_shown(self):
        fake = self.need_file(Paths.fake, "the stand-in library")
        shots = self.scratch()
        with self.program(fake) as program:
            program.main_window()
            # Clear of the note's text, below the strip that covers the view's top.
            left, top = program.client_origin()
            x, y = left + 520, top + 452

            def shown():
                screen = self.session.screenshot(os.path.join(shots, "screen.ppm"))
                return screen.pixel(x, y) == (0xF4, 0xF6, 0xFA)
            harness.wait_for(shown, "the web view's note", timeout=10)
            self.assertEqual(
                [w["title"] for w in self.probe.windows() if w["title"] not in
                 (harness.MAIN_TITLE, "")], [], "no dialog of the control")


if __name__ == "__main__":
    unittest.main()
