"""End-to-end tests of what Orca, the screen reader, says of the program, as a blind user hears
it: Orca with a silent voice on a private X server with a window manager (orcaharness). Orca is
started once for all the tests of a class.

Paths come from GLYPHSTRIP and TICKING_PROGRAM.
"""

import itertools
import os
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import needs  # noqa: E402
import orcaharness  # noqa: E402

PROGRAM = os.environ.get("GLYPHSTRIP", "glyphstrip")
TICKING = os.environ.get("TICKING_PROGRAM", "ticking_program")
SAMPLE_TEXT = "天外有藍天，视野宽广无限。にちほん"
WINDOW = 1  # AT-SPI coordinates relative to the top-level window
BUTTON_FACE = (240, 240, 240)  # where the strip shows no glyphs yet
# at-spi2-registryd waits this many seconds for a listener that does not answer a key (once;
# then it answers at once); the program waits 0.4 s for the registry, once.
REGISTRY_WAIT = 3.0


class ReaderTestCase(unittest.TestCase):
    """Orca for all the tests of a class, started with the class's READER options."""

    READER = {}

    @classmethod
    def setUpClass(cls):
        cls.reader = orcaharness.ScreenReader(**cls.READER)
        try:
            cls.reader.start()
        except BaseException:
            cls.reader.stop()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.reader.stop()

    def tearDown(self):
        self.reader.x.stop_programs()

    def show_program(self):
        """Starts the program and waits for Orca to present it; its window."""
        self.show_program_process()
        return self.reader.x.find_window("Form1")

    def show_program_process(self):
        start = len(self.reader.spoken())
        program = self.reader.run([PROGRAM])
        self.reader.wait_for_speech(["Form1 frame.", "Button1 push button."], start)
        return program

    def strip(self, program):
        """The Text of the strip of `program`, read through pyatspi beside Orca."""
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = self.reader.bus.address
        pyatspi = needs.module("pyatspi")
        from gi.repository import GLib

        def application():
            # The registry's news of applications come as events.
            while GLib.MainContext.default().iteration(False):
                pass
            return next((a for a in pyatspi.Registry.getDesktop(0)
                         if a is not None and a.get_process_id() == program.pid), None)

        form = self.reader.x.wait_until(application, "the program on the bus")[0]
        return next(c for c in form if c.getRoleName() == "text").queryText()

    def released(self, start):
        """The number of the debug line after the first key release Orca took since line
        `start`, or None."""
        lines = self.reader.debug_lines()
        return next((at + 1 for at in range(start, len(lines))
                     if "PROCESS ATSPI_KEY_RELEASED_EVENT" in lines[at]), None)


class ScreenReaderTest(ReaderTestCase):
    def test_the_window_and_its_focused_button_are_spoken_when_it_appears(self):
        start = len(self.reader.spoken())
        self.reader.run([PROGRAM])
        self.reader.wait_for_speech(["Form1 frame.", "Button1 push button."], start)

    def test_the_error_box_is_spoken_as_an_alert_with_its_message_and_its_ok_button(self):
        start = len(self.reader.spoken())
        name = os.path.basename(TICKING)
        self.reader.run([TICKING])
        after = self.reader.wait_for_speech([f"alert {name}.", "Tick 1 failed.",
                                             "OK push button."], start)
        said = self.reader.spoken()[start:after]
        self.assertEqual(said.count("Tick 1 failed."), 1, said)

    def test_focus_going_to_another_window_and_back_deactivates_and_activates_the_form(self):
        x = self.reader.x
        start = len(self.reader.spoken())
        self.reader.run([PROGRAM])
        form = x.find_window("Form1")
        self.reader.wait_for_speech(["Form1 frame.", "Button1 push button."], start)
        # A window of no accessible toolkit, which the window manager gives the focus: Orca
        # hears only what the program says.
        start = len(self.reader.debug_lines())
        x.run(["xmessage", "-name", "Other", "-title", "Other", "another window"],
              self.reader.env())
        x.find_window("Other")
        x.wait_until(lambda: self.handled("window:deactivate", "[frame | Form1]", start),
                     "Orca to handle the deactivation of Form1")

        start = len(self.reader.debug_lines())
        x.tool(["xdotool", "windowactivate", "--sync", str(form)])
        x.wait_until(lambda: self.handled("window:activate", "[frame | Form1]", start),
                     "Orca to handle the activation of Form1")

    def test_where_am_i_is_spoken_and_goes_no_further_while_return_clicks_the_button(self):
        program = self.show_program_process()
        # Keys reach the program in order, each after the registry's answer for the one before:
        # once Orca has heard a key released, the program has dealt with its press, and what it
        # answers after that shows whether the press clicked Button1.
        for key, spoken, length in (("KP_Enter", "Button1 push button.", 0),
                                    ("Return", None, len(SAMPLE_TEXT))):
            with self.subTest(key=key):
                said = len(self.reader.spoken())
                start = len(self.reader.debug_lines())
                self.reader.x.tool(["xdotool", "key", key])
                self.reader.x.wait_until(lambda: self.released(start),
                                         f"Orca to hear {key} released")
                self.assertEqual(self.strip(program).characterCount, length)
                if spoken is not None:
                    self.reader.wait_for_speech([spoken], said)

    def test_a_reader_that_stops_answering_costs_one_key_its_bound_and_the_ticks_go_on(self):
        x = self.reader.x
        form = self.show_program()
        self.reader.pause()
        # The first key waits the bound for an answer and every key after it passes at once:
        # the strip fills before ten keys could have waited the bound each, and before the
        # registry has given up waiting for Orca.
        x.tool(["xdotool", "key"] + ["a"] * 9 + ["Return"])
        x.wait_until(lambda: x.capture(form).pixel(20, 5) != BUTTON_FACE, "the strip to fill",
                     timeout=REGISTRY_WAIT - 0.5)
        for _ in range(2):
            shown = x.capture(form)
            x.wait_until(lambda: x.capture(form) != shown, "a tick to recolour the strip")
        self.reader.resume()
        said = len(self.reader.spoken())
        x.tool(["xdotool", "key", "KP_Enter"])
        self.reader.wait_for_speech(["Button1 push button."], said)

    def handled(self, kind, source, start):
        """Whether Orca took the event from its queue to act on it since debug line `start`."""
        return any(f"Dequeued {kind} {source}" in line
                   for line in self.reader.debug_lines()[start:])


class MouseReviewTest(ReaderTestCase):
    READER = {"settings": {"enableMouseReview": True}, "window_manager": orcaharness.OPENBOX}

    def test_each_word_of_the_strip_is_spoken_under_the_mouse(self):
        program = self.show_program_process()
        form = self.reader.x.find_window("Form1")
        self.reader.x.tool(["xdotool", "key", "Return"])
        strip = self.strip(program)
        self.reader.x.wait_until(lambda: strip.characterCount == len(SAMPLE_TEXT), "the strip")
        # Coming over the strip, Orca reads it whole; moving over it, the word under the mouse.
        for glyph, spoken in ((0, f"{SAMPLE_TEXT}."), (9, "视野宽广无限。"), (14, "にちほん"),
                              (2, "天外有藍天，")):
            with self.subTest(glyph=glyph):
                left, top, width, height = strip.getCharacterExtents(glyph, WINDOW)
                self.hover(form, left + width // 2, top + height // 2, spoken)

    def hover(self, form, x, y, spoken):
        """Moves the mouse to (x, y) of `form` until Orca says `spoken`. Orca takes a word it
        read within the last half second as said already, also when it read it as part of a
        longer text; the mouse goes back and forth by a pixel until that time is over."""
        said = len(self.reader.spoken())
        moves = itertools.cycle((0, 1))

        def heard():
            self.reader.x.tool(["xdotool", "mousemove", "--window", str(form),
                                str(x + next(moves)), str(y)])
            return self.reader.wait_for_speech([spoken], said, timeout=0.25, fail=False)

        self.reader.x.wait_until(heard, f"Orca to say {spoken!r} under the mouse")


if __name__ == "__main__":
    unittest.main()
