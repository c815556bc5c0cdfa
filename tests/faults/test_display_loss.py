"""The real program when its display goes away under it: the X server it runs on is ended.

GLYPHSTRIP names the program, LAYOUT_PROBE the probe that says where Button1 is.
"""

import os
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

import x11harness  # noqa: E402
from layoutprobe import Layout  # noqa: E402

PROGRAM = os.environ.get("GLYPHSTRIP", "glyphstrip")
BUTTON_CENTRE = Layout(96).button_centre
WHITE = (255, 255, 255)
# How long the program may take to notice and end once the server is gone.
DEADLINE = 1.0


def has_ink(image):
    """Whether any glyph shows in the top-left part of the strip."""
    return any(image.pixel(x, y) != WHITE for x in range(0, 200, 2) for y in range(2, 16))


class DisplayLossTest(unittest.TestCase):
    def setUp(self):
        self.x = x11harness.XServer()
        self.addCleanup(self.x.stop)
        self.x.start_server()
        self.program = self.x.run([PROGRAM])
        self.window = self.x.find_window("Form1")

    def assert_ends_with_a_message(self):
        self.x.stop_server()
        code = self.program.wait(DEADLINE)
        self.assertNotEqual(code, 0)
        self.assertGreater(code, 0, "an exit status, not a signal")
        self.assertIn("lost the connection to the display", self.program.stderr())

    def test_an_idle_program_ends_within_a_second_with_a_message(self):
        self.assert_ends_with_a_message()

    def test_a_ticking_program_ends_within_a_second_with_a_message(self):
        self.x.click(self.window, *BUTTON_CENTRE)
        self.x.wait_until(lambda: has_ink(self.x.capture(self.window)), "glyphs in the strip")
        self.assert_ends_with_a_message()

if __name__ == "__main__":
    unittest.main()
