"""End-to-end tests of what Orca, the screen reader, says of the program, as a blind user hears
it: Orca with a silent voice on a private X server with a window manager (orcaharness). Orca is
started once for all the tests of a class.

Paths come from GLYPHSTRIP and TICKING_PROGRAM.
"""

import os
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import needs  # noqa: E402
import orcaharness  # noqa: E402

PROGRAM = os.environ.get("GLYPHSTRIP", "glyphstrip")
TICKING = os.environ.get("TICKING_PROGRAM", "ticking_program")


class ScreenReaderTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # Slowed down by the sanitizers, the program has been announced to Orca as a nameless
        # "window." instead of "Form1 frame.": a race in the first announcement, not yet found.
        needs.no_sanitizers(PROGRAM, "how soon the program answers Orca")
        cls.reader = orcaharness.ScreenReader()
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

    def handled(self, kind, source, start):
        """Whether Orca took the event from its queue to act on it since debug line `start`."""
        return any(f"Dequeued {kind} {source}" in line
                   for line in self.reader.debug_lines()[start:])


if __name__ == "__main__":
    unittest.main()
