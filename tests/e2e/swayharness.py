"""End-to-end tests of real windows on a private Wayland compositor (standard library only).

A Sway starts sway's headless backend (no screen, no input devices, software rendering) in a
runtime directory of its own, runs programs on it with no X display, finds their windows,
looks at them and acts on them as a person would, and at the end kills every program it
started and the compositor, also when a test fails:

    with Sway() as wayland:
        program = wayland.run(["./program"])
        window = wayland.find_window("Form1")
        wayland.type(" ")
        wayland.wait_until(lambda: wayland.capture(window).pixel(5, 5) == (255, 0, 0), "red")
        wayland.pointer.move(window, 10, 20)

sway refuses to run as root; as root the compositor runs as the unprivileged user `nobody`
(through setpriv) while the programs, root still, reach its sockets in the runtime directory.
Needs sway, swaymsg, grim (pictures), wtype (keys) and for the pointer the virtual-pointer
test client (its path as pointer_client or in WAYLAND_VIRTUAL_POINTER); a test that starts a
compositor on a machine without them is skipped (needs).
"""

import json
import os
import shutil
import subprocess
import tempfile
import unittest

import needs
from x11harness import DEFAULT_TIMEOUT, DisplayServer, HarnessError, Image, end_process

UNPRIVILEGED = 65534  # nobody, nogroup
# Where sway's renderer makes its buffers (shm_open); a build chroot may have it as a plain
# directory only root can write to, where sway can show nothing.
SHARED_MEMORY = "/dev/shm"
# Every window floats, so that it keeps the size it asks for instead of filling the screen.
CONFIG = """\
for_window [app_id=".*"] floating enable
xwayland disable
"""


class Window:
    """A toplevel as the compositor placed it when asked: its client area in the layout's units.
    The compositor may still move a new window; Sway.locate() asks again."""

    def __init__(self, node):
        rect, inner = node["rect"], node["window_rect"]
        self.id = node["id"]
        self.app_id = node.get("app_id")
        self.title = node.get("name")
        self.x = rect["x"] + inner["x"]
        self.y = rect["y"] + inner["y"]
        self.width = inner["width"]
        self.height = inner["height"]


class VirtualPointer:
    """The seat's pointer, driven through the test client."""

    def __init__(self, compositor, client):
        self._compositor = compositor
        self._program = compositor.run([client])
        self._program.wait_for_line("^ready$")

    def _command(self, text):
        start = len(self._program.lines())
        self._program.send(text)
        self._program.wait_for_line("^ok$", start=start)

    def move(self, window, x, y):
        """To the client point (x, y) of the window, in the layout's units."""
        width, height = self._compositor.layout_size()
        window = self._compositor.locate(window)
        self._command(f"move {window.x + x} {window.y + y} {width} {height}")

    def click(self, window, x, y, button="left"):
        self.move(window, x, y)
        self.press(button)
        self.release(button)

    def press(self, button="left"):
        self._command(f"press {button}")

    def release(self, button="left"):
        self._command(f"release {button}")


class Sway(DisplayServer):
    """A private headless sway and the programs run on it. Use it as a context manager."""

    # The virtual pointer client takes its commands on stdin.
    PROGRAM_STDIN = True
    # The compositor, its control client, and the tools that look at and type into its windows.
    PROGRAMS = ("sway", "swaymsg", "grim", "wtype")

    def __init__(self, scale=1, pointer_client=None, timeout=DEFAULT_TIMEOUT):
        super().__init__(timeout)
        self.scale = scale
        self.pointer_client = pointer_client or os.environ.get("WAYLAND_VIRTUAL_POINTER")
        self.runtime = None
        self._compositor = None
        self._log = None
        self._keyboard = None
        self._pointer = None

    # The compositor.

    def start(self):
        """Starts sway and waits until it answers on its control socket."""
        needs.programs(*self.PROGRAMS, *(["setpriv"] if os.geteuid() == 0 else []))
        self._skip_without_shared_memory()
        self.runtime = tempfile.mkdtemp(prefix="glyphstrip-sway-")
        config = os.path.join(self.runtime, "config")
        with open(config, "w", encoding="utf-8") as out:
            out.write(CONFIG)
            if self.scale != 1:
                out.write(f"output * scale {self.scale}\n")
        prefix = []
        if os.geteuid() == 0:
            os.chown(self.runtime, UNPRIVILEGED, UNPRIVILEGED)
            os.chown(config, UNPRIVILEGED, UNPRIVILEGED)
            prefix = ["setpriv", f"--reuid={UNPRIVILEGED}", f"--regid={UNPRIVILEGED}",
                      "--clear-groups", "--"]
        os.chmod(self.runtime, 0o700)
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SWAYSOCK")}
        env.update({"XDG_RUNTIME_DIR": self.runtime, "HOME": self.runtime,
                    "WLR_BACKENDS": "headless", "WLR_LIBINPUT_NO_DEVICES": "1",
                    "WLR_RENDERER": "pixman"})
        self._log = tempfile.TemporaryFile()
        self._compositor = subprocess.Popen(
            prefix + ["sway", "--config", config], env=env, stdin=subprocess.DEVNULL,
            stdout=self._log, stderr=self._log, start_new_session=True)
        try:
            self.wait_until(self._sockets, "the compositor's sockets")
            self.wait_until(lambda: self.outputs(), "the compositor's output")
        except HarnessError as error:
            raise HarnessError(f"{error}; sway said: {self.log()[-2000:]}") from None

    @staticmethod
    def _skip_without_shared_memory():
        """Skips the test where the compositor's user cannot make files in SHARED_MEMORY."""
        if os.geteuid() == 0:
            usable = os.path.isdir(SHARED_MEMORY) and os.stat(SHARED_MEMORY).st_mode & 0o002
        else:
            usable = os.access(SHARED_MEMORY, os.W_OK | os.X_OK)
        if not usable:
            raise unittest.SkipTest(f"sway needs a {SHARED_MEMORY} it can write to (a tmpfs of "
                                    "mode 1777), and this one is not")

    def _sockets(self):
        if self._compositor.poll() is not None:
            raise HarnessError(f"sway ended with {self._compositor.returncode}")
        names = os.listdir(self.runtime)
        display = [n for n in names if n.startswith("wayland-") and not n.endswith(".lock")]
        control = [n for n in names if n.startswith("sway-ipc.")]
        if not (display and control):
            return False
        self.display = display[0]
        self.control = os.path.join(self.runtime, control[0])
        return True

    def log(self):
        self._log.seek(0)
        return self._log.read().decode(errors="replace")

    def stop_compositor(self):
        """Ends the compositor, as when the desktop session goes away under running programs."""
        if self._compositor is None:
            return
        end_process(self._compositor, self.timeout)
        self._compositor = None

    def stop(self):
        """Kills every program still running, then the compositor; removes the runtime."""
        self.stop_programs()
        self.stop_compositor()
        if self._log:
            self._log.close()
            self._log = None
        if self.runtime:
            shutil.rmtree(self.runtime, ignore_errors=True)
            self.runtime = None

    def env(self, extra=None):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "SDL_VIDEODRIVER")}
        env.update({"XDG_RUNTIME_DIR": self.runtime, "WAYLAND_DISPLAY": self.display,
                    "SWAYSOCK": self.control})
        env.update(extra or {})
        return env

    # Tools.

    def query(self, kind):
        return json.loads(self.tool(["swaymsg", "--raw", "-t", kind]))

    # Outputs and windows.

    def outputs(self):
        return [o for o in self.query("get_outputs") if o.get("active")]

    def layout_size(self):
        """The width and height of the layout of all outputs, in its own units."""
        rects = [o["rect"] for o in self.outputs()]
        return (max(r["x"] + r["width"] for r in rects), max(r["y"] + r["height"] for r in rects))

    def windows(self):
        found = []

        def walk(node):
            if node.get("pid") and node.get("visible"):
                found.append(Window(node))
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)

        walk(self.query("get_tree"))
        return found

    def locate(self, window):
        """Where the window is now."""
        return next((w for w in self.windows() if w.id == window.id), window)

    def find_window(self, title, timeout=None):
        """The visible window whose title is `title`, waiting for it to appear."""
        def search():
            return next((w for w in self.windows() if w.title == title), None)

        return self.wait_for_window(search, f"a window titled {title!r}", timeout)

    def capture(self, window):
        """The window's client area as an Image, in the output's pixels (its scale times the
        layout's units)."""
        window = self.locate(window)
        region = f"{window.x},{window.y} {window.width}x{window.height}"
        return Image.from_ppm(self.tool(["grim", "-g", region, "-t", "ppm", "-"]))

    # Input, as a person gives it.

    def keyboard(self):
        """Gives the seat a keyboard until the end. A headless compositor has none, and a
        program sees the keyboard only from when the seat has one: typing alone would bring a
        keyboard that is gone again before the program has taken it."""
        if self._keyboard is None:
            self._keyboard = self.run(["wtype", "-s", str(int(3600 * 1000))])
            self.wait_until(lambda: any(d["type"] == "keyboard" for seat in self.query("get_seats")
                                        for d in seat["devices"]), "the seat's keyboard")
        return self._keyboard

    def type(self, text):
        """Types text through a new virtual keyboard, which sends its own keymap first, as
        on-screen keyboards and remote desktops do."""
        self.tool(["wtype", text])

    def key(self, name):
        """Presses and releases the key of an X keysym name (Return, Tab) the same way."""
        self.tool(["wtype", "-k", name])

    @property
    def pointer(self):
        if self._pointer is None:
            if not self.pointer_client:
                raise HarnessError("no pointer client: pass pointer_client or set "
                                   "WAYLAND_VIRTUAL_POINTER")
            self._pointer = VirtualPointer(self, self.pointer_client)
        return self._pointer
