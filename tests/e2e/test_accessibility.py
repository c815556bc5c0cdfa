"""End-to-end tests of the program on the desktop's accessibility bus, read and driven through
pyatspi, the library screen readers are built on, as assistive technology would: a private X
server, a private user bus and at-spi-bus-launcher beside them.

Paths come from GLYPHSTRIP, COLOUR_PROBE and TICKING_PROGRAM. pyatspi is Debian's, for the
system's python3.
"""

import os
import subprocess
import sys
import time
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import a11yharness  # noqa: E402
import needs  # noqa: E402
import swayharness  # noqa: E402
import x11harness  # noqa: E402

PROGRAM = os.environ.get("GLYPHSTRIP", "glyphstrip")
PROBE = os.environ.get("COLOUR_PROBE", "colour_probe")
TICKING = os.environ.get("TICKING_PROGRAM", "ticking_program")
LONG_TEXT = os.environ.get("LONG_TEXT_PROGRAM", "long_text_program")
# The long text program's first label: its sentence repeated to the length asked for.
LONG_SENTENCE = "The first text goes on. "
LONG_LENGTH = 1_300_000
SAMPLE_TEXT = "天外有藍天，视野宽广无限。にちほん"
BUTTON1 = (448, 13, 89, 33)  # left, top, width, height in the stored layout
WHITE = (255, 255, 255)
WINDOW = 1  # AT-SPI coordinates relative to the top-level window
SCREEN = 0


def probe_boxes():
    output = subprocess.run([PROBE, "boxes", "1"], check=True, capture_output=True, text=True)
    return [tuple(int(v) for v in line.split()) for line in output.stdout.splitlines()]


class AccessibilityTest(unittest.TestCase):
    def setUp(self):
        self.x = x11harness.XServer()
        self.addCleanup(self.x.stop)
        self.x.start_server()
        self.bus = a11yharness.AccessibilityBus(self.x)
        self.addCleanup(self.bus.stop)
        self.bus.start()
        # libatspi finds the accessibility bus through the user bus when it is loaded.
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = self.bus.address
        os.environ["DISPLAY"] = self.x.display
        self.pyatspi = needs.module("pyatspi")
        from gi.repository import GLib

        self.context = GLib.MainContext.default()
        self.events = []

    def start(self, argv, title):
        program = self.x.run(argv, self.bus.env())
        window = self.x.find_window(title)
        application = self.wait_for(lambda: self.application(os.path.basename(argv[0])),
                                    "the application on the accessibility bus")
        return program, window, application

    def pump(self):
        while self.context.iteration(False):
            pass

    def wait_for(self, predicate, description):
        def check():
            self.pump()
            return predicate()

        return self.x.wait_until(check, description)

    def listen(self, *kinds):
        def record(event):
            self.events.append((event.type, event.detail1, event.detail2, event.any_data))

        self.pyatspi.Registry.registerEventListener(record, *kinds)
        self.addCleanup(self.pyatspi.Registry.deregisterEventListener, record, *kinds)

    def glyph_colours(self, window, boxes):
        """The inkiest pixel of each glyph's box, as the strip shows it now."""
        image = self.x.capture(window)
        return [min((image.pixel(x, y) for y in range(height) for x in range(left, left + width)),
                    key=lambda p: p[1]) for left, width, height in boxes]

    def application(self, name):
        desktop = self.pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            child = desktop.getChildAtIndex(index)
            if child is not None and child.name == name:
                return child
        return None

    def child(self, parent, role, name=None):
        for index in range(parent.childCount):
            found = parent.getChildAtIndex(index)
            if found.getRoleName() == role and (name is None or found.name == name):
                return found
        self.fail(f"{parent.name!r} has no {role} {name!r}")

    def tree(self, node):
        return (node.getRoleName(), node.name, [self.tree(child) for child in node])

    def test_a_client_sees_the_application_the_form_its_button_and_the_strip(self):
        program, window, application = self.start([PROGRAM], "Form1")
        self.x.focus(window)

        self.assertEqual(self.tree(application),
                         ("application", "glyphstrip",
                          [("frame", "Form1", [("push button", "Button1", []), ("text", "", [])])]))
        form = self.child(application, "frame", "Form1")
        button = self.child(form, "push button", "Button1")
        S = self.pyatspi
        self.wait_for(lambda: button.getState().contains(S.STATE_FOCUSED), "Button1's focus")
        states = button.getState()
        for state in (S.STATE_ENABLED, S.STATE_SENSITIVE, S.STATE_FOCUSABLE, S.STATE_FOCUSED,
                      S.STATE_SHOWING, S.STATE_VISIBLE):
            self.assertTrue(states.contains(state), S.stateToString(state))
        self.assertTrue(form.getState().contains(S.STATE_ACTIVE))
        action = button.queryAction()
        self.assertEqual([action.getName(i) for i in range(action.nActions)], ["click"])

        component = button.queryComponent()
        self.assertEqual(tuple(component.getExtents(WINDOW)), BUTTON1)
        place = self.x.geometry(window)
        on_screen = component.getExtents(SCREEN)
        self.assertEqual((on_screen.x, on_screen.y), (place["x"] + BUTTON1[0],
                                                      place["y"] + BUTTON1[1]))
        strip = self.child(form, "text").queryText()
        self.assertEqual(strip.characterCount, 0, "empty before the first refresh")

        self.x.close(window)
        self.assertEqual(program.wait(), 0)
        self.assertEqual(program.stderr(), "")

    def test_the_click_action_fills_the_strip_whose_text_and_boxes_follow_once(self):
        _, window, application = self.start([PROGRAM], "Form1")
        form = self.child(application, "frame", "Form1")
        button = self.child(form, "push button", "Button1")
        strip = self.child(form, "text")
        self.listen("object:text-changed")
        boxes = probe_boxes()

        self.assertTrue(button.queryAction().doAction(0))

        def glyphs_drawn():
            colours = self.glyph_colours(window, boxes)
            return colours if WHITE not in colours else None

        shown = self.wait_for(glyphs_drawn, "the strip's glyphs on the screen")
        text = strip.queryText()
        self.assertEqual(text.getText(0, -1), SAMPLE_TEXT)
        self.assertEqual(text.characterCount, len(SAMPLE_TEXT))
        place = self.x.geometry(window)
        for offset, (left, width, height) in enumerate(boxes):
            self.assertEqual(tuple(text.getCharacterExtents(offset, WINDOW)),
                             (left, 0, width, height), offset)
            self.assertEqual(tuple(text.getCharacterExtents(offset, SCREEN)),
                             (place["x"] + left, place["y"], width, height), offset)

        # The timer recolours the strip every 200 ms; its text stays, so nothing more is said.
        for _ in range(2):
            before = shown

            def recoloured():
                colours = self.glyph_colours(window, boxes)
                return colours if colours != before else None

            shown = self.wait_for(recoloured, "new colours")
        self.pump()
        self.assertEqual(self.events, [("object:text-changed:insert", 0, len(SAMPLE_TEXT),
                                        SAMPLE_TEXT)])

    def test_the_hovered_glyph_is_the_caret_and_its_moves_are_said(self):
        _, window, application = self.start([PROGRAM], "Form1")
        strip = self.child(self.child(application, "frame", "Form1"), "text")
        self.child(self.child(application, "frame", "Form1"), "push button").queryAction().doAction(0)
        text = strip.queryText()
        self.wait_for(lambda: text.characterCount == len(SAMPLE_TEXT), "the strip's text")
        self.assertEqual(text.caretOffset, -1, "nothing hovered yet")
        self.listen("object:text-caret-moved")
        left, width, height = probe_boxes()[3]

        self.x.move(window, left + width // 2, height // 2)

        self.wait_for(lambda: text.caretOffset == 3, "the fourth glyph as the caret")
        self.wait_for(lambda: self.events, "the caret's move to be said")
        self.assertEqual([(kind, offset) for kind, offset, _, _ in self.events],
                         [("object:text-caret-moved", 3)])

    def test_the_error_box_is_an_alert_with_its_message_and_an_ok_button(self):
        name = os.path.basename(TICKING)
        _, _, application = self.start([TICKING], name)
        box = self.wait_for(lambda: next((c for c in application if c.getRoleName() == "alert"),
                                         None), "the error box")
        self.x.focus(self.x.find_window(name))
        self.assertEqual(box.name, name)
        self.assertEqual(box.description, "", "the message is read once, as the label's text")
        message = self.child(box, "label")
        self.assertEqual(message.queryText().getText(0, -1), "Tick 1 failed.")
        ok = self.child(box, "push button", "OK")
        self.wait_for(lambda: ok.getState().contains(self.pyatspi.STATE_FOCUSED), "OK's focus")

        self.assertTrue(ok.queryAction().doAction(0))
        self.wait_for(lambda: all(c.getRoleName() != "alert" for c in application),
                      "the box to leave the application")

    def test_a_long_text_read_in_pieces_is_made_once_not_once_a_call(self):
        program, window, application = self.start([LONG_TEXT, str(LONG_LENGTH)], "Long text")
        expected = (LONG_SENTENCE * (LONG_LENGTH // len(LONG_SENTENCE) + 1))[:LONG_LENGTH]
        # By index: a label's name is its whole text.
        form = application.getChildAtIndex(0)
        first = form.getChildAtIndex(0).queryText()
        self.assertEqual(first.characterCount, LONG_LENGTH)
        offsets = range(7, LONG_LENGTH - 10, LONG_LENGTH // 100)
        self.assertEqual([first.getText(o, o + 10) for o in offsets],
                         [expected[o:o + 10] for o in offsets])
        self.assertEqual([first.getCharacterAtOffset(o) for o in offsets],
                         [ord(expected[o]) for o in offsets])
        character = self.pyatspi.TEXT_BOUNDARY_CHAR
        self.assertEqual([first.getTextAtOffset(o, character) for o in offsets],
                         [(expected[o], o, o + 1) for o in offsets])
        second = form.getChildAtIndex(1).queryText()
        self.assertEqual(second.getText(0, 18), "A second one too! ")

        self.x.close(window)
        self.assertEqual(program.wait(), 0)
        # The bridge's first look at each label and once for all the calls that read it, give or
        # take a change the window reports as it starts; made per call it would be over 300.
        made = int(program.wait_for_line(r"^texts made ").split()[-1])
        self.assertLess(made, 10)


class WaylandAccessibilityTest(unittest.TestCase):
    """The same tree and action for the program as a native client of a Wayland compositor,
    which tells no client where its windows are: screen coordinates are the window's own."""

    def setUp(self):
        self.wayland = swayharness.Sway()
        self.addCleanup(self.wayland.stop)
        self.wayland.start()
        self.bus = a11yharness.AccessibilityBus(self.wayland)
        self.addCleanup(self.bus.stop)
        self.bus.start()
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = self.bus.address
        os.environ.pop("DISPLAY", None)
        self.pyatspi = needs.module("pyatspi")

    def test_the_click_action_fills_the_strip_whose_boxes_are_in_window_coordinates(self):
        self.wayland.run([PROGRAM], self.bus.env())
        self.wayland.find_window("Form1")

        def application():
            desktop = self.pyatspi.Registry.getDesktop(0)
            found = [desktop.getChildAtIndex(i) for i in range(desktop.childCount)]
            return next((a for a in found if a is not None and a.name == "glyphstrip"), None)

        app = self.wayland.wait_until(application, "the application on the accessibility bus")
        form = app.getChildAtIndex(0)
        self.assertEqual((form.getRoleName(), form.name), ("frame", "Form1"))
        roles = [(c.getRoleName(), c.name) for c in form]
        self.assertEqual(roles, [("push button", "Button1"), ("text", "")])
        button, strip = form.getChildAtIndex(0), form.getChildAtIndex(1).queryText()
        # The compositor activates the new toplevel; the form and its focus follow.
        S = self.pyatspi
        self.wayland.wait_until(lambda: form.getState().contains(S.STATE_ACTIVE), "Form1 active")
        self.wayland.wait_until(lambda: button.getState().contains(S.STATE_FOCUSED),
                                "Button1's focus")

        self.assertTrue(button.queryAction().doAction(0))

        self.wayland.wait_until(lambda: strip.characterCount == len(SAMPLE_TEXT), "the strip")
        self.assertEqual(strip.getText(0, -1), SAMPLE_TEXT)
        left, width, height = probe_boxes()[5]
        self.assertEqual(tuple(strip.getCharacterExtents(5, WINDOW)), (left, 0, width, height))
        self.assertEqual(tuple(strip.getCharacterExtents(5, SCREEN)), (left, 0, width, height))


class NoAccessibilityBusTest(unittest.TestCase):
    def test_without_a_user_bus_or_an_accessibility_bus_the_program_runs_and_says_nothing(self):
        with x11harness.XServer() as x:
            environments = [x.env({"XDG_RUNTIME_DIR": "/nonexistent"})]
            environments[0].pop("DBUS_SESSION_BUS_ADDRESS", None)
            bus = a11yharness.UserBus()
            try:
                environments.append(x.env({"DBUS_SESSION_BUS_ADDRESS": bus.address}))
                for env in environments:
                    env.pop("AT_SPI_BUS_ADDRESS", None)
                    program = x.run([PROGRAM], env)
                    window = x.find_window("Form1")
                    x.close(window)
                    self.assertEqual(program.wait(), 0)
                    self.assertEqual(program.stderr(), "")
            finally:
                bus.stop()


if __name__ == "__main__":
    unittest.main()
