"""End-to-end tests of glyphstrip as a native Wayland client, with no X server at all: under
sway's headless backend (input through a virtual keyboard and pointer, pictures through grim),
and under weston's headless backend, which has no seat.

Paths come from GLYPHSTRIP (the program), LAYOUT_PROBE (the layout the program should show at
a resolution), TICKING_PROGRAM (a program whose timer fails), WSI_PROBE (the window system's
probe) and WAYLAND_VIRTUAL_POINTER (the pointer client).
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

import needs  # noqa: E402
import desktopharness  # noqa: E402
import swayharness  # noqa: E402
import x11harness  # noqa: E402
from layoutprobe import Layout  # noqa: E402
from test_desktop import (BUTTON_FACE, WHITE, outlined, reddish_glyph_pixel,  # noqa: E402
                          strip_empty, strip_filled)

PROGRAM = os.environ.get("GLYPHSTRIP", "glyphstrip")
TICKING_PROGRAM = os.environ.get("TICKING_PROGRAM", "ticking_program")
WSI_PROBE = os.environ.get("WSI_PROBE", "wsi_probe")
PROBE_BACKGROUND = (0x20, 0x60, 0xA0)
PROBE_MARKER = (0xF0, 0xC0, 0x10)
EVEN = (0x20, 0x60, 0xA0)  # the ticking program's form after an even tick
ODD = (0xF0, 0xC0, 0x10)
ERROR_RED = (232, 17, 35)
BLACK = (0, 0, 0)


PANEL_WIDTH = 450  # the strip panel's width, set by the program in pixels at every resolution


def without_the_wayland_library(test):
    """A library path whose libwayland-client.so.0 is an empty file, which the program cannot
    load, as on a system without the library."""
    directory = tempfile.mkdtemp(prefix="glyphstrip-nowayland-")
    test.addCleanup(shutil.rmtree, directory)
    open(os.path.join(directory, "libwayland-client.so.0"), "wb").close()
    return directory


def visible_strip_filled(image, layout):
    """Whether the glyphs that fit in the panel show the strip's reddish shades."""
    visible = [box for box in layout.boxes if box[0] + box[1] <= PANEL_WIDTH]
    return sum(reddish_glyph_pixel(image, box) for box in visible) >= len(visible) - 2


def form_colour_beyond_the_controls(image):
    """Whether the window shows the form's colour right of the button and below the strip
    panel, whose 150 pixels reach below the stored size, on a grid of points out to its
    edges."""
    points = [(x, y) for x in range(0, image.width, 16) for y in range(0, image.height, 16)
              if x >= 537 or y >= 150]
    points += [(image.width - 1, image.height - 1)]
    return all(image.pixel(x, y) == BUTTON_FACE for x, y in points)


class SwayTestCase(unittest.TestCase):
    scale = 1

    @classmethod
    def setUpClass(cls):
        cls.layout = Layout(96 * cls.scale)

    def setUp(self):
        self.wayland = swayharness.Sway(scale=self.scale)
        self.addCleanup(self.wayland.stop)
        self.wayland.start()

    def start_program(self):
        self.program = self.wayland.run([PROGRAM])
        self.window = self.wayland.find_window("Form1")
        self.wait_for_capture(lambda image: image.pixel(5, 5) == WHITE, "the white square")

    def point_until(self, x, y, predicate, description):
        """Points at (x, y) of the window, and again a pixel aside and back, until `predicate`
        holds. Sway may still be moving a window it has just shown into its place (it has been
        seen 25 pixels off at first), and a move made before then lands beside the window and
        no entering follows it."""
        aside = [0]

        def check():
            self.wayland.pointer.move(self.window, x + aside[0], y)
            aside[0] ^= 1
            return predicate()

        self.wayland.wait_until(check, description)

    def wait_for_capture(self, predicate, description):
        shots = []

        def check():
            shots.append(self.wayland.capture(self.window))
            return predicate(shots[-1])

        self.wayland.wait_until(check, description)
        return shots[-1]


class SwayTest(SwayTestCase):
    def test_the_window_is_form1_at_its_stored_size_with_the_app_id(self):
        self.start_program()
        self.assertEqual((self.window.width, self.window.height), (572, 54))
        self.assertEqual(self.window.app_id, "org.glyphstrip.glyphstrip")
        image = self.wayland.capture(self.window)
        self.assertEqual((image.width, image.height), (572, 54))
        self.assertEqual(image.pixel(571, 53), BUTTON_FACE)
        self.assertTrue(strip_empty(image))

    def test_space_on_the_focused_button_fills_the_strip(self):
        self.wayland.keyboard()
        self.start_program()
        self.wayland.type(" ")
        self.wait_for_capture(lambda image: strip_filled(image, self.layout), "the strip after Space")

    def test_keys_from_new_virtual_keyboards_each_with_its_keymap_are_taken(self):
        self.wayland.keyboard()
        self.start_program()
        self.wayland.type("a")
        self.wayland.key("Tab")
        self.wayland.type("Z")
        self.wayland.type(" ")
        self.wayland.key("Return")
        self.wayland.type("x")
        self.wait_for_capture(lambda image: strip_filled(image, self.layout), "the strip")
        self.assertTrue(self.program.running(), self.program.stderr())

    def test_the_pointer_over_the_fourth_glyph_outlines_it(self):
        self.start_program()
        self.wayland.pointer.click(self.window, *self.layout.button_centre)
        self.wait_for_capture(lambda image: strip_filled(image, self.layout), "the strip after a click")
        left, width, height = self.layout.boxes[3]
        self.wayland.pointer.move(self.window, left + width // 2, height // 2)
        # The outline stays on the glyph pointed at last, so the pointer's picture moves away
        # before the outline is looked at.
        self.wayland.pointer.move(self.window, self.window.width + 50, 10)
        self.wait_for_capture(lambda image: outlined(image, self.layout.boxes[3]),
                              "the fourth glyph's outline")

    def test_the_launch_token_activates_the_window_and_the_pointer_gets_the_arrow(self):
        self.program = self.wayland.run([PROGRAM], {"WAYLAND_DEBUG": "client",
                                                    "XDG_ACTIVATION_TOKEN": "launch-token-1",
                                                    "XCURSOR_THEME": "no-such-theme"})
        self.window = self.wayland.find_window("Form1")
        self.wayland.wait_until(
            lambda: re.search(r'xdg_activation_v1@\d+\.activate\("launch-token-1", wl_surface@',
                              self.program.stderr()), "the activation with the launch token")
        # A compositor shows no cursor over a client's surface until the client sets one; a
        # theme that is missing still gives libwayland-cursor's own arrow.
        self.point_until(20, 20, lambda: re.search(
            r"wl_pointer@\d+\.set_cursor\(\d+, wl_surface@\d+, \d+, \d+\)",
            self.program.stderr()), "a cursor set on entering")
        self.assertEqual(len(re.findall(r"\.activate\(", self.program.stderr())), 1)

    def test_after_the_output_is_rescaled_the_cursor_is_set_again_at_the_new_size(self):
        self.program = self.wayland.run([PROGRAM], {"WAYLAND_DEBUG": "client",
                                                    "XCURSOR_SIZE": "24"})
        self.window = self.wayland.find_window("Form1")
        self.point_until(20, 20, lambda: cursor_pictures(self.program.stderr()), "a cursor")
        self.assertEqual(cursor_pictures(self.program.stderr())[-1], (24, 24, 1))
        for scale, picture in ((2, (48, 48, 2)), (1, (24, 24, 1))):
            with self.subTest(scale=scale):
                before = len(self.program.stderr())
                self.wayland.tool(["swaymsg", f"output * scale {scale}"])
                self.wayland.wait_until(
                    lambda scale=scale, before=before: re.search(
                        rf"wl_output@\d+\.scale\({scale}\)", self.program.stderr()[before:]),
                    f"the output at scale {scale}")
                for x in (30, 40):  # the cursor follows at the next move, wherever it enters
                    self.wayland.pointer.move(self.window, x, 20)
                self.wayland.wait_until(
                    lambda picture=picture: cursor_pictures(self.program.stderr())[-1] == picture,
                    f"the cursor at {picture[0]} px, buffer scale {picture[2]}")

    def test_a_resize_by_the_compositor_gives_the_form_its_new_size_painted(self):
        self.start_program()
        # The size asked for includes sway's title bar and border.
        self.wayland.tool(["swaymsg", f"[con_id={self.window.id}]", "resize", "set", "700", "200"])
        self.window = self.wayland.wait_until(
            lambda: next((w for w in [self.wayland.locate(self.window)]
                          if w.width > 600 and w.height > 100), None), "the new size")
        width, height = self.window.width, self.window.height
        self.wait_for_capture(lambda image: (image.width, image.height) == (width, height)
                              and image.pixel(width - 10, height - 10) == BUTTON_FACE,
                              "the new area painted")

    def test_a_large_window_shows_the_forms_colour_around_its_controls_from_buffers_their_size(
            self):
        self.program = self.wayland.run([PROGRAM], {"WAYLAND_DEBUG": "client"})
        self.window = self.wayland.find_window("Form1")
        self.wait_for_capture(lambda image: image.pixel(5, 5) == WHITE, "the white square")
        self.wayland.pointer.click(self.window, *self.layout.button_centre)
        self.wait_for_capture(lambda image: strip_filled(image, self.layout), "the strip")
        # Larger, then back to about the stored size (sway's title bar and border included).
        for asked in ((1100, 600), (590, 90)):
            with self.subTest(size=asked):
                self.wayland.tool(["swaymsg", f"[con_id={self.window.id}]", "resize", "set",
                                   *map(str, asked)])
                self.window = self.wayland.wait_until(
                    lambda asked=asked: next(
                        (w for w in [self.wayland.locate(self.window)]
                         if asked[0] - 40 < w.width <= asked[0]), None), "the new size")
                size = (self.window.width, self.window.height)
                # The pointer's picture goes where only controls lie.
                self.wayland.pointer.move(self.window, *self.layout.button_centre)
                self.wait_for_capture(
                    lambda image, size=size: (image.width, image.height) == size
                    and form_colour_beyond_the_controls(image)
                    and strip_filled(image, self.layout), "the form's colour and the strip")
        # The compositor scales the colour itself: no buffer ever reaches past the controls, the
        # button's right edge and the strip panel's 150 pixels.
        sizes = [tuple(map(int, found)) for found in re.findall(
            r"create_buffer\(new id wl_buffer@\d+, 0, (\d+), (\d+),", self.program.stderr())]
        self.assertLessEqual(max(width for width, _ in sizes), 537, sizes)
        self.assertLessEqual(max(height for _, height in sizes), 150, sizes)

    def test_sigterm_ends_the_program_with_zero(self):
        self.start_program()
        os.kill(self.program.pid, signal.SIGTERM)
        self.assertEqual(self.program.wait(), 0, self.program.stderr())

    def test_a_file_size_limit_too_small_for_a_frame_buffer_ends_with_a_message_and_one(self):
        # The first buffer of the window's painted part, the controls' 5xx x 54 pixels, is a
        # memory file of more than 108,000 bytes.
        program = self.wayland.run(["prlimit", "--fsize=102400", PROGRAM])
        self.assertEqual(program.wait(), 1, program.stderr())
        self.assertRegex(program.stderr(),
                         r"glyphstrip: cannot show 5\d\d x 54 pixels of a window: cannot make a "
                         r"frame buffer: ftruncate: File too large \(beyond the file size limit, "
                         r"ulimit -f\)")

    def test_losing_the_compositor_ends_the_program_with_a_message_and_one(self):
        self.start_program()
        self.wayland.stop_compositor()
        self.assertEqual(self.program.wait(), 1)
        self.assertIn("glyphstrip: lost the connection to the display", self.program.stderr())


class ShownBackgroundTest(SwayTestCase):
    """The window system's probe with the background shown by the compositor: it presents only
    its squares, 10 pixels each, and a right click clears the one there."""

    def test_squares_far_apart_show_the_colour_between_and_go_when_cleared(self):
        self.program = self.wayland.run([WSI_PROBE, "--background"])
        self.program.wait_for_line(r"^ShowsBackground")
        self.window = self.wayland.find_window("wsi-probe")
        self.wait_for_capture(lambda image: image.pixel(160, 100) == PROBE_BACKGROUND,
                              "the colour")
        squares = ((40, 40), (280, 160))
        # Between them lies what was never presented; the corners are in neither square.
        between = ((160, 100), (280, 40), (40, 160), (34, 34), (286, 166))

        def shows(image, marked):
            return (all(image.pixel(*square) == PROBE_MARKER for square in marked)
                    and all(image.pixel(*square) == PROBE_BACKGROUND
                            for square in set(squares) - set(marked))
                    and all(image.pixel(*point) == PROBE_BACKGROUND for point in between))

        for square in squares:
            self.wayland.pointer.click(self.window, *square)
        # The pointer's picture goes where it covers nothing the test looks at.
        self.wayland.pointer.move(self.window, 300, 10)
        self.wait_for_capture(lambda image: shows(image, squares), "both squares")
        for cleared, kept in ((squares[0], squares[1:]), (squares[1], ())):
            self.wayland.pointer.click(self.window, *cleared, "right")
            self.wayland.pointer.move(self.window, 300, 10)
            self.wait_for_capture(lambda image, kept=kept: shows(image, kept),
                                  f"the square at {cleared} cleared")


class MessageBoxTest(SwayTestCase):
    def test_the_box_of_a_failed_tick_is_a_child_window_over_a_form_that_keeps_ticking(self):
        self.wayland.keyboard()
        program = self.wayland.run([TICKING_PROGRAM], {"WAYLAND_DEBUG": "client"})
        form = self.wayland.find_window("Ticking")
        box = self.wayland.find_window(os.path.basename(TICKING_PROGRAM))
        self.wayland.wait_until(
            lambda: re.search(r"xdg_toplevel@\d+\.set_parent\(xdg_toplevel@\d+\)",
                              program.stderr()), "the box made a child of the form")
        shots = []
        self.wayland.wait_until(lambda: shots.append(self.wayland.capture(box)) or
                                shots[-1].pixel(28, 14) == ERROR_RED, "the error icon")
        picture, box = shots[-1], self.wayland.locate(box)
        ok_left = (box.width - 75) // 2
        ok_top = box.height - 10 - 23
        self.assertEqual(picture.pixel(ok_left + 3, ok_top + 3), BLACK, "OK has the focus")
        for colour in (EVEN, ODD):
            self.wayland.wait_until(lambda: self.wayland.capture(form).pixel(5, 5) == colour,
                                    f"the form ticking to {colour} under the box")

        self.wayland.key("Return")
        title = os.path.basename(TICKING_PROGRAM)
        self.wayland.wait_until(lambda: all(w.title != title for w in self.wayland.windows()),
                                "the box to go")
        for colour in (EVEN, ODD):
            self.wayland.wait_until(lambda: self.wayland.capture(form).pixel(5, 5) == colour,
                                    f"the form still ticking to {colour}")
        os.kill(program.pid, signal.SIGTERM)
        self.assertEqual(program.wait(), 0)


class ScaledSwayTest(SwayTestCase):
    scale = 2

    def test_at_output_scale_2_the_layout_is_for_192_ppi_at_the_same_size_on_the_desktop(self):
        self.assertEqual(self.layout.client, (1144, 108))
        self.start_program()
        self.assertEqual((self.window.width, self.window.height), (572, 54))
        image = self.wayland.capture(self.window)
        self.assertEqual((image.width, image.height), self.layout.client)
        self.wayland.pointer.click(self.window, *(c // 2 for c in self.layout.button_centre))
        self.wait_for_capture(lambda image: visible_strip_filled(image, self.layout),
                              "the strip in 34-pixel type")


class BackendChoiceTest(unittest.TestCase):
    """GLYPHSTRIP_BACKEND and the desktop session's variables, where the choice cannot be opened."""

    def run_program(self, env):
        runtime = tempfile.mkdtemp(prefix="glyphstrip-choice-")
        self.addCleanup(shutil.rmtree, runtime)
        base = {k: v for k, v in os.environ.items()
                if k not in ("DISPLAY", "WAYLAND_DISPLAY", "GLYPHSTRIP_BACKEND",
                             "XDG_SESSION_TYPE")}
        base["XDG_RUNTIME_DIR"] = runtime
        result = subprocess.run([PROGRAM], env={**base, **env}, stdin=subprocess.DEVNULL,
                                capture_output=True, timeout=30)
        return result.returncode, result.stderr.decode()

    def test_a_choice_that_cannot_be_opened_says_why_and_ends_with_one(self):
        no_library = without_the_wayland_library(self)
        cases = [
            ({"GLYPHSTRIP_BACKEND": "wayland", "WAYLAND_DISPLAY": "glyphstrip-none",
              "DISPLAY": ":0"},
             'GLYPHSTRIP_BACKEND=wayland asks for that window system, but cannot connect to '
             'the Wayland compositor "glyphstrip-none"'),
            ({"GLYPHSTRIP_BACKEND": "x11", "WAYLAND_DISPLAY": "glyphstrip-none"},
             "GLYPHSTRIP_BACKEND=x11 asks for that window system, but DISPLAY is unset"),
            ({"GLYPHSTRIP_BACKEND": "mir"}, 'GLYPHSTRIP_BACKEND is "mir"; it can be wayland or x11'),
            ({"WAYLAND_DISPLAY": "glyphstrip-none"},
             'cannot connect to the Wayland compositor "glyphstrip-none"'),
            ({"XDG_SESSION_TYPE": "wayland"},
             "cannot open a display: no X11 or Wayland display was found"),
            ({"WAYLAND_DISPLAY": "glyphstrip-none", "LD_LIBRARY_PATH": no_library},
             "cannot load libwayland-client.so.0, which the Wayland backend needs: "),
            ({"GLYPHSTRIP_BACKEND": "wayland", "DISPLAY": ":0", "LD_LIBRARY_PATH": no_library},
             "GLYPHSTRIP_BACKEND=wayland asks for that window system, but cannot load "
             "libwayland-client.so.0"),
        ]
        for env, message in cases:
            with self.subTest(env=env):
                code, stderr = self.run_program(env)
                self.assertEqual(code, 1, stderr)
                self.assertIn("glyphstrip: " + message, stderr)


class WaylandFirstTest(SwayTestCase):
    def test_a_wayland_session_with_a_display_too_runs_on_wayland(self):
        program = self.wayland.run([PROGRAM], {"DISPLAY": ":65000"})
        self.wayland.find_window("Form1")
        self.assertTrue(program.running())

    def test_a_wayland_session_without_the_wayland_library_runs_on_its_x_display(self):
        x = x11harness.XServer()
        self.addCleanup(x.stop)
        x.start_server()
        program = self.wayland.run([PROGRAM], {"DISPLAY": x.display,
                                               "LD_LIBRARY_PATH": without_the_wayland_library(self)})
        x.find_window("Form1")
        self.assertTrue(program.running())
        self.assertEqual(self.wayland.windows(), [])

    def test_a_wayland_session_type_finds_the_compositors_usual_socket(self):
        runtime = tempfile.mkdtemp(prefix="glyphstrip-runtime-")
        self.addCleanup(shutil.rmtree, runtime)
        os.symlink(os.path.join(self.wayland.runtime, self.wayland.display),
                   os.path.join(runtime, "wayland-0"))
        env = {k: v for k, v in self.wayland.env().items() if k != "WAYLAND_DISPLAY"}
        env.update({"XDG_RUNTIME_DIR": runtime, "XDG_SESSION_TYPE": "wayland"})
        program = x11harness.Program([PROGRAM], env)
        self.addCleanup(program.kill)
        self.wayland.find_window("Form1")
        self.assertTrue(program.running())


def frame_surface(log):
    """The id of the surface of the frame the program draws itself, from its protocol log: the
    subsurface placed below the window's surface (what the program paints lies on one above)."""
    for subsurface, surface in re.findall(
            r"get_subsurface\(new id wl_subsurface@(\d+), wl_surface@(\d+)", log):
        if re.search(rf"wl_subsurface@{subsurface}\.place_below\(", log):
            return surface
    return None


def configured_states(log):
    """The size of the states array of each xdg_toplevel configure the program was sent, in
    bytes: four per state."""
    return [int(n) for n in re.findall(r"xdg_toplevel@\d+\.configure\(\d+, \d+, array\[(\d+)\]\)",
                                       log)]


def pointer_position(log):
    """The surface the pointer is over and where on it, by the program's protocol log; None
    before the pointer first enters."""
    place = None
    for line in log.splitlines():
        entered = re.search(r"wl_pointer@\d+\.enter\(\d+, wl_surface@(\d+), ([-\d.]+), ([-\d.]+)\)",
                            line)
        moved = re.search(r"wl_pointer@\d+\.motion\(\d+, ([-\d.]+), ([-\d.]+)\)", line)
        if entered:
            place = (entered.group(1), float(entered.group(2)), float(entered.group(3)))
        elif moved and place:
            place = (place[0], float(moved.group(1)), float(moved.group(2)))
        elif re.search(r"wl_pointer@\d+\.leave\(", line):
            place = None
    return place


def cursor_pictures(log):
    """The picture of each cursor the program set, by its protocol log: the width and height of
    the buffer on the cursor's surface and that surface's buffer scale."""
    buffers, attached, scales, pictures = {}, {}, {}, []
    for line in log.splitlines():
        if found := re.search(r"create_buffer\(new id wl_buffer@(\d+), \d+, (\d+), (\d+),", line):
            buffers[found.group(1)] = (int(found.group(2)), int(found.group(3)))
        elif found := re.search(r"wl_surface@(\d+)\.set_buffer_scale\((\d+)\)", line):
            scales[found.group(1)] = int(found.group(2))
        elif found := re.search(r"wl_surface@(\d+)\.attach\(wl_buffer@(\d+)", line):
            attached[found.group(1)] = buffers.get(found.group(2))
        elif found := re.search(r"wl_pointer@\d+\.set_cursor\(\d+, wl_surface@(\d+),", line):
            size = attached.get(found.group(1)) or (0, 0)
            pictures.append((*size, scales.get(found.group(1), 1)))
    return pictures


def frame_origin(point_at, screen, surfaces):
    """Where the top-left corner of the program's own frame lies on a screen of `screen`'s
    size, found by pointing at the points of a grid until one is over the window (`point_at`
    moves the pointer and says where the program saw it come); None when none is. A point
    counts once the point beside it says the same, as a compositor may report a crossing on
    the way before the point itself. `surfaces` are the ids of the frame's and the client
    area's surfaces; the client area starts 4 px right of the frame's left edge and 24 px
    below its top."""
    frame, client = surfaces

    def origin(x, y):
        place = point_at(x, y)
        if place and place[0] == frame:
            return (x - round(place[1]), y - round(place[2]))
        if place and place[0] == client:
            return (x - round(place[1]) - 4, y - round(place[2]) - 24)
        return None

    for y in range(30, screen[1], 40):
        for x in range(30, screen[0], 200):
            found = origin(x, y)
            if found and found == origin(x + 1, y):
                return found
    return None


def client_surface(log):
    """The id of the surface of the program's window, from its protocol log."""
    found = re.search(r"get_xdg_surface\(new id xdg_surface@\d+, wl_surface@(\d+)\)", log)
    return found and found.group(1)


@needs.installed("weston")
class OwnFrameTest(SwayTestCase):
    """weston nested in sway leaves decorations to its clients, as GNOME does, and hands sway's
    pointer on: the program's own frame, used with the pointer."""

    def setUp(self):
        super().setUp()
        self.wayland.run(["weston", "--backend=wayland-backend.so", "--use-pixman", "--no-config",
                          "--socket=nested", "--width=800", "--height=600", "--idle-time=0"])
        self.wayland.wait_until(
            lambda: os.path.exists(os.path.join(self.wayland.runtime, "nested")),
            "the nested compositor's socket")
        self.output = self.wayland.wait_for_window(
            lambda: next(iter(self.wayland.windows()), None), "the nested compositor's window")
        self.program = self.wayland.run([PROGRAM], {"WAYLAND_DISPLAY": "nested",
                                                    "WAYLAND_DEBUG": "client"})
        self.wayland.wait_until(lambda: frame_surface(self.program.stderr()), "the own frame")
        self.frame = frame_surface(self.program.stderr())
        self.client = client_surface(self.program.stderr())
        self.origin = self.find_frame()

    def point_at(self, x, y):
        """Moves the pointer to (x, y) of the nested compositor's window and returns where the
        program says it came: its surface and the point on it, or None off its window."""
        before = pointer_position(self.program.stderr())
        self.wayland.pointer.move(self.output, x, y)
        try:
            self.wayland.wait_until(lambda: pointer_position(self.program.stderr()) != before,
                                    "the pointer's report", timeout=0.1)
        except x11harness.HarnessError:
            pass
        return pointer_position(self.program.stderr())

    def find_frame(self):
        """Where the frame's top-left corner lies on the nested compositor's window, which
        places the program's window where it likes."""
        origin = frame_origin(self.point_at, (self.output.width, self.output.height),
                              (self.frame, self.client))
        if not origin:
            self.fail(f"the pointer never came over the window: {self.program.stderr()[-1500:]}")
        return origin

    def frame_click(self, x, y, button="left"):
        self.wayland.pointer.click(self.output, self.origin[0] + x, self.origin[1] + y, button)

    def wait_for_request(self, pattern, description):
        try:
            return self.wayland.wait_until(
                lambda: re.search(pattern, self.program.stderr(), re.DOTALL), description)
        except x11harness.HarnessError as error:
            raise AssertionError(f"{error}; the program's log ends: "
                                 f"{self.program.stderr()[-3000:]}") from None

    def test_the_cursor_changes_over_the_edges_and_the_title_opens_the_menu_and_maximises(self):
        self.wait_for_request(r"\.set_cursor\(", "the arrow on entering")
        cursors = len(re.findall(r"\.set_cursor\(", self.program.stderr()))
        self.point_at(self.origin[0] + 1, self.origin[1] + 40)
        self.wait_for_request(r"(\.set_cursor\(.*){%d}" % (cursors + 1),
                              "the left edge's resize cursor")

        menu = r"xdg_toplevel@\d+\.show_window_menu\(wl_seat@\d+, \d+, (\d+), (\d+)\)"
        self.frame_click(300, 10, "right")
        found = self.wait_for_request(menu, "the window menu asked for")
        self.assertEqual((int(found.group(1)), int(found.group(2))), (300, 10))

        self.frame_click(200, 12)
        self.frame_click(200, 12)
        self.wait_for_request(r"xdg_toplevel@\d+\.set_maximized\(\)", "maximised by a double-click")
        # Maximised, the frame loses its border: the window's geometry starts at the title bar's
        # left edge.
        self.wait_for_request(r"set_window_geometry\(0, -24, ", "the border gone")
        self.assertTrue(self.program.running(), self.program.stderr()[-2000:])


@needs.installed("mutter")
class MutterTestCase(unittest.TestCase):
    """A private mutter for each test; `with_screen` adds its screen cast and remote pointer."""

    with_screen = False

    def setUp(self):
        self.gnome = desktopharness.Mutter(screen=self.with_screen)
        self.addCleanup(self.gnome.stop)
        self.gnome.start()


class MutterTest(MutterTestCase):
    """GNOME's compositor leaves decorations to clients, so the program draws its own frame."""

    def test_the_window_draws_its_frame_asks_for_activation_and_looks_inactive_behind_another(
            self):
        first = self.gnome.run([PROGRAM], {"WAYLAND_DEBUG": "client",
                                           "XDG_ACTIVATION_TOKEN": "gnome-launch-1"})
        self.gnome.wait_until(lambda: 4 in configured_states(first.stderr()), "activated")
        log = first.stderr()
        self.assertRegex(log, r'xdg_activation_v1@\d+\.activate\("gnome-launch-1", wl_surface@')
        frame = frame_surface(log)
        self.assertTrue(frame, "the program's own frame")
        self.assertRegex(log, r"set_window_geometry\(-4, -24, 580, 82\)")
        # A second window takes the activation; the first redraws its frame in the inactive
        # look after the configure that says so.
        self.gnome.run([PROGRAM])

        def redrawn_inactive():
            text = first.stderr()
            after = text.rfind("array[0])")
            return after > text.find("array[4])") and re.search(
                rf"wl_surface@{frame}\.attach\(wl_buffer@", text[after:])

        self.gnome.wait_until(redrawn_inactive, "the frame redrawn inactive")
        os.kill(first.pid, signal.SIGTERM)
        self.assertEqual(first.wait(), 0, first.stderr()[-2000:])


OUTLINE = {"active": (130, 135, 144), "inactive": (190, 193, 198)}  # the own frame's edge
TITLE = {"active": (240, 240, 240), "inactive": (250, 250, 250)}  # and its title bar


def on_whole_pixels(place):
    """Whether a pointer report is at a whole pixel of its surface, as on a window shown at
    its size; a window a compositor scales (zooming it in as it appears) reports fractions."""
    return place[1].is_integer() and place[2].is_integer()


def dark_pixels(image, x, y):
    """How many pixels of the box a cursor's picture covers at (x, y) are nearly black, as the
    outline of the theme's cursors is and no part of the form is."""
    return sum(1 for dy in range(-4, 24) for dx in range(-4, 20)
               if 0 <= x + dx < image.width and 0 <= y + dy < image.height
               and max(image.pixel(x + dx, y + dy)) < 40)


class MutterScreenTest(MutterTestCase):
    """The program under GNOME's compositor as its user sees it: pictures from mutter's screen
    cast, with the cursor drawn in, and the pointer of its remote-desktop session."""

    with_screen = True

    def setUp(self):
        super().setUp()
        self.screen = self.gnome.screen
        self.program = self.gnome.run([PROGRAM], {"WAYLAND_DEBUG": "client"})
        self.origin = self.find_frame(self.program)
        self.assertTrue(self.origin, "the pointer never came over the window: "
                        f"{self.program.stderr()[-1500:]}")

    def find_frame(self, program):
        """Where the top-left corner of `program`'s frame lies on the monitor once its window
        is shown, or None."""
        self.gnome.wait_until(lambda: client_surface(program.stderr()), "a window")
        shown = rf"wl_surface@{client_surface(program.stderr())}\.attach\(wl_buffer@"
        self.gnome.wait_until(lambda: re.search(shown, program.stderr()), "the window shown")
        log = program.stderr()
        return frame_origin(lambda x, y: self.point_at(x, y, program), desktopharness.SCREEN,
                            (frame_surface(log), client_surface(log)))

    def point_at(self, x, y, program=None):
        """Moves the pointer to (x, y) and returns where `program` (the program by default)
        saw it come. mutter zooms a window in as it shows it: until it is in place, points on
        it come off whole pixels, and the pointer comes again."""
        program = program or self.program
        place = self.report_of_move(program, x, y)
        deadline = time.monotonic() + self.gnome.timeout
        while place and not on_whole_pixels(place) and time.monotonic() < deadline:
            self.report_of_move(program, x + 1, y)
            place = self.report_of_move(program, x, y)
        return place

    def report_of_move(self, program, x, y):
        before = pointer_position(program.stderr())
        self.screen.move(x, y)
        try:
            self.gnome.wait_until(lambda: pointer_position(program.stderr()) != before,
                                  "the pointer's report", timeout=0.2)
        except x11harness.HarnessError:
            pass
        return pointer_position(program.stderr())

    def on_screen(self, x, y):
        """Where (x, y) of the frame lies on the monitor."""
        return (self.origin[0] + x, self.origin[1] + y)

    def wait_for_picture(self, predicate, description, explain=None):
        """Waits for a picture of the monitor for which `predicate` holds; a failure says what
        `explain` makes of the last picture, or how the program's log ends."""
        shots = []

        def check():
            shots.append(self.screen.capture())
            return predicate(shots[-1])

        try:
            return self.gnome.wait_until(check, description)
        except x11harness.HarnessError as error:
            age = time.monotonic() - self.screen.arrived()[1]
            seen = explain(shots[-1]) if explain else (
                f"the program's log ends: {self.program.stderr()[-2000:]}")
            raise AssertionError(f"{error}; {seen}; the last picture came {age:.1f} s ago, "
                                 f"the pointer at {self.screen.pointer}; mutter said: "
                                 f"{self.gnome.stderr()[-1500:]}") from None

    def test_the_cursor_shows_over_the_client_area_the_title_and_the_edge(self):
        away = self.on_screen(150, 120)  # below the window, on the desktop
        self.screen.move(*away)
        places = {"client area": (150, 50), "title bar": (300, 12), "left edge": (1, 50)}
        self.wait_for_picture(lambda image: not any(dark_pixels(image, *self.on_screen(*point))
                                                    for point in places.values()),
                              "the window alone, with no cursor over it")
        for where, point in places.items():
            with self.subTest(where):
                x, y = self.on_screen(*point)
                cursors = len(re.findall(r"\.set_cursor\(", self.program.stderr()))
                self.point_at(x, y)
                self.wait_for_picture(lambda image, x=x, y=y: dark_pixels(image, x, y) >= 20,
                                      f"the cursor drawn over the {where}")
                # Until the program sets its cursor, mutter may go on showing the one it had.
                self.gnome.wait_until(
                    lambda cursors=cursors: len(re.findall(r"\.set_cursor\(",
                                                           self.program.stderr())) > cursors,
                    f"the program's cursor over the {where}")

    def test_a_double_click_on_the_title_maximises_the_window_without_its_border(self):
        x, y = self.on_screen(300, 12)
        self.screen.click(x, y)
        self.screen.click(x, y)
        # Maximised, the window covers the monitor, its title bar along the top edge.
        width, height = desktopharness.SCREEN
        self.wait_for_picture(
            lambda image: (image.pixel(1, 1), image.pixel(width - 2, height - 2)) == (
                TITLE["active"], BUTTON_FACE), "the window maximised")
        self.assertRegex(self.program.stderr(), r"xdg_toplevel@\d+\.set_maximized\(\)")

    def test_the_frame_looks_inactive_while_another_window_is_active(self):
        points = {"edge": self.on_screen(0, 40), "title": self.on_screen(300, 12)}
        others = []

        def seen(image):
            return (image.pixel(*points["edge"]), image.pixel(*points["title"]))

        def looks(state):
            return lambda image: seen(image) == (OUTLINE[state], TITLE[state])

        def explain(image):
            report = (f"edge and title at {points} showed {seen(image)}; this window's frame "
                      f"at {self.origin}, its configures' state bytes "
                      f"{configured_states(self.program.stderr())[-4:]}")
            for other in others:
                report += (f"; the other window's frame at {self.find_frame(other)}, its "
                           f"configures' state bytes {configured_states(other.stderr())[-4:]}")
            return report

        self.wait_for_picture(looks("active"), "the active frame", explain)
        others.append(self.gnome.run([PROGRAM], {"WAYLAND_DEBUG": "client"}))
        self.wait_for_picture(looks("inactive"), "the frame inactive behind another window",
                              explain)
        others.pop().kill()
        self.wait_for_picture(looks("active"), "the frame active again once alone", explain)


@needs.installed("kwin_wayland")
class KWinTest(unittest.TestCase):
    """KDE's compositor draws the decorations a client asks it for."""

    def test_the_window_comes_up_with_the_compositors_decorations(self):
        kde = desktopharness.KWin()
        self.addCleanup(kde.stop)
        kde.start()
        program = kde.run([PROGRAM], {"WAYLAND_DEBUG": "client"})
        kde.wait_until(lambda: re.search(r"zxdg_toplevel_decoration_v1@\d+\.configure\(2\)",
                                         program.stderr()), "server-side decorations")
        kde.wait_until(lambda: re.search(r"wl_surface@\d+\.attach\(wl_buffer@", program.stderr()),
                       "a frame")
        self.assertIsNone(frame_surface(program.stderr()))
        os.kill(program.pid, signal.SIGTERM)
        self.assertEqual(program.wait(), 0, program.stderr()[-2000:])


@needs.installed("weston")
class WestonHeadlessTest(unittest.TestCase):
    """weston's headless backend has no seat at all and no server-side decorations."""

    def test_without_a_seat_the_program_runs_and_ends_with_zero_on_sigterm(self):
        runtime = tempfile.mkdtemp(prefix="glyphstrip-weston-")
        self.addCleanup(shutil.rmtree, runtime)
        os.chmod(runtime, 0o700)
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env["XDG_RUNTIME_DIR"] = runtime
        weston = x11harness.Program(["weston", "--backend=headless-backend.so", "--no-config",
                                     "--socket=glyphstrip-test", "--idle-time=0"], env)
        self.addCleanup(weston.kill)
        x11harness.wait_until(lambda: os.path.exists(os.path.join(runtime, "glyphstrip-test")),
                              "the compositor's socket")
        env.update({"WAYLAND_DISPLAY": "glyphstrip-test", "WAYLAND_DEBUG": "client"})
        program = x11harness.Program([PROGRAM], env)
        self.addCleanup(program.kill)
        x11harness.wait_until(lambda: re.search(r"wl_surface@\d+\.attach\(wl_buffer@",
                                                program.stderr()), "a frame")
        self.assertIn('set_app_id("org.glyphstrip.glyphstrip")', program.stderr())
        os.kill(program.pid, signal.SIGTERM)
        self.assertEqual(program.wait(), 0, program.stderr()[-2000:])


if __name__ == "__main__":
    unittest.main()
