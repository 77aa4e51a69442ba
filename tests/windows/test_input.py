# SPDX-License-Identifier: MIT
"""Input as users give it: a quick second click on 生成, and MainWindow activated from outside
(the taskbar, Alt+Tab) while AboutWindow is open."""
import time
import unittest

import harness
from cases import WineCase
from harness import Paths


def settled(read, quiet=0.4):
    """What read() gives once it has not changed for `quiet` seconds: the system may hand the
    activation on in steps."""
    deadline = time.monotonic() + harness.WAIT
    last, since = read(), time.monotonic()
    while time.monotonic() - since < quiet:
        if time.monotonic() > deadline:
            raise TimeoutError("the value never settled")
        time.sleep(harness.POLL)
        now = read()
        if now != last:
            last, since = now, time.monotonic()
    return last


class InputTest(WineCase):

    def test_quick_second_click_generates_again(self):
        fake = self.need_file(Paths.fake, "the stand-in library")
        with self.program(fake) as program:
            program.main_window()
            program.probe.foreground(program.main)
            left, top, width, height = program.button("生成")["rect"]
            # Within the double-click time: the system reports a double click.
            self.session.xdotool("mousemove", left + width // 2, top + height // 2,
                                 "click", "--repeat", "2", "--delay", "50", "1")
            harness.wait_for(lambda: program.calls().count("QRSaveAsBMP") == 2,
                             "a picture for each click")

    def test_main_window_activated_from_outside_brings_about_window_forward(self):
        fake = self.need_file(Paths.fake, "the stand-in library")
        with self.program(fake) as program:
            main = program.main_window()
            self.probe.foreground(main)
            program.click(program.button("关于软件"))
            about = self.probe.window(harness.ABOUT_TITLE)
            harness.wait_for(lambda: self.probe.ask("active")["foreground"] == about["handle"],
                             "AboutWindow in the foreground")
            # What the taskbar and Alt+Tab do: the system makes MainWindow the foreground.
            self.assertTrue(self.probe.ask("foreground", main["handle"]))
            self.assertEqual(settled(lambda: self.probe.ask("active")["foreground"]),
                             about["handle"], "AboutWindow brought forward again")
            program.press_escape(about)
            harness.wait_for(lambda: not self.probe.windows(harness.ABOUT_TITLE),
                             "AboutWindow to close")


if __name__ == "__main__":
    unittest.main()
