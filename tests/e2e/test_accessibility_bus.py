"""End-to-end tests of the program beside accessibility buses that misbehave, on a private X
server: a bus that takes the connection and never answers, a client that floods the program with
calls, and calls with answers the program must get right whatever they ask.

The small ticking program (its form changes colour on every tick, 200 ms apart, under the error
box of its failed first tick) shows whether the loop goes on. Paths come from GLYPHSTRIP,
TICKING_PROGRAM and BUS_FLOOD (the flooding client).
"""

import os
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import a11yharness  # noqa: E402
import x11harness  # noqa: E402

PROGRAM = os.environ.get("GLYPHSTRIP", "glyphstrip")
TICKING = os.environ.get("TICKING_PROGRAM", "ticking_program")
FLOOD = os.environ.get("BUS_FLOOD", "bus_flood")
EVEN = (0x20, 0x60, 0xA0)  # the ticking form's colours after an even and an odd tick
ODD = (0xF0, 0xC0, 0x10)
# How long the program gives a bus to greet it and the registry to answer, and a margin for a
# loaded machine.
CONNECT_DEADLINE = 5.0
MARGIN = 5.0


class SilentBus:
    """A socket for AT_SPI_BUS_ADDRESS that takes connections and never answers. `stage` says
    how far it goes: "authentication" reads but never answers, "hello" agrees to the
    authentication and then never answers Hello."""

    def __init__(self, stage):
        self.stage = stage
        self._directory = tempfile.TemporaryDirectory()
        self.path = os.path.join(self._directory.name, "bus")
        self._listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self._listener.bind(self.path)
        self._listener.listen(4)
        self._hung_up = threading.Event()
        self._thread = threading.Thread(target=self._serve, daemon=True)
        self._thread.start()

    @property
    def address(self):
        return f"unix:path={self.path}"

    def _serve(self):
        connection, _ = self._listener.accept()
        with connection:
            received = b""
            while True:
                data = connection.recv(4096)
                if not data:
                    break
                received += data
                if self.stage == "hello" and b"BEGIN\r\n" in received:
                    connection.sendall(b"OK 0123456789abcdef0123456789abcdef\r\nAGREE_UNIX_FD\r\n")
                    received = b""
        self._hung_up.set()

    def hung_up(self):
        """Whether the program has closed its connection."""
        return self._hung_up.is_set()

    def close(self):
        self._listener.close()
        self._directory.cleanup()


def accessibility_bus_address(bus):
    reply = subprocess.run(
        ["dbus-send", f"--bus={bus.address}", "--print-reply=literal", "--dest=org.a11y.Bus",
         "/org/a11y/bus", "org.a11y.Bus.GetAddress"], capture_output=True, text=True,
        check=True, timeout=bus.timeout)
    return reply.stdout.strip()


class SilentBusTest(unittest.TestCase):
    def test_a_bus_that_never_answers_leaves_the_loop_running_and_is_given_up(self):
        for stage in ("authentication", "hello"):
            with self.subTest(stage=stage), x11harness.XServer() as x:
                bus = SilentBus(stage)
                self.addCleanup(bus.close)
                env = x.env({"AT_SPI_BUS_ADDRESS": bus.address})
                env.pop("DBUS_SESSION_BUS_ADDRESS", None)
                program = x.run([TICKING], env)
                form = x.find_window("Ticking")
                for colour in (EVEN, ODD, EVEN):
                    x.wait_until(lambda: x.capture(form).pixel(5, 5) == colour,
                                 f"the form ticking to {colour} beside a bus at {stage}")
                x.wait_until(bus.hung_up, "the program to give the bus up",
                             CONNECT_DEADLINE + MARGIN)
                for colour in (ODD, EVEN):
                    x.wait_until(lambda: x.capture(form).pixel(5, 5) == colour,
                                 f"the form still ticking to {colour}")
                os.kill(program.pid, signal.SIGTERM)
                self.assertEqual(program.wait(), 0)


class BusClientTest(unittest.TestCase):
    """The program on a real accessibility bus, with a client that calls it."""

    def setUp(self):
        self.x = x11harness.XServer()
        self.addCleanup(self.x.stop)
        self.x.start_server()
        self.bus = a11yharness.AccessibilityBus(self.x)
        self.addCleanup(self.bus.stop)
        self.bus.start()
        self.address = accessibility_bus_address(self.bus)

    def start(self, argv, title):
        program = self.x.run(argv, self.bus.env())
        window = self.x.find_window(title)
        name = os.path.basename(argv[0])
        self.x.wait_until(lambda: self.call(name, "DoAction") is not None,
                          "the application on the accessibility bus")
        return program, window

    def call(self, application, method):
        """The answer of one call of `method` to the application's first object that has it."""
        result = subprocess.run([FLOOD, self.address, application, method, "0"],
                                capture_output=True, text=True, timeout=self.bus.timeout)
        return result.stdout.split()[-1] if result.returncode == 0 else None

    def flood(self, application, method, seconds):
        return subprocess.Popen([FLOOD, self.address, application, method, str(seconds)],
                                stdout=subprocess.PIPE, text=True)

    def test_under_a_flood_of_calls_the_form_ticks_and_a_close_is_served(self):
        for method in ("GetText", "DoAction"):
            with self.subTest(method=method):
                program, form = self.start([TICKING], "Ticking")
                name = os.path.basename(TICKING)
                self.x.find_window(name)
                # GetText reads the box's message, DoAction presses the form's button.
                flood = self.flood(name, method, 60)
                self.addCleanup(x11harness.end_process, flood, self.bus.timeout)
                self.assertTrue(flood.stdout.readline().startswith("flooding"))
                for colour in (EVEN, ODD, EVEN, ODD):
                    self.x.wait_until(lambda: self.x.capture(form).pixel(5, 5) == colour,
                                      f"the form ticking to {colour} under a flood of {method}")
                self.x.close(form)
                self.assertEqual(program.wait(), 0)
                x11harness.end_process(flood, self.bus.timeout)

    def test_calls_that_must_be_refused_are_answered_false(self):
        program, form = self.start([TICKING], "Ticking")
        name = os.path.basename(TICKING)
        self.x.find_window(name)
        # The form's Count button, while the error box of the failed tick is up.
        self.assertEqual(self.call(name, "DoAction"), "false")
        # A point as far left as a point can be.
        self.assertEqual(self.call(name, "Contains"), "false")
        self.x.close(form)
        self.assertEqual(program.wait(), 0)


if __name__ == "__main__":
    unittest.main()
