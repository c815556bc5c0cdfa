"""The compositors of the GNOME and KDE desktops, private to a test: mutter's headless backend
with one virtual monitor, and KWin's virtual backend.

    with Mutter() as gnome:
        program = gnome.run(["./program"], {"WAYLAND_DEBUG": "client"})

    with Mutter(screen=True) as gnome:          # pipewire, and the GObject bindings for D-Bus
        gnome.screen.move(300, 40)
        picture = gnome.screen.capture()        # what a user sees, the cursor drawn in

Each starts in a runtime directory of its own with a user bus of its own (both compositors
register their names there), and at the end every program it
started, the compositor and the bus are ended, also when a test fails. Neither compositor
runs as root as a desktop runs it, so as root both run as the unprivileged user `nobody`
(through setpriv), as sway does in swayharness; the programs, root still, reach the sockets.
KWin's executable carries a file capability, which the unprivileged user cannot be given:
a copy in the runtime directory, which has none, is run instead.
"""

import os
import shutil
import subprocess
import tempfile
import threading
import time
import unittest

import needs
from a11yharness import BUS_CONFIG, end_group
from x11harness import DEFAULT_TIMEOUT, DisplayServer, HarnessError, Image, Program, wait_until

UNPRIVILEGED = 65534  # nobody, nogroup
SOCKET = "glyphstrip-test"
SCREEN = (1024, 768)
# The bus takes connections from the programs too, which may run as another user.
BUS_USERS = '<allow user="*"/>\n  </policy>'
# Linux's codes for the pointer's buttons (input-event-codes.h), which RemoteDesktop takes.
BUTTONS = {"left": 0x110, "right": 0x111}


class Compositor(DisplayServer):
    """A private compositor, its user bus and the programs run on it."""

    PROGRAM = None

    def __init__(self, timeout=DEFAULT_TIMEOUT):
        super().__init__(timeout)
        self.runtime = None
        self.bus_address = None
        self._bus = None
        self._compositor = None
        self._services = []
        self._prefix = []

    def command(self):
        raise NotImplementedError

    def start(self):
        needs.programs(self.PROGRAM, "dbus-daemon")
        self.runtime = tempfile.mkdtemp(prefix="glyphstrip-desktop-")
        if os.geteuid() == 0:
            os.chown(self.runtime, UNPRIVILEGED, UNPRIVILEGED)
            self._prefix = ["setpriv", f"--reuid={UNPRIVILEGED}", f"--regid={UNPRIVILEGED}",
                            "--clear-groups", "--"]
        os.chmod(self.runtime, 0o700)
        self._start_bus()
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.runtime,
               "XDG_RUNTIME_DIR": self.runtime, "DBUS_SESSION_BUS_ADDRESS": self.bus_address,
               "QT_QPA_PLATFORM": "offscreen"}
        self.start_services(env)
        self._compositor = Program(self._prefix + self.command(), env)
        try:
            self.wait_until(self._socket, "the compositor's socket")
        except HarnessError as error:
            raise HarnessError(f"{error}; it said: {self._compositor.stderr()[-2000:]}") from None

    def start_services(self, env):
        """Starts the user services the compositor needs before it starts itself."""

    def start_service(self, argv, env, socket=None):
        """Starts a user service as the compositor's user and waits for its `socket`."""
        service = Program(self._prefix + argv, env)
        self._services.append(service)
        if not socket:
            return
        try:
            self.wait_until(lambda: os.path.exists(os.path.join(self.runtime, socket))
                            or not service.running(), f"{argv[0]}'s socket")
        except HarnessError as error:
            raise HarnessError(f"{error}; it said: {service.stderr()[-2000:]}") from None
        if not service.running():
            raise HarnessError(f"{argv[0]} ended with {service.wait()}: {service.stderr()[-2000:]}")

    def _start_bus(self):
        config = os.path.join(self.runtime, "bus.conf")
        with open(config, "w", encoding="utf-8") as out:
            out.write(BUS_CONFIG.format(directory=self.runtime).replace("</policy>", BUS_USERS))
        if self._prefix:
            os.chown(config, UNPRIVILEGED, UNPRIVILEGED)
        self._bus = subprocess.Popen(
            self._prefix + ["dbus-daemon", f"--config-file={config}", "--nofork",
                            "--print-address=1"],
            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
            start_new_session=True)
        self.bus_address = self._bus.stdout.readline().decode().strip()
        if not self.bus_address:
            raise HarnessError("the user bus did not start")

    def _socket(self):
        if not self._compositor.running():
            raise HarnessError(f"{self.PROGRAM} ended with {self._compositor.wait()}")
        return os.path.exists(os.path.join(self.runtime, SOCKET))

    def stderr(self):
        return self._compositor.stderr() if self._compositor else ""

    def stop(self):
        self.stop_programs()
        if self._compositor:
            self._compositor.kill()
            self._compositor = None
        for service in reversed(self._services):
            service.kill()
        self._services.clear()
        if self._bus:
            end_group(self._bus, self.timeout)
            self._bus.stdout.close()
            self._bus = None
        if self.runtime:
            shutil.rmtree(self.runtime, ignore_errors=True)
            self.runtime = None

    def env(self, extra=None):
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS")}
        env.update({"XDG_RUNTIME_DIR": self.runtime, "WAYLAND_DISPLAY": SOCKET})
        env.update(extra or {})
        return env


class Mutter(Compositor):
    """GNOME's compositor: it leaves decorations to its clients. With `screen`, the desktop
    has pipewire (and wireplumber, which links its streams) as GNOME's has, and `screen` is
    the monitor as mutter's screen cast shows it, with a pointer to move."""

    PROGRAM = "mutter"

    def __init__(self, timeout=DEFAULT_TIMEOUT, screen=False):
        super().__init__(timeout)
        self._wants_screen = screen
        self.screen = None

    def command(self):
        return ["mutter", "--headless", "--wayland", "--no-x11", "--virtual-monitor",
                f"{SCREEN[0]}x{SCREEN[1]}", "--wayland-display", SOCKET]

    def start(self):
        if self._wants_screen:
            needs.programs("pipewire", "wireplumber", "gst-launch-1.0", "gst-inspect-1.0")
            needs.module("gi")
            for element in ("pipewiresrc", "videoconvert"):
                if subprocess.run(["gst-inspect-1.0", element], capture_output=True,
                                  timeout=self.timeout, check=False).returncode != 0:
                    raise unittest.SkipTest(f"needs GStreamer's {element}, not installed")
        super().start()
        if self._wants_screen:
            self.screen = MutterScreen(self.bus_address, self.runtime, self.timeout)

    def start_services(self, env):
        if self._wants_screen:
            self.start_service(["pipewire"], env, "pipewire-0")
            # wireplumber links the casts' streams to their readers; a reader waits
            # for the link, so nothing waits for it here.
            self.start_service(["wireplumber"], env)

    def stop(self):
        if self.screen:
            self.screen.close()
            self.screen = None
        super().stop()


class MutterScreen:
    """mutter's monitor through its remote-desktop API: a screen cast of the monitor with the
    cursor drawn in, read through pipewire, and the pointer of the same remote desktop. mutter moves
    the pointer to absolute positions only within a running screen-cast stream (they are given
    in its coordinates), so the cast is started before any input is sent. Both end with the
    connection to the bus."""

    REMOTE = "org.gnome.Mutter.RemoteDesktop"
    CAST = "org.gnome.Mutter.ScreenCast"
    # mutter's own names, as it speaks them on the bus, for the remote desktop and the screen
    # cast it hands out (their interfaces), the remote desktop's id and the cast's option that
    # joins it to one.
    REMOTE_HANDLE = REMOTE + ".Session"
    CAST_HANDLE = CAST + ".Session"
    REMOTE_ID = "SessionId"
    JOIN_OPTION = "remote-desktop-session-id"

    def __init__(self, bus_address, runtime, timeout):
        gi = needs.module("gi")
        gi.require_version("Gio", "2.0")
        from gi.repository import Gio, GLib  # pylint: disable=import-outside-toplevel
        self._variant = GLib.Variant
        self._context = GLib.MainContext.default()
        self._timeout = timeout
        self.pointer = None  # where it was moved last
        flags = (Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
                 | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)
        self._bus = Gio.DBusConnection.new_for_address_sync(bus_address, flags, None, None)
        # mutter opens its socket before it takes its names on the bus.
        wait_until(lambda: all(self._owned(name) for name in (self.REMOTE, self.CAST)),
                   "mutter's names on the bus", timeout)
        self._desktop_path = self._call(self.REMOTE, "/org/gnome/Mutter/RemoteDesktop",
                                        self.REMOTE, "CreateSession")[0]
        remote_id = self._call(self.REMOTE, self._desktop_path,
                               "org.freedesktop.DBus.Properties", "Get",
                               ("(ss)", (self.REMOTE_HANDLE, self.REMOTE_ID)))[0]
        joined = {self.JOIN_OPTION: GLib.Variant("s", remote_id)}
        cast = self._call(self.CAST, "/org/gnome/Mutter/ScreenCast", self.CAST, "CreateSession",
                          ("(a{sv})", (joined,)))[0]
        # Cursor mode 1 draws the cursor into the pictures.
        self._stream = self._call(self.CAST, cast, self.CAST_HANDLE, "RecordMonitor",
                                  ("(sa{sv})", ("", {"cursor-mode": GLib.Variant("u", 1)})))[0]
        nodes = []
        self._bus.signal_subscribe(
            None, f"{self.CAST}.Stream", "PipeWireStreamAdded", self._stream, None,
            Gio.DBusSignalFlags.NONE, lambda *signal: nodes.append(signal[5].unpack()[0]))
        self._remote("Start")

        def announced():
            self._context.iteration(False)
            return nodes[0] if nodes else None

        self._pictures = CastReader(wait_until(announced, "the screen cast's stream", timeout),
                                    runtime, timeout)

    def _call(self, destination, path, interface, method, arguments=None):
        parameters = self._variant(*arguments) if arguments else None
        reply = self._bus.call_sync(destination, path, interface, method, parameters, None, 0,
                                    int(self._timeout * 1000), None)
        return reply.unpack() if reply else None

    def _owned(self, name):
        return self._call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                          "NameHasOwner", ("(s)", (name,)))[0]

    def _remote(self, method, arguments=None):
        return self._call(self.REMOTE, self._desktop_path, self.REMOTE_HANDLE, method,
                          arguments)

    def move(self, x, y):
        """Moves the pointer to (x, y) of the monitor."""
        self._remote("NotifyPointerMotionAbsolute", ("(sdd)", (self._stream, x, y)))
        self.pointer = (x, y)

    def press(self, button="left"):
        self._remote("NotifyPointerButton", ("(ib)", (BUTTONS[button], True)))

    def release(self, button="left"):
        self._remote("NotifyPointerButton", ("(ib)", (BUTTONS[button], False)))

    def click(self, x, y, button="left"):
        self.move(x, y)
        self.press(button)
        self.release(button)

    def capture(self):
        """The monitor's latest picture from the cast, which sends one whenever the screen
        changes. A picture may lag what was just done, so a test waits for the one it expects."""
        return self._pictures.latest()

    def arrived(self):
        """The latest picture's bytes (RGB) and when it arrived (time.monotonic()), for
        timing what shows when."""
        return self._pictures.arrived()

    def close(self):
        self._pictures.stop()
        self._bus.close_sync(None)


class CastReader:
    """Reads a screen cast's stream through pipewire for as long as it runs (a reader connected
    once gets every picture; one connected for each picture may wait for the screen to change
    before its first) and keeps the latest picture."""

    FRAME = SCREEN[0] * SCREEN[1] * 3

    def __init__(self, node, runtime, timeout):
        self._timeout = timeout
        self._process = subprocess.Popen(
            ["gst-launch-1.0", "-q", "pipewiresrc", f"path={node}", "!", "videoconvert", "!",
             "video/x-raw,format=RGB", "!", "fdsink", "fd=1"],
            env={**os.environ, "XDG_RUNTIME_DIR": runtime}, stdin=subprocess.DEVNULL,
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, start_new_session=True)
        self._lock = threading.Lock()
        self._latest = None
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        while True:
            frame = self._process.stdout.read(self.FRAME)
            if len(frame) < self.FRAME:
                return
            with self._lock:
                self._latest = (time.monotonic(), frame)

    def _arrived(self):
        with self._lock:
            return self._latest

    def arrived(self):
        """The latest picture's bytes (RGB) and when it arrived (time.monotonic())."""
        arrival, frame = wait_until(self._arrived, "a picture from the screen cast",
                                    self._timeout)
        return frame, arrival

    def latest(self):
        return Image(SCREEN[0], SCREEN[1], self.arrived()[0])

    def stop(self):
        end_group(self._process, self._timeout)
        self._reader.join(self._timeout)
        self._process.stdout.close()


class KWin(Compositor):
    """KDE's compositor: it draws its clients' decorations when they ask."""

    PROGRAM = "kwin_wayland"

    def command(self):
        copy = os.path.join(self.runtime, "kwin_wayland")
        shutil.copyfile(shutil.which("kwin_wayland"), copy)
        os.chmod(copy, 0o755)
        return [copy, "--virtual", "--socket", SOCKET, "--width", str(SCREEN[0]),
                "--height", str(SCREEN[1]), "--no-lockscreen", "--no-global-shortcuts"]
