# SPDX-License-Identifier: MIT
"""Where the program looks for its encoder library: beside itself and in the system folder,
never in a folder on PATH where someone may have left a file of that name."""
import os
import unittest

import harness
from cases import WineCase
from harness import Paths


class LibraryTest(WineCase):

    def test_library_on_path_is_not_loaded_in_place_of_a_missing_one(self):
        fake = self.need_file(Paths.fake, "the stand-in library")
        planted = {"WINEPATH": harness.windows_path(os.path.dirname(fake))}
        with self.program(None, env=planted) as program:
            program.main_window()
            program.generate()
            box = self.probe.window(harness.ERROR_TITLE)
            texts = [c["text"] for c in self.probe.children(box) if c["text"]]
            self.assertTrue(any("QRCodeWin32.dll" in text and "QRSetMessage" in text
                                for text in texts), texts)
            self.probe.foreground(box)
            self.probe.keys("Return")
            self.assertEqual(program.wait_exit(), 255)
            self.assertEqual(program.calls(), [], "the library on PATH was called")
            self.assertNotIn("a.bmp", program.listing())


if __name__ == "__main__":
    unittest.main()
