"""Orca, the screen reader, on a private X server with a window manager and a private
accessibility bus (a11yharness), for tests of what a blind user hears:

    with ScreenReader() as reader:
        reader.run(["./glyphstrip"])
        reader.wait_for_speech(["Form1 frame.", "Button1 push button."])

Orca speaks through a speech-dispatcher of its own on a private socket, whose one voice runs a
command that does nothing and whose sound would go to ALSA's null device. What Orca says is read
from its debug file, its "SPEECH OUTPUT" lines; the file is a pseudo-terminal, so that Orca writes
each line as it comes instead of when its buffer fills. Settings, caches and runtime files live in
a directory of the reader's own; at the end every process started here is ended. Orca runs once
per user: where the machine lets a process namespace be made (unshare, as root or through a user
namespace), Orca runs in one of its own and sees no other; elsewhere a test is skipped while
another Orca of the same user runs. Needs orca, speech-dispatcher and xfwm4 (or the window
manager asked for), besides what x11harness and a11yharness need.
"""

import json
import os
import re
import signal
import subprocess
import tempfile
import threading
import tty
import unittest

import a11yharness
import needs
import x11harness

# Orca takes seconds to start and to act on events on a busy machine.
TIMEOUT = 30.0
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*)'(\[?\{.*\}\]?)?$")
READY = "Screen reader on."
# Orca's last step in starting, in its debug file.
STARTED = "ORCA: Starting registry"
XFWM4 = ["xfwm4", "--compositor=off", "--sm-client-disable"]
# Openbox keeps the stacking list (_NET_CLIENT_LIST_STACKING) that Orca's mouse review finds
# windows by; xfwm4 4.18 on Xvfb leaves it unset.
OPENBOX = ["openbox", "--sm-disable"]
# A process namespace with its own /proc, ended with the command: Orca's check for another Orca
# of the same user looks only there.
ISOLATE = ["unshare", "--pid", "--fork", "--mount-proc", "--kill-child"]

SPEECHD_CONFIG = """AddModule "silent" "sd_generic" "silent.conf"
DefaultModule silent
AudioOutputMethod "alsa"
AudioALSADevice "null"
"""
# The generic module runs this command for every message: nothing is synthesised.
SILENT_MODULE = """GenericExecuteSynth "true"
AddVoice "en" "MALE1" "silent"
"""


class DebugRecord:
    """The lines Orca writes to its debug file, read from a pseudo-terminal as they come."""

    def __init__(self):
        self._master, slave = os.openpty()
        tty.setraw(slave)
        self.path = os.ttyname(slave)
        self._slave = slave
        self._lock = threading.Lock()
        self._lines = []
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        pending = b""
        while True:
            try:
                chunk = os.read(self._master, 65536)
            except OSError:
                return
            if not chunk:
                return
            pending += chunk
            *complete, pending = pending.split(b"\n")
            with self._lock:
                self._lines.extend(line.decode("utf-8", "replace") for line in complete)

    def lines(self):
        with self._lock:
            return list(self._lines)

    def close(self):
        os.close(self._slave)
        os.close(self._master)
        self._reader.join(5)


class ScreenReader(x11harness.Started):
    """Xvfb with a window manager (xfwm4 unless told), the accessibility bus,
    speech-dispatcher and Orca, started in that order. Programs run with run() find all of
    them."""

    def __init__(self, timeout=TIMEOUT, settings=None, window_manager=XFWM4):
        """`settings` are Orca's general settings to change from its defaults, by name, as
        Orca's preferences dialog would save them (settings.py names them); `window_manager`
        is the command that starts one."""
        self.timeout = timeout
        self.settings = settings or {}
        self.window_manager = window_manager
        self.x = x11harness.XServer(timeout=timeout)
        self.bus = None
        self._home = None
        self._record = None
        self._processes = []
        self._orca = None

    def start(self):
        needs.programs("orca", "speech-dispatcher", self.window_manager[0], "pgrep")
        alone = self._alone()
        # Orca refuses to start beside another Orca of the same user that it can see.
        if not alone and subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                                        stdout=subprocess.DEVNULL).returncode == 0:
            raise unittest.SkipTest("another Orca of this user is running")
        self._home = tempfile.TemporaryDirectory(prefix="reader")
        home = self._home.name
        self.x.start_server()
        self.bus = a11yharness.AccessibilityBus(self.x)
        self.bus.start(self._private())
        self._spawn(self.window_manager)
        self.x.wait_until(self._window_manager_running, "the window manager")
        self._spawn(["speech-dispatcher", "--run-single", "--timeout", "0",
                     "--config-dir", self._speechd_config(), "--socket-path",
                     os.path.join(home, "speechd.sock"), "--log-dir", home])
        self._record = DebugRecord()
        self._orca = self._spawn(alone + ["orca", f"--debug-file={self._record.path}",
                                          f"--user-prefs={self._preferences()}"])
        self.wait_for_speech([READY])
        self.x.wait_until(self._started, "Orca to finish starting", self.timeout)
        # A window mapped while Orca starts has been left without the focus now and then, a
        # GTK window's as often as the program's: Orca changes the keymap as it starts (its
        # modifier key), which the window manager answers by grabbing its shortcuts anew. Once
        # the window manager has answered a request made after Orca started, it has not.
        self.x.wait_for_window_manager()

    def _started(self):
        return any(STARTED in line for line in self._record.lines())

    @staticmethod
    def _alone():
        """The command that runs Orca in a process namespace of its own, where it sees no other
        Orca, or an empty list where none can be made."""
        for isolate in (ISOLATE, ["unshare", "--user", "--map-root-user"] + ISOLATE[1:]):
            try:
                made = subprocess.run(isolate + ["true"], stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL).returncode == 0
            except FileNotFoundError:
                return []
            if made:
                return isolate
        return []

    def _window_manager_running(self):
        root = self.x.tool(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]).decode()
        return "window id" in root

    def _private(self):
        """The environment that keeps every program's settings and files in the reader's
        directory: settings in memory, speech on the private socket."""
        home = self._home.name
        return {
            "HOME": home,
            "XDG_CONFIG_HOME": os.path.join(home, "config"),
            "XDG_DATA_HOME": os.path.join(home, "data"),
            "XDG_CACHE_HOME": os.path.join(home, "cache"),
            "XDG_RUNTIME_DIR": home,
            "GSETTINGS_BACKEND": "memory",
            "SPEECHD_ADDRESS": "unix_socket:" + os.path.join(home, "speechd.sock"),
        }

    def _preferences(self):
        """Orca's preferences directory, with the settings asked for in its default profile."""
        directory = os.path.join(self._home.name, "orca")
        os.makedirs(directory)
        profile = dict(self.settings, profile=["Default", "default"])
        preferences = {"general": dict(self.settings), "profiles": {"default": profile},
                       "pronunciations": {}, "keybindings": {}}
        with open(os.path.join(directory, "user-settings.conf"), "w", encoding="utf-8") as file:
            json.dump(preferences, file)
        return directory

    def _speechd_config(self):
        directory = os.path.join(self._home.name, "speech-dispatcher")
        os.makedirs(os.path.join(directory, "modules"))
        with open(os.path.join(directory, "speechd.conf"), "w", encoding="utf-8") as file:
            file.write(SPEECHD_CONFIG)
        with open(os.path.join(directory, "modules", "silent.conf"), "w",
                  encoding="utf-8") as file:
            file.write(SILENT_MODULE)
        return directory

    def env(self, extra=None):
        env = self.bus.env(self._private())
        env.update(extra or {})
        return env

    def _spawn(self, argv):
        log = tempfile.TemporaryFile()
        process = subprocess.Popen(argv, env=self.env(), stdin=subprocess.DEVNULL, stdout=log,
                                   stderr=log, start_new_session=True)
        self._processes.append((process, log))
        return process

    def pause(self):
        """Stops Orca, as a screen reader that hangs: it reads and answers nothing."""
        os.killpg(self._orca.pid, signal.SIGSTOP)

    def resume(self):
        os.killpg(self._orca.pid, signal.SIGCONT)

    def run(self, argv):
        """Starts a program on the reader's display and bus."""
        return self.x.run(argv, self.env())

    def spoken(self):
        """Everything Orca has said so far, one utterance a line."""
        return [match.group(1) for match in map(SPEECH.search, self._record.lines()) if match]

    def debug_lines(self):
        return self._record.lines()

    def wait_for_speech(self, utterances, start=0, timeout=None, fail=True):
        """Waits until Orca has said `utterances` in that order (others may come between) from
        utterance number `start` on; returns the number of the utterance after the last, or
        None at the deadline when not to `fail`."""

        def said():
            spoken = self.spoken()
            at = start
            for utterance in utterances:
                try:
                    at = spoken.index(utterance, at) + 1
                except ValueError:
                    return None
            return at

        try:
            return x11harness.wait_until(said, f"Orca to say {utterances!r}",
                                         timeout or self.timeout)
        except x11harness.HarnessError as error:
            if not fail:
                return None
            raise x11harness.HarnessError(f"{error}; it said {self.spoken()[start:]!r}") from None

    def stop(self):
        self.x.stop_programs()
        if self._orca is not None and self._orca.poll() is None:
            self.resume()
        for process, log in reversed(self._processes):
            a11yharness.end_group(process, self.timeout)
            log.close()
        self._processes = []
        if self._record is not None:
            self._record.close()
            self._record = None
        if self.bus is not None:
            self.bus.stop()
            self.bus = None
        self.x.stop_server()
        if self._home is not None:
            self._home.cleanup()
            self._home = None
