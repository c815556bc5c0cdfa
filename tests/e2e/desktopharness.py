"""The compositors of the GNOME and KDE desktops, private to a test (standard library only):
mutter's headless backend with one virtual monitor, and KWin's virtual backend.

    with Mutter() as gnome:
        program = gnome.run(["./program"], {"WAYLAND_DEBUG": "client"})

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

import needs
from a11yharness import BUS_CONFIG, end_group
from x11harness import DEFAULT_TIMEOUT, DisplayServer, HarnessError, Program

UNPRIVILEGED = 65534  # nobody, nogroup
SOCKET = "glyphstrip-test"
SCREEN = (1024, 768)
# The bus takes connections from the programs too, which may run as another user.
BUS_USERS = '<allow user="*"/>\n  </policy>'


class Compositor(DisplayServer):
    """A private compositor, its user bus and the programs run on it."""

    PROGRAM = None

    def __init__(self, timeout=DEFAULT_TIMEOUT):
        super().__init__(timeout)
        self.runtime = None
        self.bus_address = None
        self._bus = None
        self._compositor = None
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
        self._compositor = Program(self._prefix + self.command(), env)
        try:
            self.wait_until(self._socket, "the compositor's socket")
        except HarnessError as error:
            raise HarnessError(f"{error}; it said: {self._compositor.stderr()[-2000:]}") from None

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
    """GNOME's compositor: it leaves decorations to its clients."""

    PROGRAM = "mutter"

    def command(self):
        return ["mutter", "--headless", "--wayland", "--no-x11", "--virtual-monitor",
                f"{SCREEN[0]}x{SCREEN[1]}", "--wayland-display", SOCKET]


class KWin(Compositor):
    """KDE's compositor: it draws its clients' decorations when they ask."""

    PROGRAM = "kwin_wayland"

    def command(self):
        copy = os.path.join(self.runtime, "kwin_wayland")
        shutil.copyfile(shutil.which("kwin_wayland"), copy)
        os.chmod(copy, 0o755)
        return [copy, "--virtual", "--socket", SOCKET, "--width", str(SCREEN[0]),
                "--height", str(SCREEN[1]), "--no-lockscreen", "--no-global-shortcuts"]
