"""End-to-end tests of the glyphstrip program: its real window on a private X server, used as a
person would use it.

Paths come from GLYPHSTRIP (the program), COLOUR_PROBE (which prints, from fresh processes, the
glyph boxes laid out with this machine's fonts and the first numbers of the C library's
generator), LAYOUT_PROBE (where Button1 is) and X11_SEND_DELETE_WINDOW (the close helper).
"""

import html
import os
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import x11harness  # noqa: E402
from layoutprobe import Layout  # noqa: E402

PROGRAM = os.environ.get("GLYPHSTRIP", "glyphstrip")
PROBE = os.environ.get("COLOUR_PROBE", "colour_probe")

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
BUTTON_FACE = (240, 240, 240)
HOT_BUTTON_FACE = (229, 241, 251)
BUTTON_CENTRE = Layout(96).button_centre


def probe(*arguments):
    result = subprocess.run([PROBE, *arguments], capture_output=True, check=True, timeout=30)
    return [[int(field) for field in line.split()] for line in result.stdout.decode().splitlines()]


BOXES = probe("boxes", "1")  # left, width, height of each glyph
RUNS = 200
NUMBERS = [n for (n,) in probe("rand", str(17 * RUNS))]
# The red component of every glyph in every run of the refresh command, run by run.
EXPECTED_REDS = [[n % 100 + 125 for n in NUMBERS[17 * run:17 * run + 17]] for run in range(RUNS)]


def glyph_colour(image, box):
    """The colour of a glyph's fully covered pixels: the inkiest pixel of its box, less the
    black of an outline."""
    left, width, height = box
    pixels = [image.pixel(x, y) for y in range(height) for x in range(left, left + width)]
    inked = [p for p in pixels if p != BLACK]
    return min(inked, key=lambda p: p[1])


def strip_colours(image):
    return [glyph_colour(image, box) for box in BOXES]


def run_shown(colours):
    """Which run of the refresh command shows these glyph colours (0 is the first), or None.
    A glyph too thin to cover any pixel fully (the ideographic full stop at this size) shows no
    exact colour and is left out of the comparison."""
    exact = {i: r for i, (r, g, b) in enumerate(colours) if g == 140 and b == 140}
    if len(exact) < len(colours) - 2:
        return None
    return next((run for run, reds in enumerate(EXPECTED_REDS)
                 if all(reds[i] == r for i, r in exact.items())), None)


class ProgramTest(unittest.TestCase):
    def setUp(self):
        self.x = x11harness.XServer()
        self.addCleanup(self.x.stop)
        self.x.start_server()
        self.program = self.x.run([PROGRAM, "--ignored", "arguments"])
        self.window = self.x.find_window("Form1")

    def capture(self):
        return self.x.capture(self.window)

    def wait_for(self, predicate, description):
        """Waits until predicate holds for a fresh screenshot; returns that screenshot."""
        shots = []

        def check():
            image = self.capture()
            shots.append(image)
            return predicate(image)

        self.x.wait_until(check, description)
        return shots[-1]

    def click_button(self):
        self.x.click(self.window, *BUTTON_CENTRE)
        return self.wait_for(lambda image: run_shown(strip_colours(image)) is not None,
                             "the strip to show a run of the refresh command")

    def test_window_is_form1_at_its_stored_size_and_closing_ends_with_zero(self):
        geometry = self.x.geometry(self.window)
        self.assertEqual((geometry["width"], geometry["height"]), (572, 54))
        self.assertIn('"org.glyphstrip.glyphstrip"', self.x.property(self.window, "WM_CLASS"))
        self.assertIn("Icon (32 x 32)", self.x.property(self.window, "_NET_WM_ICON"))
        image = self.wait_for(lambda image: image.pixel(5, 5) == WHITE, "the white square")
        self.assertEqual(image.pixel(9, 9), WHITE)
        self.assertEqual(image.pixel(10, 10), BUTTON_FACE)
        self.assertEqual(image.pixel(449, 53), BUTTON_FACE)
        self.x.close(self.window)
        self.assertEqual(self.program.wait(), 0)

    def test_clicking_the_button_shows_reddish_glyphs_that_keep_changing(self):
        image = self.click_button()
        first = strip_colours(image)
        for r, g, b in first:
            self.assertTrue(125 <= r <= 224 and g >= 140 and b == g, (r, g, b))
        row_end = BOXES[-1][0] + BOXES[-1][1]
        cell_height = BOXES[0][2]
        for x in range(row_end, 450, 7):
            self.assertEqual(image.pixel(x, 3), WHITE)
        for x in range(0, 450, 7):
            self.assertEqual(image.pixel(x, cell_height), WHITE)
        later = self.wait_for(lambda image: strip_colours(image) != first, "new colours")
        self.assertIsNotNone(run_shown(strip_colours(later)), "the same 17 places, new colours")

    def test_hovering_outlines_the_fourth_glyph_and_the_outline_stays(self):
        self.click_button()
        left, width, height = BOXES[3]

        def outlined(image):
            edges = [(x, y) for x in range(left, left + width) for y in (0, height - 1)]
            edges += [(x, y) for y in range(height) for x in (left, left + width - 1)]
            return all(image.pixel(x, y) == BLACK for x, y in edges)

        self.x.move(self.window, left + width // 2, height // 2)
        image = self.wait_for(outlined, "the fourth glyph's outline")
        self.assertFalse(any(image.pixel(x, 0) == BLACK for x in range(0, left)))
        self.x.move(self.window, 440, 10)
        before = strip_colours(image)
        image = self.wait_for(lambda image: strip_colours(image) != before, "a later run")
        self.assertTrue(outlined(image), "the outline stays past the last glyph")

    def test_a_click_where_the_panel_covers_the_button_does_nothing(self):
        for x in (448, 449):
            for y in (13, 29, 45):
                self.x.click(self.window, x, y)
        # A later event that shows on screen proves the clicks before it were handled.
        self.x.move(self.window, 520, 29)
        image = self.wait_for(lambda image: image.pixel(500, 20) == HOT_BUTTON_FACE,
                              "the button to light up under the pointer")
        self.assertEqual(image.pixel(20, 5), BUTTON_FACE, "the strip is still empty")
        self.assertEqual(image.pixel(5, 5), WHITE)


class RepeatTest(unittest.TestCase):
    def test_two_runs_show_the_same_colours(self):
        # Each run, right after its first click, shows one run of the refresh command in the
        # colours that the unseeded generator's sequence gives: the same in every process.
        for _ in range(2):
            with x11harness.XServer() as x:
                x.run([PROGRAM])
                window = x.find_window("Form1")
                x.click(window, *BUTTON_CENTRE)
                x.wait_until(lambda: run_shown(strip_colours(x.capture(window))) is not None,
                             "the colours of a run of the refresh command")


class KeptFontChoicesTest(unittest.TestCase):
    def test_a_second_start_draws_the_same_from_the_font_choices_the_first_kept(self):
        # The first start keeps the faces it chose once its first frame is up, and the fallback
        # for the strip once that is drawn; the second draws the same pixels from them and,
        # having asked the font configuration nothing, has nothing to write.
        cache = tempfile.TemporaryDirectory()
        self.addCleanup(cache.cleanup)
        kept = os.path.join(cache.name, "glyphstrip", "font-choices")

        def kept_text():
            try:
                with open(kept, encoding="utf-8") as file:
                    return file.read()
            except FileNotFoundError:
                return ""

        first_frames, written = [], []
        for start in range(2):
            with x11harness.XServer() as x:
                program = x.run([PROGRAM], {"XDG_CACHE_HOME": cache.name})
                window = x.find_window("Form1")
                x.wait_until(lambda: x.capture(window).pixel(5, 5) == WHITE, "the first frame")
                first_frames.append(x.capture(window))
                x.click(window, *BUTTON_CENTRE)
                x.wait_until(lambda: run_shown(strip_colours(x.capture(window))) is not None,
                             "the colours of a run of the refresh command")
                if start == 0:
                    x.wait_until(lambda: "\nsort\t" in kept_text(), "the strip's fallback kept")
                x.close(window)
                self.assertEqual(program.wait(), 0)
                written.append(os.stat(kept).st_mtime_ns)
        self.assertTrue(first_frames[1] == first_frames[0], "the same first frame")
        self.assertEqual(written[1], written[0], "the second start wrote nothing")

    def test_a_start_whose_font_configuration_changed_ends_drawn_as_the_new_one_says(self):
        # Kept choices are used before their stamp is checked, after the first frame: a start
        # under another configuration (here one that makes the form's Tahoma a monospaced face)
        # may show that frame with the old faces, and must then show what a start that kept
        # nothing shows under the new one.
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        kept_cache, empty_cache = (os.path.join(folder.name, name) for name in ("kept", "empty"))
        changed = os.path.join(folder.name, "fonts.conf")
        # On top of the configuration in use: the suite's keeps fontconfig's caches its own.
        current = os.environ.get("FONTCONFIG_FILE", "/etc/fonts/fonts.conf")
        with open(changed, "w", encoding="utf-8") as file:
            file.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n'
                       f"<fontconfig><include>{html.escape(current)}</include>"
                       '<match target="pattern"><test name="family"><string>Tahoma</string>'
                       '</test><edit name="family" mode="assign" binding="strong">'
                       "<string>DejaVu Sans Mono</string></edit></match></fontconfig>\n")
        kept = os.path.join(kept_cache, "glyphstrip", "font-choices")

        def shown(x, env):
            program = x.run([PROGRAM], env)
            window = x.find_window("Form1")
            x.wait_until(lambda: x.capture(window).pixel(5, 5) == WHITE, "the first frame")
            return program, window

        with x11harness.XServer() as x:
            program, window = shown(x, {"XDG_CACHE_HOME": kept_cache})
            x.wait_until(lambda: os.path.exists(kept), "the font choices kept")
            before = x.capture(window)
            x.close(window)
            self.assertEqual(program.wait(), 0)

            program, window = shown(x, {"XDG_CACHE_HOME": empty_cache, "FONTCONFIG_FILE": changed})
            expected = x.capture(window)
            x.close(window)
            self.assertEqual(program.wait(), 0)
            self.assertFalse(expected == before, "the new configuration draws Button1 otherwise")

            program, window = shown(x, {"XDG_CACHE_HOME": kept_cache, "FONTCONFIG_FILE": changed})
            x.wait_until(lambda: x.capture(window) == expected, "the form drawn with the new faces")
            x.close(window)
            self.assertEqual(program.wait(), 0)


if __name__ == "__main__":
    unittest.main()
