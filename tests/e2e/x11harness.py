"""End-to-end tests of real windows on a private X server (standard library only).

A XServer starts its own Xvfb on a free display number, runs programs with DISPLAY set, finds
their windows, looks at them and acts on them as a person and a window manager would, and at
the end kills every program it started and the server, also when a test fails:

    with XServer(close_helper=path) as x:
        program = x.run(["./probe"])
        window = x.find_window("probe")
        x.click(window, 10, 20)
        x.wait_until(lambda: x.capture(window).pixel(10, 20) == (255, 0, 0), "the click shows")
        x.close(window)
        assert program.wait() == 0

Needs Xvfb, xdotool, xwininfo and xprop, ImageMagick's import, and for close() a helper program
that sends WM_DELETE_WINDOW (its path as close_helper or in X11_SEND_DELETE_WINDOW); a test
that starts a server on a machine without them is skipped (needs).
"""

import os
import re
import select
import subprocess
import tempfile
import threading
import time

import needs

DEFAULT_TIMEOUT = 10.0
_POLL_INTERVAL = 0.02


class HarnessError(Exception):
    """Something the test waited for did not happen, or a tool failed."""


def wait_until(predicate, description, timeout=DEFAULT_TIMEOUT):
    """Calls predicate until it returns a true value, which is returned; fails at the deadline."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise HarnessError(f"timed out after {timeout} s waiting for {description}")
        time.sleep(_POLL_INTERVAL)


def end_process(process, timeout):
    """Asks a server process to end, and kills it when it has not within `timeout` seconds."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


class Image:
    """A picture read from the screen: width, height and (r, g, b) per pixel."""

    def __init__(self, width, height, rgb):
        self.width = width
        self.height = height
        self._rgb = rgb

    @staticmethod
    def from_ppm(data):
        """Parses a binary PPM (P6) of 8 or 16 bits a sample; 16-bit samples are cut to 8."""
        fields = []
        position = 0
        while len(fields) < 4:
            match = re.compile(rb"\s*(#[^\n]*\n\s*)*(\S+)").match(data, position)
            if not match:
                raise HarnessError("not a PPM picture")
            fields.append(match.group(2))
            position = match.end()
        if fields[0] != b"P6" or int(fields[3]) not in (255, 65535):
            raise HarnessError(f"unsupported PPM header {fields!r}")
        width, height = int(fields[1]), int(fields[2])
        sample_size = 1 if int(fields[3]) == 255 else 2
        size = width * height * 3 * sample_size
        samples = data[position + 1:position + 1 + size]
        if len(samples) != size:
            raise HarnessError("the PPM picture is cut short")
        # Samples are big-endian: the first byte of each is its top 8 bits.
        return Image(width, height, samples[::sample_size])

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise HarnessError(f"({x}, {y}) is outside the {self.width} x {self.height} picture")
        offset = (y * self.width + x) * 3
        return tuple(self._rgb[offset:offset + 3])

    def __eq__(self, other):
        return (self.width, self.height, self._rgb) == (other.width, other.height, other._rgb)


class Program:
    """A program started on the server; its stdout lines and stderr are collected as they come.
    With `stdin`, send() writes lines to it."""

    def __init__(self, argv, env, stdin=False):
        self.argv = list(argv)
        self._process = subprocess.Popen(
            argv, env=env, stdin=subprocess.PIPE if stdin else subprocess.DEVNULL,
            stdout=subprocess.PIPE,
            stderr=subprocess.PIPE, start_new_session=True)
        self._lock = threading.Lock()
        self._lines = []
        self._stderr = []
        self._readers = [
            threading.Thread(target=self._read, args=(self._process.stdout, self._lines),
                             daemon=True),
            threading.Thread(target=self._read, args=(self._process.stderr, self._stderr),
                             daemon=True),
        ]
        for reader in self._readers:
            reader.start()

    def _read(self, stream, into):
        for raw in iter(stream.readline, b""):
            with self._lock:
                into.append(raw.decode("utf-8", "replace").rstrip("\n"))
        stream.close()

    def send(self, line):
        self._process.stdin.write(line.encode() + b"\n")
        self._process.stdin.flush()

    @property
    def pid(self):
        return self._process.pid

    def lines(self):
        """The stdout lines so far."""
        with self._lock:
            return list(self._lines)

    def stderr(self):
        """The stderr text so far (all of it once the program has ended)."""
        with self._lock:
            return "\n".join(self._stderr)

    def wait_for_line(self, pattern, timeout=DEFAULT_TIMEOUT, start=0):
        """The first stdout line from index `start` on that matches the regular expression."""
        regex = re.compile(pattern)

        def find():
            for line in self.lines()[start:]:
                if regex.search(line):
                    return line
            return None

        return wait_until(find, f"a line matching {pattern!r}; got {self.lines()[start:]!r}",
                          timeout)

    def wait(self, timeout=DEFAULT_TIMEOUT):
        """Waits for the program to end and returns its exit code."""
        try:
            code = self._process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise HarnessError(f"the program did not end within {timeout} s") from None
        for reader in self._readers:
            reader.join(timeout)
        return code

    def running(self):
        return self._process.poll() is None

    def kill(self):
        if self.running():
            self._process.kill()
        self.wait()
        if self._process.stdin:
            self._process.stdin.close()


def run_without_display(argv, timeout=DEFAULT_TIMEOUT):
    """Runs a program with no X11 or Wayland display in its environment; returns
    (exit code, stdout, stderr)."""
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    result = subprocess.run(argv, env=env, stdin=subprocess.DEVNULL, capture_output=True,
                            timeout=timeout)
    return result.returncode, result.stdout.decode(), result.stderr.decode()


class Started:
    """A context manager over start() and stop(): what start() began ends with the block, also
    when a test fails."""

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.stop()
        return False


class DisplayServer(Started):
    """A private display server and the programs run on it. A server gives start(), stop() and
    env(); PROGRAM_STDIN says whether its programs take lines on stdin."""

    PROGRAM_STDIN = False

    def __init__(self, timeout):
        self.timeout = timeout
        self._programs = []

    def run(self, argv, extra_env=None):
        """Starts a program on this display; it is killed at the end if still running."""
        program = Program(argv, self.env(extra_env), stdin=self.PROGRAM_STDIN)
        self._programs.append(program)
        return program

    def tool(self, argv):
        """Runs a command-line tool on this display and returns its stdout (bytes)."""
        result = subprocess.run(argv, env=self.env(), stdin=subprocess.DEVNULL,
                                capture_output=True, timeout=self.timeout)
        if result.returncode != 0:
            raise HarnessError(f"{argv!r} failed ({result.returncode}): "
                               f"{result.stderr.decode().strip()}; {self._programs_report()}")
        return result.stdout

    def wait_until(self, predicate, description, timeout=None):
        return wait_until(predicate, description, timeout or self.timeout)

    def wait_for_window(self, search, description, timeout=None):
        """What `search` finds, waiting for it; a failure says what became of the programs."""
        try:
            return self.wait_until(search, description, timeout)
        except HarnessError as error:
            raise HarnessError(f"{error}; {self._programs_report()}") from None

    def stop_programs(self):
        """Kills every program still running."""
        for program in self._programs:
            program.kill()
        self._programs.clear()

    def _programs_report(self):
        """What became of the programs started here, for a failure message."""
        reports = []
        for program in self._programs:
            state = "running" if program.running() else f"ended with {program.wait()}"
            tail = program.stderr()[-500:]
            reports.append(f"{program.argv[0]} {state}" + (f", stderr: {tail}" if tail else ""))
        return "; ".join(reports) or "no program was started"


class XServer(DisplayServer):
    """A private Xvfb and the programs run on it. Use it as a context manager. Another server
    (the bench's Xorg) gives its command line through server_argv() and PROGRAMS."""

    # The server and the tools that find, look at and drive its windows.
    PROGRAMS = ("Xvfb", "xdotool", "xwininfo", "xprop", "import")

    def __init__(self, screen="1280x800x24", close_helper=None, timeout=DEFAULT_TIMEOUT):
        super().__init__(timeout)
        self.screen = screen
        self.close_helper = close_helper or os.environ.get("X11_SEND_DELETE_WINDOW")
        self.display = None
        self._server = None
        self._server_log = None

    # The server.

    def start(self):
        self.start_server()

    def start_server(self):
        """Starts the server on the first free display number and waits until it accepts
        clients."""
        needs.programs(*self.PROGRAMS)
        ready_read, ready_write = os.pipe()
        # A file rather than a pipe: nobody reads while tests run, and a full pipe would stall.
        self._server_log = tempfile.TemporaryFile()
        try:
            self._server = subprocess.Popen(
                self.server_argv(ready_write),
                pass_fds=(ready_write,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                stderr=self._server_log, start_new_session=True)
            os.close(ready_write)
            ready_write = None
            number = self._read_display_number(ready_read)
        finally:
            os.close(ready_read)
            if ready_write is not None:
                os.close(ready_write)
        self.display = f":{number}"

    def server_argv(self, ready_fd):
        """The server's command line; it writes its display number to `ready_fd`."""
        # Without -noreset the server forgets root properties, such as the X resources,
        # whenever its last client leaves.
        return ["Xvfb", "-displayfd", str(ready_fd), "-screen", "0", self.screen,
                "-nolisten", "tcp", "-noreset"]

    def _read_display_number(self, ready):
        # The server writes the number once it listens; end of file first means it failed.
        deadline = time.monotonic() + self.timeout
        text = b""
        while not text.endswith(b"\n"):
            remaining = deadline - time.monotonic()
            if remaining <= 0 or not select.select([ready], [], [], remaining)[0]:
                self.stop()
                raise HarnessError(f"{self.PROGRAMS[0]} did not start in time")
            chunk = os.read(ready, 64)
            if not chunk:
                self._server.wait(self.timeout)
                self._server_log.seek(0)
                errors = self._server_log.read().decode(errors="replace")
                self.stop()
                raise HarnessError(f"{self.PROGRAMS[0]} failed to start: {errors}")
            text += chunk
        return int(text)

    def _programs_report(self):
        # A server that has ended frees its display number for the next one to start, where
        # a tool would find none of this server's windows (BadWindow).
        if self._server is None:
            state = "stopped"
        elif self._server.poll() is None:
            state = "running"
        else:
            self._server_log.seek(0)
            said = self._server_log.read().decode(errors="replace")[-1000:]
            state = f"ended with {self._server.returncode}" + (f", stderr: {said}" if said else "")
        return f"{super()._programs_report()}; {self.PROGRAMS[0]} on {self.display} {state}"

    def stop_server(self):
        """Ends the X server, as when the display goes away under running programs."""
        if self._server is None:
            return
        end_process(self._server, self.timeout)
        self._server = None
        self._server_log.close()
        self._server_log = None

    def stop(self):
        """Kills every program still running, then the server."""
        self.stop_programs()
        self.stop_server()

    def env(self, extra=None):
        env = dict(os.environ)
        env.pop("WAYLAND_DISPLAY", None)
        env["DISPLAY"] = self.display
        env.update(extra or {})
        return env

    # Windows.

    def find_window(self, name, timeout=None):
        """The id of the visible window whose whole title is `name`, waiting for it to appear."""
        pattern = "^" + re.escape(name) + "$"

        def search():
            result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", pattern],
                                    env=self.env(), capture_output=True, timeout=self.timeout)
            ids = result.stdout.split()
            return int(ids[0]) if ids else None

        return self.wait_for_window(search, f"a window named {name!r}", timeout)

    def geometry(self, window):
        """The client area of a window: x and y on the screen, width and height."""
        text = self.tool(["xwininfo", "-id", str(window)]).decode()
        fields = {
            "x": r"Absolute upper-left X:\s+(-?\d+)",
            "y": r"Absolute upper-left Y:\s+(-?\d+)",
            "width": r"Width:\s+(\d+)",
            "height": r"Height:\s+(\d+)",
        }
        return {key: int(re.search(regex, text).group(1)) for key, regex in fields.items()}

    def property(self, window, name):
        """A window property as xprop prints it."""
        return self.tool(["xprop", "-id", str(window), name]).decode().strip()

    def set_resources(self, text):
        """Replaces the X resources (RESOURCE_MANAGER) that programs started later read."""
        self.tool(["xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set",
                   "RESOURCE_MANAGER", text])

    def screenshot(self, window, path):
        """Saves the window's client area as a picture file; the suffix picks the format."""
        self.tool(["import", "-window", str(window), path])
        return path

    def capture(self, window):
        """The window's client area as an Image."""
        return Image.from_ppm(
            self.tool(["import", "-window", str(window), "-depth", "8", "ppm:-"]))

    # Input, as a person gives it.

    def move(self, window, x, y):
        self.tool(["xdotool", "mousemove", "--sync", "--window", str(window), str(x), str(y)])

    def move_to_screen(self, x, y):
        self.tool(["xdotool", "mousemove", "--sync", str(x), str(y)])

    def click(self, window, x, y, button=1):
        self.move(window, x, y)
        self.tool(["xdotool", "click", str(button)])

    def press(self, button=1):
        self.tool(["xdotool", "mousedown", str(button)])

    def release(self, button=1):
        self.tool(["xdotool", "mouseup", str(button)])

    def focus(self, window):
        """Gives the window the keyboard focus, as a window manager does; without one, no
        window has it until a client sets it."""
        self.tool(["xdotool", "windowfocus", "--sync", str(window)])

    def key(self, window, *keys):
        """Types key combinations such as "shift+Tab" into the window, after focusing it."""
        self.focus(window)
        self.tool(["xdotool", "key", "--delay", "0", *keys])

    # The window manager's part.

    def wait_for_window_manager(self, desktop=1):
        """Waits until the window manager started on this server takes requests, that is until
        it has shown the desktop asked for (_NET_CURRENT_DESKTOP), which is left shown. A window
        manager names itself and publishes its client list before it takes requests, and a
        request that comes in between, a window's map among them, can be lost."""
        # The first key typed here makes the server take on the keymap of the test device,
        # which a window manager answers by grabbing its shortcuts anew; a shortcut typed
        # meanwhile would be lost. A key bound to nothing goes first, so that the answer below
        # comes only once the shortcuts are grabbed again.
        self.tool(["xdotool", "key", "shift"])

        def answered():
            # Refused until the window manager says it supports desktops at all.
            subprocess.run(["xdotool", "set_desktop", str(desktop)], env=self.env(),
                           capture_output=True, timeout=self.timeout)
            return f"= {desktop}" in self.tool(["xprop", "-root", "_NET_CURRENT_DESKTOP"]).decode()

        self.wait_until(answered, "the window manager to take requests")

    def resize(self, window, width, height):
        self.tool(["xdotool", "windowsize", str(window), str(width), str(height)])

    def close(self, window):
        """Asks the window to close as a window manager does (WM_DELETE_WINDOW)."""
        if not self.close_helper:
            raise HarnessError("no close helper: pass close_helper or set X11_SEND_DELETE_WINDOW")
        self.tool([self.close_helper, str(window)])
