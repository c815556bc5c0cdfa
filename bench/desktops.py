#!/usr/bin/env python3
"""The first frame on the desktops people run, the program against the GTK 3 peer: GNOME's
mutter (headless) and KDE's KWin (virtual) on Wayland, and on X11 Xorg with the dummy driver
alone, under xfwm4 and under i3. Prints a Markdown table (docs/PERFORMANCE.md).

    bench/desktops.py [--build-dir DIR] [--package DEB] [--starts N] [--desktops LIST]

Each desktop runs once, and on it every program starts N times, interleaved, after one start
each that is not counted (it fills the caches: the program's font choices, in a cache of its
own per program, and the system's). Figures are medians in milliseconds from exec:
- on X11, to the window's client pixel (2, 2) first reading white (bench/startup/first_frame);
- on Wayland, to the first commit of a buffer to the window's surface, by the program's own
  protocol log (WAYLAND_DEBUG), which stamps each message with the wall clock; both programs
  write that log, so both pay for it;
- "mutter on screen": to the first picture of mutter's screen cast (through pipewire) that
  differs from the empty desktop, without the log: what a user sees, the compositor's paint and
  the cast's delivery included.
The programs are the build's (as scripts/run.sh builds it: the README's command), the
package's (--package, unpacked; by default build/glyphstrip_*.deb when present) and the GTK 3
peer of the build. Xorg runs as root, as the bench does; the compositors as in the tests.
"""

import argparse
import glob
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
import unittest

sys.dont_write_bytecode = True
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

import a11yharness  # noqa: E402
import desktopharness  # noqa: E402
import needs  # noqa: E402
import x11harness  # noqa: E402

# GTK would otherwise look for an accessibility bus that the private desktops do not have; it
# takes Wayland where the environment names a compositor, as the program does.
GTK_ENV = {"NO_AT_BRIDGE": "1"}
# libwayland stamps each logged message with the wall clock in microseconds, kept in 32 bits.
STAMP_WRAP = 1 << 32
XORG_CONFIG = """Section "ServerFlags"
    Option "AutoAddDevices" "false"
    Option "AutoAddGPU" "false"
    Option "DontVTSwitch" "true"
EndSection
Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam 32768
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 28.0-80.0
    VertRefresh 48.0-75.0
EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Modes "1280x800"
        Virtual 1280 800
    EndSubSection
EndSection
"""
I3_CONFIG = "font pango:DejaVu Sans 8\n"


class Xorg(x11harness.XServer):
    """A private Xorg with the dummy video driver and no input devices, optionally with a window
    manager, and with a user bus of its own for the window manager if it needs one."""

    PROGRAMS = ("Xorg", "xprop")

    def __init__(self, window_manager=None, user_bus=False, timeout=30):
        super().__init__(timeout=timeout)
        self._directory = tempfile.mkdtemp(prefix="glyphstrip-xorg-")
        self._window_manager = window_manager
        self._user_bus = user_bus
        self._bus = None
        self._manager = None

    def server_argv(self, ready_fd):
        config = os.path.join(self._directory, "xorg.conf")
        with open(config, "w", encoding="utf-8") as out:
            out.write(XORG_CONFIG)
        return ["Xorg", "-displayfd", str(ready_fd), "-config", config, "-noreset", "-nolisten",
                "tcp", "-sharevts", "-novtswitch",
                "-logfile", os.path.join(self._directory, "xorg.log")]

    def start(self):
        super().start()
        if self._window_manager:
            env = {"HOME": self._directory}
            if self._user_bus:
                env["DBUS_SESSION_BUS_ADDRESS"] = self._start_bus(env)
            self._manager = self.run(self._window_manager(self._directory), env)
            self.wait_until(self._managed, "the window manager")

    def _start_bus(self, env):
        """Starts the user bus and returns its address. What the bus starts for the window
        manager (xfconfd) runs on this display, in the window manager's home, on this bus."""
        needs.programs("dbus-update-activation-environment")
        self._bus = a11yharness.UserBus(stderr=subprocess.DEVNULL, timeout=self.timeout)
        told = subprocess.run(
            ["dbus-update-activation-environment", "DISPLAY", "HOME", "DBUS_SESSION_BUS_ADDRESS"],
            env=self.env({**env, "DBUS_SESSION_BUS_ADDRESS": self._bus.address}),
            stdin=subprocess.DEVNULL, capture_output=True, timeout=self.timeout)
        if told.returncode != 0:
            raise x11harness.HarnessError(
                f"the user bus took no environment: {told.stderr.decode().strip()}")
        return self._bus.address

    def _managed(self):
        return "window id" in self.tool(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]).decode()

    def stop(self):
        if self._manager:
            # With whatever it started, all in its group.
            for ending in (signal.SIGTERM, signal.SIGKILL):
                try:
                    os.killpg(self._manager.pid, ending)
                except ProcessLookupError:
                    break
                time.sleep(0.2)
        if self._bus:
            # With the services the bus started for the window manager, in the bus's group.
            self._bus.stop()
            self._bus = None
        super().stop()
        shutil.rmtree(self._directory, ignore_errors=True)


def i3(directory):
    needs.programs("i3")
    config = os.path.join(directory, "i3.conf")
    with open(config, "w", encoding="utf-8") as out:
        out.write(I3_CONFIG)
    return ["i3", "-c", config]


def xfwm4(_directory):
    """Its settings come from xfconf, over the user bus (Xorg's user_bus)."""
    needs.programs("xfwm4")
    return ["xfwm4", "--sm-client-disable"]


def x11_first_frame(server, probe, argv, title, env):
    program = server.run([probe, title, "2", "2", *argv], env)
    _, painted, pid = (int(f) for f in program.wait_for_line(r"^-?\d+ -?\d+ \d+$",
                                                             timeout=30).split())
    os.kill(pid, 9)
    program.wait()
    if painted < 0:
        raise x11harness.HarnessError(f"{argv[0]} showed no first frame")
    return painted / 1000


def stamp(line):
    """The wall-clock microseconds (modulo STAMP_WRAP) a protocol log line was written at."""
    found = re.match(r"\[\s*(\d+)\.(\d{3})\]", line)
    return int(found.group(1)) * 1000 + int(found.group(2))


def first_commit(log):
    """The log line of the first commit of a buffer to the toplevel's surface, or None."""
    surface = re.search(r"get_xdg_surface\(new id xdg_surface@\d+, wl_surface@(\d+)\)", log)
    if not surface:
        return None
    attached = False
    for line in log.splitlines():
        if f"-> wl_surface@{surface.group(1)}.attach(wl_buffer@" in line:
            attached = True
        elif attached and f"-> wl_surface@{surface.group(1)}.commit()" in line:
            return line
    return None


def wayland_first_frame(compositor, argv, env):
    started = int(time.time() * 1_000_000)
    program = compositor.run(argv, {**env, "WAYLAND_DEBUG": "client"})
    line = compositor.wait_until(lambda: first_commit(program.stderr()), f"{argv[0]}'s frame",
                                 timeout=30)
    program.kill()
    return ((stamp(line) - started) % STAMP_WRAP) / 1000


def settled(mutter, quiet=0.3):
    """The screen's picture once the cast has sent none for `quiet` seconds."""
    return mutter.wait_until(
        lambda: time.monotonic() - mutter.screen.arrived()[1] >= quiet
        and mutter.screen.arrived()[0], "the screen to settle")


def on_screen(mutter, argv, env):
    """Milliseconds from exec to the first picture of mutter's screen cast in which the screen
    differs from the empty desktop: the window as a user sees it."""
    empty = settled(mutter)
    started = time.monotonic()
    program = mutter.run(argv, env)

    def shown():
        picture, arrival = mutter.screen.arrived()
        return picture != empty and arrival

    shown_at = mutter.wait_until(shown, f"{argv[0]}'s window on the screen", timeout=30)
    program.kill()
    return (shown_at - started) * 1000


def cast_delay(mutter, moves):
    """Median milliseconds from a pointer move to the first cast picture that shows it: the
    delay of mutter's paint and of the cast itself, which "on screen" includes."""
    delays = []
    for move in range(moves):
        before = settled(mutter)
        started = time.monotonic()
        mutter.screen.move(100 + 50 * (move % 2), 300)

        def changed(before=before):
            picture, arrival = mutter.screen.arrived()
            return picture != before and arrival

        delays.append((mutter.wait_until(changed, "the pointer's move on the screen") - started)
                      * 1000)
        settled(mutter)
    return statistics.median(delays)


DESKTOPS = {
    "mutter on screen": lambda: desktopharness.Mutter(timeout=30, screen=True),
    "mutter": lambda: desktopharness.Mutter(timeout=30),
    "kwin": lambda: desktopharness.KWin(timeout=30),
    "xorg": Xorg,
    "xfwm4": lambda: Xorg(xfwm4, user_bus=True),
    "i3": lambda: Xorg(i3),
}


def unpacked(package):
    """The program of a Debian package, unpacked into a folder of its own."""
    folder = tempfile.mkdtemp(prefix="glyphstrip-package-")
    subprocess.run(["dpkg-deb", "-x", package, folder], check=True)
    return folder, os.path.join(folder, "usr", "bin", "glyphstrip")


def measure(name, programs, starts, probe):
    """Medians of `starts` interleaved first frames of each program on the desktop `name`."""
    samples = {label: [] for label in programs}
    desktop = DESKTOPS[name]()
    # Stopped also when it fails to start: it may have started a server already.
    try:
        desktop.start()
        if name == "mutter on screen":
            desktop.screen.move(50, 300)
            print(f"| mutter: a pointer move to its picture in the cast | "
                  f"{cast_delay(desktop, starts):.1f} ms |", flush=True)
            desktop.screen.move(1000, 750)
        for round_ in range(starts + 1):
            for label, (argv, title, env) in programs.items():
                if name == "mutter on screen":
                    value = on_screen(desktop, argv, env)
                elif name in ("mutter", "kwin"):
                    value = wayland_first_frame(desktop, argv, env)
                else:
                    value = x11_first_frame(desktop, probe, argv, title, env)
                if round_:
                    samples[label].append(value)
    finally:
        desktop.stop()
    return {label: statistics.median(values) for label, values in samples.items()}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", default=os.environ.get("GLYPHSTRIP_BUILD_DIR",
                                                             os.path.join(ROOT, "build")))
    parser.add_argument("--package")
    parser.add_argument("--starts", type=int, default=10)
    parser.add_argument("--desktops", default=",".join(DESKTOPS))
    args = parser.parse_args()
    build = os.path.abspath(args.build_dir)
    package = args.package or next(iter(sorted(glob.glob(os.path.join(build,
                                                                      "glyphstrip_*.deb")))), None)
    caches = []
    programs = {}

    def add(label, argv, title, env=None):
        cache = tempfile.mkdtemp(prefix="glyphstrip-bench-cache-")
        caches.append(cache)
        programs[label] = (argv, title, {**(env or {}), "XDG_CACHE_HOME": cache})

    add("build", [os.path.join(build, "app", "glyphstrip")], "Form1")
    if package:
        folder, program = unpacked(package)
        caches.append(folder)
        add("package", [program], "Form1")
    add("GTK 3", [os.path.join(build, "bench", "peers", "gtk_strip_window")], "GtkStrip", GTK_ENV)
    probe = os.path.join(build, "bench", "startup", "first_frame")
    try:
        print("| desktop | " + " | ".join(programs) + " | " +
              " | ".join(f"{label} / GTK 3" for label in programs if label != "GTK 3") + " |")
        print("|---" * (2 * len(programs)) + "|")
        for name in args.desktops.split(","):
            try:
                medians = measure(name, programs, args.starts, probe)
            except (x11harness.HarnessError, unittest.SkipTest) as error:
                print(f"| {name} | not measured: {error} |")
                continue
            cells = [f"{medians[label]:.1f} ms" for label in programs]
            ratios = [f"1/{medians['GTK 3'] / medians[label]:.1f}" for label in programs
                      if label != "GTK 3"]
            print(f"| {name} | " + " | ".join(cells + ratios) + " |", flush=True)
    finally:
        for folder in caches:
            shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
