"""A private session bus with the desktop's accessibility bus beside it, for tests and benchmarks
of programs on a private X server (x11harness):

    with x11harness.XServer() as x, AccessibilityBus(x) as bus:
        program = x.run(["./glyphstrip"], bus.env())

The session bus is a dbus-daemon of its own; at-spi-bus-launcher starts the accessibility bus
on it, as a desktop session does, and the registry comes up on that bus when first asked. At the
end every process started here is ended, also when a test fails. Needs dbus-daemon and
at-spi2-core.
"""

import os
import signal
import subprocess
import tempfile

import x11harness

LAUNCHER_PATHS = ("/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher")


def launcher_path():
    for path in LAUNCHER_PATHS:
        if os.access(path, os.X_OK):
            return path
    raise x11harness.HarnessError("at-spi-bus-launcher is not installed (Debian's at-spi2-core)")


class AccessibilityBus(x11harness.Started):
    """A session bus with org.a11y.Bus on it. Use it as a context manager."""

    def __init__(self, server, timeout=x11harness.DEFAULT_TIMEOUT):
        self.server = server
        self.timeout = timeout
        self.address = None
        self._daemon = None
        self._launcher = None
        self._log = None

    def env(self, extra=None):
        """The environment of a program on the server that finds this session bus."""
        env = self.server.env({"DBUS_SESSION_BUS_ADDRESS": self.address})
        env.pop("AT_SPI_BUS_ADDRESS", None)
        env.update(extra or {})
        return env

    def start(self):
        self._log = tempfile.TemporaryFile()
        self._daemon = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--print-address=1"],
            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=self._log,
            start_new_session=True)
        line = self._daemon.stdout.readline().decode().strip()
        if not line:
            self.stop()
            raise x11harness.HarnessError("the session bus did not start")
        self.address = line
        self._launcher = subprocess.Popen(
            [launcher_path(), "--launch-immediately"], env=self.env(),
            stdin=subprocess.DEVNULL, stdout=self._log, stderr=self._log, start_new_session=True)
        x11harness.wait_until(self.has_accessibility_bus, "the accessibility bus", self.timeout)

    def has_accessibility_bus(self):
        result = subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
             "string:org.a11y.Bus"], env=self.env(), capture_output=True, timeout=self.timeout)
        return result.returncode == 0 and b"boolean true" in result.stdout

    def stop(self):
        # The launcher's group holds the accessibility bus's daemon and the registry it started.
        for process in (self._launcher, self._daemon):
            if process is None or process.poll() is not None:
                continue
            try:
                os.killpg(process.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                process.wait(self.timeout)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()
        if self._daemon is not None and self._daemon.stdout is not None:
            self._daemon.stdout.close()
        self._launcher = self._daemon = None
        if self._log is not None:
            self._log.close()
            self._log = None
