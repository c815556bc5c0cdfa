"""End-to-end test of the platform's message box: a small program whose first timer tick fails
shows the error box over its form, which goes on ticking, on a private X server.

Paths come from TICKING_PROGRAM and X11_SEND_DELETE_WINDOW (the close helper).
"""

import os
import subprocess
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import x11harness  # noqa: E402

PROGRAM = os.environ.get("TICKING_PROGRAM", "ticking_program")
SCREEN = (1280, 800)
EVEN = (0x20, 0x60, 0xA0)  # the form's colour after an even tick
ODD = (0xF0, 0xC0, 0x10)
ERROR_RED = (232, 17, 35)
BLACK = (0, 0, 0)


class MessageBoxTest(unittest.TestCase):
    def setUp(self):
        self.x = x11harness.XServer(screen=f"{SCREEN[0]}x{SCREEN[1]}x24")
        self.x.__enter__()
        self.addCleanup(self.x.__exit__, None, None, None)

    def visible(self, name):
        result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{name}$"],
                                env=self.x.env(), capture_output=True, timeout=10)
        return bool(result.stdout.split())

    def test_the_box_of_a_failed_tick_is_on_screen_over_a_form_that_keeps_ticking(self):
        program = self.x.run([PROGRAM])
        form = self.x.find_window("Ticking")
        box = self.x.find_window(os.path.basename(PROGRAM))

        place = self.x.geometry(box)
        self.assertGreaterEqual(place["x"], 0)
        self.assertGreaterEqual(place["y"], 0)
        self.assertLessEqual(place["x"] + place["width"], SCREEN[0])
        self.assertLessEqual(place["y"] + place["height"], SCREEN[1])
        self.assertEqual(self.x.capture(box).pixel(28, 14), ERROR_RED, "the error icon")
        # OK is 75 x 23, centred, 10 pixels above the bottom; its focus frame lies 3 inside and
        # shows while the box's window has the keyboard focus.
        ok_left = (place["width"] - 75) // 2
        ok_top = place["height"] - 10 - 23
        self.x.focus(box)
        self.x.wait_until(lambda: self.x.capture(box).pixel(ok_left + 3, ok_top + 3) == BLACK,
                          "OK's focus frame")

        for colour in (EVEN, ODD):
            self.x.wait_until(lambda: self.x.capture(form).pixel(5, 5) == colour,
                              f"the form ticking to {colour} under the box")
        self.assertTrue(self.visible(os.path.basename(PROGRAM)), "the box is still up")

        self.x.key(box, "Return")
        self.x.wait_until(lambda: not self.visible(os.path.basename(PROGRAM)), "the box to go")
        for colour in (EVEN, ODD):
            self.x.wait_until(lambda: self.x.capture(form).pixel(5, 5) == colour,
                              f"the form still ticking to {colour}")
        self.assertTrue(program.running())
        self.x.close(form)
        self.assertEqual(program.wait(), 0)


if __name__ == "__main__":
    unittest.main()
