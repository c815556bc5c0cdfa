"""The real program's start when the display does not answer, when it is asked to end meanwhile,
and when it has too few descriptors; and the signals that end it once it runs.

A silent display is a socket of the test's own that accepts every connection and never sends a
byte: for X11 an abstract socket at the name a display number stands for (nothing on the file
system), for Wayland a socket in a scratch folder that WAYLAND_DISPLAY names by its path.

GLYPHSTRIP names the program.
"""

import os
import re
import resource
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

import needs  # noqa: E402
import x11harness  # noqa: E402

PROGRAM = os.environ.get("GLYPHSTRIP", "glyphstrip")
# The program's stated start-up deadline, and how much later than it the end may come.
STARTUP_DEADLINE = 5.0
LATENESS = 1.5
WHITE = (255, 255, 255)
BUTTON_FACE = (240, 240, 240)
# How long a signal may take to end the program.
SIGNAL_DEADLINE = 1.0


class SilentDisplay:
    """A listening socket that takes connections, keeps them open and answers nothing."""

    def __init__(self, kind):
        self.kind = kind
        self._folder = tempfile.TemporaryDirectory()
        self._listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        self.env["XDG_RUNTIME_DIR"] = self._folder.name
        if kind == "x11":
            self.env["DISPLAY"] = f":{self._bind_free_display_number()}"
        else:
            path = os.path.join(self._folder.name, "silent-0")
            self._listener.bind(path)
            self.env["WAYLAND_DISPLAY"] = path
        self._listener.listen(16)
        self._lock = threading.Lock()
        self._accepted = []
        threading.Thread(target=self._accept, daemon=True).start()

    def _bind_free_display_number(self):
        for number in range(4700, 4800):
            try:
                self._listener.bind(f"\0/tmp/.X11-unix/X{number}")
                return number
            except OSError:
                continue
        raise x11harness.HarnessError("no free abstract X11 socket name")

    def _accept(self):
        while True:
            try:
                connection, _ = self._listener.accept()
            except OSError:
                return
            with self._lock:
                self._accepted.append(connection)

    def connections(self):
        with self._lock:
            return len(self._accepted)

    def close(self):
        self._listener.close()
        with self._lock:
            for connection in self._accepted:
                connection.close()
        self._folder.cleanup()


class SilentDisplayTest(unittest.TestCase):
    def start(self, kind):
        display = SilentDisplay(kind)
        self.addCleanup(display.close)
        program = x11harness.Program([PROGRAM], display.env)
        self.addCleanup(program.kill)
        x11harness.wait_until(lambda: display.connections() > 0, "the program's connection")
        return program

    def assert_start_ends_at_the_deadline(self, kind, named):
        started = time.monotonic()
        program = self.start(kind)
        code = program.wait(STARTUP_DEADLINE + LATENESS)
        took = time.monotonic() - started
        self.assertEqual(code, 1, program.stderr())
        self.assertRegex(program.stderr(),
                         "cannot open a display: " + re.escape(named) +
                         '[^"]+" did not answer within 5 s\n?$')
        self.assertGreaterEqual(took, STARTUP_DEADLINE - 0.1)

    def test_an_x_display_that_never_answers_ends_the_start_with_a_message_and_one(self):
        self.assert_start_ends_at_the_deadline("x11", 'the X display DISPLAY=":')

    def test_a_compositor_that_never_answers_ends_the_start_with_a_message_and_one(self):
        self.assert_start_ends_at_the_deadline("wayland", 'the Wayland compositor "')

    def test_a_termination_signal_ends_a_start_that_waits_for_the_display(self):
        for kind, number in (("x11", signal.SIGTERM), ("x11", signal.SIGINT),
                             ("x11", signal.SIGHUP), ("wayland", signal.SIGTERM),
                             ("wayland", signal.SIGINT)):
            with self.subTest(kind=kind, signal=number.name):
                program = self.start(kind)
                os.kill(program.pid, number)
                self.assertEqual(program.wait(SIGNAL_DEADLINE), -number, program.stderr())


def descriptor_limit(count):
    """A function for the child that leaves it `count` descriptors."""
    return lambda: resource.setrlimit(resource.RLIMIT_NOFILE, (count, count))


def file_size_limit(size):
    """A function for the child that limits the files (and memory files) it makes to `size`."""
    return lambda: resource.setrlimit(resource.RLIMIT_FSIZE, (size, size))


class ResourceLimitTest(unittest.TestCase):
    def test_a_file_size_limit_leaves_the_window_shown_through_put_image(self):
        # The shared-memory segment of a present is a memory file: at start with 8 KiB the
        # first one cannot grow, at 1 MB the one for a 1200 x 700 window cannot.
        for limit, size in ((8 << 10, None), (1 << 20, (1200, 700))):
            with self.subTest(limit=limit, size=size), x11harness.XServer() as x:
                program = subprocess.Popen([PROGRAM], env=x.env(), stderr=subprocess.PIPE,
                                           preexec_fn=file_size_limit(limit))
                self.addCleanup(program.kill)
                window = x.find_window("Form1")
                x.wait_until(lambda: x.capture(window).pixel(5, 5) == WHITE, "the white square")
                if size:
                    x.resize(window, *size)
                    x.wait_until(lambda: x.capture(window).pixel(size[0] - 10, size[1] - 10)
                                 == BUTTON_FACE, "the new area painted")
                self.assertIsNone(program.poll(), "the program is still running")
                program.terminate()
                self.assertEqual(program.wait(SIGNAL_DEADLINE), 0)

    def test_too_few_descriptors_are_named_as_the_reason(self):
        needs.no_sanitizers(PROGRAM, "what a start with few descriptors can do")
        with x11harness.XServer() as x:
            # With 4 the signal pipe cannot be made, with 5 the display's socket.
            for count in (4, 5):
                with self.subTest(descriptors=count):
                    result = subprocess.run(
                        [PROGRAM], env=x.env(), capture_output=True, timeout=10,
                        preexec_fn=descriptor_limit(count))
                    stderr = result.stderr.decode()
                    self.assertEqual(result.returncode, 1, stderr)
                    self.assertIn("cannot open a display", stderr)
                    self.assertIn("Too many open files", stderr)
                    self.assertNotIn("no X server accepted", stderr)


class RunningProgramSignalTest(unittest.TestCase):
    def test_sighup_sigterm_and_sigint_close_the_main_form_with_zero(self):
        with x11harness.XServer() as x:
            for number in (signal.SIGHUP, signal.SIGTERM, signal.SIGINT):
                with self.subTest(signal=number.name):
                    program = x.run([PROGRAM])
                    window = x.find_window("Form1")
                    self.assertTrue(window)
                    os.kill(program.pid, number)
                    self.assertEqual(program.wait(SIGNAL_DEADLINE), 0, program.stderr())


if __name__ == "__main__":
    unittest.main()
