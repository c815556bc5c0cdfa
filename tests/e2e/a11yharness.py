"""A private user bus with the desktop's accessibility bus beside it, for tests and benchmarks of
programs on a private X server (x11harness):

    with x11harness.XServer() as x, AccessibilityBus(x) as bus:
        program = x.run(["./glyphstrip"], bus.env())

The user bus is a dbus-daemon of its own (UserBus); at-spi-bus-launcher starts the accessibility
bus on it, as a desktop does at login, and the registry comes up on that bus when first asked. At the
end every process started here is ended, also when a test fails. Needs dbus-daemon, dbus-send
and at-spi2-core; a test that starts the buses on a machine without them is skipped (needs).
"""

import os
import signal
import subprocess
import tempfile
import unittest

import needs
import x11harness

LAUNCHER_PATHS = ("/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher")


# The bus a user's programs share, private to one test: its socket in a directory of its own,
# credentials as the only authentication, everything allowed, and services started from the
# system's service files, as on a desktop.
BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <listen>unix:tmpdir={directory}</listen>
  <auth>EXTERNAL</auth>
  <servicedir>/usr/share/dbus-1/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


def end_group(process, timeout):
    """Ends the process and everything in its process group."""
    if process is None or process.poll() is not None:
        return
    try:
        os.killpg(process.pid, signal.SIGTERM)
    except ProcessLookupError:
        pass
    try:
        process.wait(timeout)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()


class UserBus:
    """A dbus-daemon of its own; `address` is what DBUS_SESSION_BUS_ADDRESS names for it."""

    def __init__(self, stderr=None, timeout=x11harness.DEFAULT_TIMEOUT):
        needs.programs("dbus-daemon")
        self.timeout = timeout
        self._directory = tempfile.TemporaryDirectory()
        config = os.path.join(self._directory.name, "bus.conf")
        with open(config, "w", encoding="utf-8") as file:
            file.write(BUS_CONFIG.format(directory=self._directory.name))
        self._daemon = subprocess.Popen(
            ["dbus-daemon", f"--config-file={config}", "--nofork", "--print-address=1"],
            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=stderr,
            start_new_session=True)
        self.address = self._daemon.stdout.readline().decode().strip()
        if not self.address:
            self.stop()
            raise x11harness.HarnessError("the user bus did not start")

    def stop(self):
        end_group(self._daemon, self.timeout)
        self._daemon.stdout.close()
        self._directory.cleanup()


def launcher_path():
    for path in LAUNCHER_PATHS:
        if os.access(path, os.X_OK):
            return path
    raise unittest.SkipTest("needs at-spi-bus-launcher (Debian's at-spi2-core), not installed")


class AccessibilityBus(x11harness.Started):
    """A user bus with org.a11y.Bus on it. Use it as a context manager."""

    def __init__(self, server, timeout=x11harness.DEFAULT_TIMEOUT):
        self.server = server
        self.timeout = timeout
        self.address = None
        self._bus = None
        self._launcher = None
        self._log = None

    def env(self, extra=None):
        """The environment of a program on the server that finds this user bus."""
        env = self.server.env({"DBUS_SESSION_BUS_ADDRESS": self.address})
        env.pop("AT_SPI_BUS_ADDRESS", None)
        env.update(extra or {})
        return env

    def start(self, launcher_env=None):
        """Starts the bus and the launcher, with `launcher_env` added to the launcher's
        environment."""
        needs.programs("dbus-send")
        launcher = launcher_path()
        self._log = tempfile.TemporaryFile()
        self._bus = UserBus(stderr=self._log, timeout=self.timeout)
        self.address = self._bus.address
        self._launcher = subprocess.Popen(
            [launcher, "--launch-immediately"], env=self.env(launcher_env),
            stdin=subprocess.DEVNULL, stdout=self._log, stderr=self._log, start_new_session=True)
        x11harness.wait_until(self.has_accessibility_bus, "the accessibility bus", self.timeout)

    def accessibility_address(self):
        """The accessibility bus's address, as the launcher gives it to clients."""
        reply = subprocess.run(
            ["dbus-send", f"--bus={self.address}", "--print-reply=literal", "--dest=org.a11y.Bus",
             "/org/a11y/bus", "org.a11y.Bus.GetAddress"], capture_output=True, text=True,
            check=True, timeout=self.timeout)
        return reply.stdout.strip()

    def has_accessibility_bus(self):
        result = subprocess.run(
            ["dbus-send", f"--bus={self.address}", "--print-reply", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
             "string:org.a11y.Bus"], capture_output=True, timeout=self.timeout)
        return result.returncode == 0 and b"boolean true" in result.stdout

    def stop(self):
        # The launcher's group holds the accessibility bus's daemon and the registry it started.
        end_group(self._launcher, self.timeout)
        if self._bus is not None:
            self._bus.stop()
        self._launcher = self._bus = None
        if self._log is not None:
            self._log.close()
            self._log = None
