"""End-to-end tests of the window system through the probe program on a private X server.

The probe's path comes from WSI_PROBE, the close helper's from X11_SEND_DELETE_WINDOW.
"""

import os
import sys
import tempfile
import unittest

# The harness sits next to this file; no compiled copy of it is left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import x11harness  # noqa: E402

PROBE = os.environ.get("WSI_PROBE", "wsi_probe")
TITLE = "wsi-probe"
BACKGROUND = (0x20, 0x60, 0xA0)
MARKER = (0xF0, 0xC0, 0x10)

SHIFT_KEY, ALT_KEY, CTRL_KEY = 1, 2, 4
LEFT_BUTTON = 8


def parse(line):
    """A probe event line as (kind, {field: value})."""
    kind, *pairs = line.split()
    fields = dict(pair.split("=", 1) for pair in pairs)
    for name in ("x", "y", "width", "height", "shift"):
        fields[name] = int(fields[name])
    return kind, fields


class ProbeTest(unittest.TestCase):
    def setUp(self):
        self.x = x11harness.XServer()
        self.addCleanup(self.x.stop)
        self.x.start_server()

    def start(self):
        self.probe = self.x.run([PROBE])
        self.window = self.x.find_window(TITLE)
        return self.window

    def wait_for_colour(self, x, y, colour, description):
        self.x.wait_until(lambda: self.x.capture(self.window).pixel(x, y) == colour,
                          description)

    def wait_for_event(self, pattern):
        return parse(self.probe.wait_for_line(pattern))

    def test_window_appears_with_its_title_class_icon_and_client_size(self):
        window = self.start()
        geometry = self.x.geometry(window)
        self.assertEqual((geometry["width"], geometry["height"]), (320, 200))
        self.assertIn('"wsi-probe", "wsi-probe"', self.x.property(window, "WM_CLASS"))
        self.assertIn("Icon (16 x 16)", self.x.property(window, "_NET_WM_ICON"))
        self.assertEqual(self.probe.lines()[0], "PixelsPerInch 96")

    def test_screenshot_shows_the_colour(self):
        window = self.start()
        self.wait_for_colour(160, 100, BACKGROUND, "the window to show its colour")
        image = self.x.capture(window)
        self.assertEqual((image.width, image.height), (320, 200))
        for x, y in [(0, 0), (319, 0), (0, 199), (319, 199)]:
            self.assertEqual(image.pixel(x, y), BACKGROUND, (x, y))
        with tempfile.TemporaryDirectory() as folder:
            path = self.x.screenshot(window, os.path.join(folder, "probe.png"))
            with open(path, "rb") as picture:
                self.assertEqual(picture.read(8), b"\x89PNG\r\n\x1a\n")

    def test_click_draws_a_square_where_it_lands(self):
        window = self.start()
        self.wait_for_colour(100, 50, BACKGROUND, "the window to show its colour")
        self.x.click(window, 100, 50)
        _, down = self.wait_for_event(r"^MouseDown")
        self.assertEqual((down["x"], down["y"], down["button"]), (100, 50, "Left"))
        self.assertEqual(down["shift"], LEFT_BUTTON)
        _, up = self.wait_for_event(r"^MouseUp")
        self.assertEqual(up["shift"], 0)
        self.wait_for_colour(100, 50, MARKER, "the square at the click")
        image = self.x.capture(window)
        self.assertEqual(image.pixel(96, 46), MARKER)
        self.assertEqual(image.pixel(94, 50), BACKGROUND)
        self.assertEqual(image.pixel(100, 56), BACKGROUND)

    def test_closing_the_window_ends_the_program_with_zero(self):
        window = self.start()
        self.probe.wait_for_line(r"^Exposed")
        self.x.close(window)
        self.assertEqual(self.probe.wait(), 0, self.probe.stderr())
        self.assertTrue(self.probe.lines()[-1].startswith("CloseRequested"))

    def test_keys_arrive_with_their_names_and_modifiers(self):
        window = self.start()
        self.probe.wait_for_line(r"^Exposed")
        self.x.key(window, "shift+Tab", "KP_Enter", "ctrl+alt+space", "a", "Escape", "Return")
        expected = [("Tab", SHIFT_KEY), ("Return", 0), ("Space", CTRL_KEY | ALT_KEY),
                    ("Other", 0), ("Escape", 0), ("Return", 0)]

        def typed():
            downs = [parse(line)[1] for line in self.probe.lines() if line.startswith("KeyDown")]
            # The modifier keys come as Other keys with their own modifier held; leave them out.
            keys = [(down["key"], down["shift"]) for down in downs
                    if down["key"] != "Other" or down["shift"] == 0]
            return keys if len(keys) >= len(expected) else None

        self.assertEqual(self.x.wait_until(typed, "every key to arrive"), expected)

    def test_user_resize_reports_the_new_size_and_the_window_repaints(self):
        window = self.start()
        self.probe.wait_for_line(r"^Exposed")
        self.x.resize(window, 400, 300)
        _, resized = self.wait_for_event(r"^Resized")
        self.assertEqual((resized["width"], resized["height"]), (400, 300))
        self.wait_for_colour(399, 299, BACKGROUND, "the grown part to show the colour")
        geometry = self.x.geometry(window)
        self.assertEqual((geometry["width"], geometry["height"]), (400, 300))

    def test_dragging_carries_the_button_and_leaving_is_reported(self):
        window = self.start()
        self.probe.wait_for_line(r"^Exposed")
        self.x.move(window, 50, 50)
        self.x.press()
        self.x.move(window, 60, 70)
        _, drag = self.wait_for_event(r"^MouseMove x=60 y=70 ")
        self.assertEqual(drag["shift"], LEFT_BUTTON, self.probe.lines())
        self.x.release()
        self.wait_for_event(r"^MouseUp")
        self.x.move_to_screen(1000, 700)
        self.wait_for_event(r"^MouseLeave")

    def test_pixels_per_inch_follow_the_xft_dpi_resource(self):
        self.x.set_resources("Xft.dpi:\t144\n")
        self.start()
        self.assertEqual(self.probe.wait_for_line(r"^PixelsPerInch"), "PixelsPerInch 144")

    def test_losing_the_display_ends_the_program_with_a_message(self):
        self.start()
        self.probe.wait_for_line(r"^Exposed")
        self.x.stop_server()
        self.assertNotEqual(self.probe.wait(), 0)
        self.assertIn("lost the connection to the display", self.probe.stderr())


class NoDisplayTest(unittest.TestCase):
    def test_without_a_display_the_probe_fails_with_a_clear_message(self):
        code, _, stderr = x11harness.run_without_display([PROBE])
        self.assertNotEqual(code, 0)
        self.assertIn("cannot open a display: no X11 or Wayland display was found "
                      "(DISPLAY and WAYLAND_DISPLAY are unset)", stderr)
        self.assertIn("to run without a screen use: xvfb-run", stderr)


if __name__ == "__main__":
    unittest.main()
