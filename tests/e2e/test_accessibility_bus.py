"""End-to-end tests of the program beside accessibility buses that misbehave, on a private X
server: a bus that takes the connection and never answers, one that stops reading, a client that
floods the program with calls, and calls with answers the program must get right whatever they
ask.

The small ticking program (its form changes colour on every tick, 200 ms apart, under the error
box of its failed first tick) shows whether the loop goes on. Paths come from GLYPHSTRIP,
TICKING_PROGRAM and BUS_FLOOD (the flooding client).
"""

import os
import signal
import subprocess
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import a11yharness  # noqa: E402
import fakebus  # noqa: E402
import needs  # noqa: E402
import x11harness  # noqa: E402

PROGRAM = os.environ.get("GLYPHSTRIP", "glyphstrip")
TICKING = os.environ.get("TICKING_PROGRAM", "ticking_program")
FLOOD = os.environ.get("BUS_FLOOD", "bus_flood")
EVEN = (0x20, 0x60, 0xA0)  # the ticking form's colours after an even and an odd tick
ODD = (0xF0, 0xC0, 0x10)
# How long the program gives a bus to greet it and the registry to answer, and a margin for a
# loaded machine.
CONNECT_DEADLINE = 5.0
# How long a key waits for the registry's answer.
KEY_DEADLINE = 0.4
MARGIN = 5.0
BUTTON1_CENTRE = (492, 29)
WHITE = (255, 255, 255)
# Pointer moves between two glyphs of the strip, each moving its caret, in rounds: the first
# fill what the kernel takes of the program's socket (sd-bus asks for 8 MB), the last must
# leave the program's memory as it was.
MOVES = 6000
FILLING_ROUNDS = 3
MEASURED_ROUNDS = 2
GROWTH_LIMIT_KB = 1500


class SilentBusTest(unittest.TestCase):
    def test_a_bus_that_never_answers_leaves_the_loop_running_and_is_given_up(self):
        for stage in ("authentication", "hello"):
            with self.subTest(stage=stage), x11harness.XServer() as x:
                bus = fakebus.SilentBus(stage)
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


def resident_kb(pid):
    with open(f"/proc/{pid}/status", encoding="ascii") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise x11harness.HarnessError(f"no VmRSS for {pid}")


def strip_drawn(image):
    """Whether glyphs show in the strip's first row."""
    return any(image.pixel(px, py) != WHITE for py in range(0, 30, 2) for px in range(0, 440, 2))


class StalledBusTest(unittest.TestCase):
    def test_events_for_a_bus_that_stopped_reading_are_bounded(self):
        needs.no_sanitizers(PROGRAM, "the resident size")
        with x11harness.XServer() as x:
            bus = fakebus.StalledBus()
            self.addCleanup(bus.close)
            env = x.env({"AT_SPI_BUS_ADDRESS": bus.address})
            env.pop("DBUS_SESSION_BUS_ADDRESS", None)
            program = x.run([PROGRAM], env)
            window = x.find_window("Form1")
            x.wait_until(bus.embedded, "the program embedded by the registry")
            x.click(window, *BUTTON1_CENTRE)
            x.wait_until(lambda: strip_drawn(x.capture(window)), "the strip's glyphs")
            moves = ["xdotool"]
            for i in range(MOVES):
                moves += ["mousemove", "--window", str(window), str(10 + i % 2 * 200), "20"]
            for _ in range(FILLING_ROUNDS):
                x.tool(moves)
            before = resident_kb(program.pid)
            for _ in range(MEASURED_ROUNDS):
                x.tool(moves)
            grown = resident_kb(program.pid) - before
            self.assertLess(grown, GROWTH_LIMIT_KB,
                            f"{MEASURED_ROUNDS * MOVES} caret moves grew the program by {grown} kB")
            os.kill(program.pid, signal.SIGTERM)
            self.assertEqual(program.wait(), 0)


SPACE = 0x20
A = 0x61
PRESS, RELEASE = 0, 1


class KeysThroughTheRegistryTest(unittest.TestCase):
    """Space on the focused Button1 clicks it, which fills the strip, when the registry lets the
    key through; A does nothing."""

    def told(self, x, window, registry):
        """Types A until the registry hears of it: keys pass untold until the program has read
        the registry's answer to its Embed."""
        def type_a():
            x.key(window, "a")
            try:
                return x.wait_until(lambda: (PRESS, A) in registry.seen(), "A told", 1.0)
            except x11harness.HarnessError:
                return False

        x.wait_until(type_a, "a key told to the registry")

    def test_keys_go_to_the_registry_first_and_a_consumed_one_is_dropped(self):
        for keys in ("pass", "consume"):
            with self.subTest(keys=keys), x11harness.XServer() as x:
                registry = fakebus.FakeRegistry(keys)
                self.addCleanup(registry.close)
                program = x.run([PROGRAM], self.env(x, registry))
                window = x.find_window("Form1")
                self.told(x, window, registry)
                start = len(registry.seen())
                before = x.capture(window)
                x.key(window, "space", "a")
                # Each key is told once the one before it is decided, so once the registry has
                # heard the press of A the space has been dropped or done.
                x.wait_until(lambda: (PRESS, SPACE) in registry.seen()[start:], "the space told")
                space = registry.seen().index((PRESS, SPACE), start)
                x.wait_until(lambda: (PRESS, A) in registry.seen()[space:], "A told again")
                # Earlier A's may still come first; the space's press and release come together.
                self.assertEqual(registry.seen()[space + 1], (RELEASE, SPACE))
                if keys == "pass":
                    x.wait_until(lambda: x.capture(window) != before, "the click's glyphs")
                else:
                    self.assertEqual(x.capture(window), before, "a consumed space clicked")
                os.kill(program.pid, signal.SIGTERM)
                self.assertEqual(program.wait(), 0)

    def test_a_registry_that_never_answers_holds_one_key_once(self):
        with x11harness.XServer() as x:
            registry = fakebus.FakeRegistry("silent")
            self.addCleanup(registry.close)
            program = x.run([PROGRAM], self.env(x, registry))
            window = x.find_window("Form1")
            self.told(x, window, registry)
            before = x.capture(window)
            x.key(window, "space")
            x.wait_until(lambda: x.capture(window) != before, "the click's glyphs",
                         KEY_DEADLINE + MARGIN)
            os.kill(program.pid, signal.SIGTERM)
            self.assertEqual(program.wait(), 0)

    @staticmethod
    def env(x, registry):
        env = x.env({"AT_SPI_BUS_ADDRESS": registry.address})
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        return env


class BusClientTest(unittest.TestCase):
    """The program on a real accessibility bus, with a client that calls it."""

    def setUp(self):
        self.x = x11harness.XServer()
        self.addCleanup(self.x.stop)
        self.x.start_server()
        self.bus = a11yharness.AccessibilityBus(self.x)
        self.addCleanup(self.bus.stop)
        self.bus.start()
        self.address = self.bus.accessibility_address()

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
