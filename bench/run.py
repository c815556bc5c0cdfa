#!/usr/bin/env python3
"""Runs every glyphstrip benchmark and its peers and prints one table.

    bench/run.py [--short] [--build-dir DIR] [--against PROGRAM] [--parts LIST]

Figures are medians over interleaved rounds and are compared as ratios measured in the same run,
because the machines are shared and noisy. --short runs each part for a moment: it proves that
everything builds and runs and judges no figure. The build directory defaults to
$GLYPHSTRIP_BUILD_DIR, else build/. Peers whose libraries were missing at build time are
reported as skipped. --against measures another build of the program (an earlier commit's) in
the same idle and start-up rounds, so that a change is judged before and after on one machine
state; --parts startup runs the start-up part alone.
"""

import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

sys.dont_write_bytecode = True
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

import swayharness  # noqa: E402
import a11yharness  # noqa: E402
import layoutprobe  # noqa: E402
import x11harness  # noqa: E402

# Where a person clicks Button1 at the virtual servers' 96 ppi: main() asks the layout probe.
BUTTON_CENTRE = None
# GTK would otherwise look for an accessibility bus that a virtual server does not have.
GTK_ENV = {"NO_AT_BRIDGE": "1", "GDK_BACKEND": "x11"}
GTK_WAYLAND_ENV = {"NO_AT_BRIDGE": "1", "GDK_BACKEND": "wayland"}
# Timer1's interval is 200 ms.
TICKS_PER_SECOND = 5
# Libraries that would mean a GPU path (OpenGL, EGL, Mesa's LLVM) or SDL in the process.
HEAVY_LIBRARIES = re.compile(r"lib(GL|EGL|GLX|gbm|LLVM|SDL2)[-.]|dri/|gallium")


class Table:
    def __init__(self):
        self.rows = []

    def add(self, what, ours, peer="", ratio="", goal="", met=None):
        verdict = "" if met is None else ("yes" if met else "NO")
        self.rows.append((what, ours, peer, ratio, goal, verdict))

    def section(self, title):
        self.rows.append((title,))

    def print(self, short):
        header = ("measure", "glyphstrip", "peer", "ratio", "goal", "met")
        body = [row for row in self.rows if len(row) > 1]
        widths = [max(len(str(row[i])) for row in body + [header]) for i in range(6)]

        def line(row):
            return "  ".join(str(cell).ljust(width) for cell, width in zip(row, widths)).rstrip()

        print(line(header))
        print("  ".join("-" * width for width in widths))
        for row in self.rows:
            print(f"[{row[0]}]" if len(row) == 1 else line(row))
        if short:
            print("(short run: figures are not judged)")


def executable(build, *parts):
    path = os.path.join(build, *parts)
    return path if os.access(path, os.X_OK) else None


def run_benchmark(path, min_time, filter_=None):
    """The benchmark's results by name: CPU time in ns per iteration and its counters. CPU time
    rather than wall time, so that being preempted on a busy machine does not count."""
    argv = [path, "--benchmark_format=json", f"--benchmark_min_time={min_time}"]
    if filter_:
        argv.append(f"--benchmark_filter={filter_}")
    output = subprocess.run(argv, check=True, capture_output=True, timeout=600).stdout
    results = {}
    for entry in json.loads(output)["benchmarks"]:
        scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[entry["time_unit"]]
        results[entry["name"]] = dict(entry, ns=entry["cpu_time"] * scale)
    return results


def interleaved(benchmarks, rounds, min_time):
    """Runs each (name, path, filter) once per round, in turn; returns name -> list of results."""
    gathered = {}
    for _ in range(rounds):
        for path, filter_ in benchmarks:
            for name, result in run_benchmark(path, min_time, filter_).items():
                gathered.setdefault(name, []).append(result)
    return gathered


def median_ns(gathered, name):
    return statistics.median(result["ns"] for result in gathered[name])


def micros(ns):
    return f"{ns / 1e3:.2f} us"


def redraw_section(table, build, args):
    ours = executable(build, "bench", "redraw_benchmark")
    pango = executable(build, "bench", "peers", "pango_strip_benchmark")
    sdl_ttf = executable(build, "bench", "peers", "sdl_ttf_strip_benchmark")
    runs = [(ours, None)] + [(peer, None) for peer in (pango, sdl_ttf) if peer]
    gathered = interleaved(runs, args.rounds, args.min_time)
    redraw = median_ns(gathered, "RedrawSampleStrip")
    copy = median_ns(gathered, "PlainCopyOfRedrawnPixels")

    table.section("1. redraw of the 17-glyph strip, time per redraw")
    table.add("Redraw + present", micros(redraw))
    for label, name, peer, goal in (("Pango/Cairo", "PangoCairoSampleStrip", pango, 10),
                                    ("SDL_ttf", "SdlTtfSampleStrip", sdl_ttf, 2)):
        if not peer:
            table.add(f"  vs {label}", "", "skipped (not built)")
            continue
        ns = median_ns(gathered, name)
        table.add(f"  vs {label}", micros(redraw), micros(ns), f"{ns / redraw:.1f}x faster",
                  f">= {goal}x faster", ns / redraw >= goal)
    table.add("  vs plain copy of its pixels", micros(redraw), micros(copy),
              f"{redraw / copy:.2f}x the copy", "<= 2x the copy", redraw / copy <= 2)

    table.section("2. scale: Redraw of mixed 8-40 pt glyphs, time per glyph")
    per_glyph = {}
    for count in (17, 1000, 10000):
        name = f"RedrawMixedSizes/{count}"
        per_glyph[count] = median_ns(gathered, name) / count
        cache = gathered[name][-1]["glyph_cache_bytes"]
        table.add(f"{count} glyphs", f"{per_glyph[count]:.0f} ns/glyph",
                  ratio=f"glyph cache {cache / 1024:.0f} KiB", goal="cache <= 4096 KiB",
                  met=cache <= 4 << 20)
    growth = per_glyph[10000] / per_glyph[1000]
    table.add("per-glyph cost 10,000 vs 1,000", f"{growth:.2f}x", goal="flat (<= 1.25x)",
              met=growth <= 1.25)

    table.section("3. PanelMouseMove over 10,000 glyphs, time per move")
    table.add("within the hovered glyph", micros(median_ns(gathered, "PanelMouseMove/WithinGlyph")))
    table.add("across glyphs (redraws)", micros(median_ns(gathered, "PanelMouseMove/AcrossGlyphs")))


# Processes on the virtual X server.

def proc_cpu_seconds(pid):
    """CPU time of all the process's threads, from the scheduler's nanosecond counts."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as schedstat:
                total += int(schedstat.read().split()[0])
        except FileNotFoundError:
            pass  # a thread that ended meanwhile
    return total / 1e9


def proc_wakeups(pid):
    """Voluntary context switches of all the process's threads: how often it went to sleep."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/status") as status:
                total += int(re.search(r"voluntary_ctxt_switches:\s+(\d+)", status.read()).group(1))
        except FileNotFoundError:
            pass  # a thread that ended meanwhile
    return total


def proc_shared_libraries(pid):
    """The shared objects mapped into the process, the dynamic loader included."""
    with open(f"/proc/{pid}/maps") as maps:
        return len({line.split()[-1] for line in maps if ".so" in line.split()[-1]})


def proc_maps_fontconfig(pid):
    """Whether the process has fontconfig mapped: where kept font choices answer everything the
    program drew, it is never loaded."""
    with open(f"/proc/{pid}/maps") as maps:
        return any("libfontconfig" in line for line in maps)


def proc_rss_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        return int(re.search(r"VmRSS:\s+(\d+)", status.read()).group(1))


def strip_drawn(x, window):
    """Whether the top row of glyphs shows a reddish shade of the refresh command."""
    image = x.capture(window)
    return any(image.pixel(px, py)[1:] == (140, 140) and image.pixel(px, py)[0] >= 125
               for py in range(0, 20) for px in range(0, 300, 2))


def measured_idle(server, program, window, click, ticking, seconds):
    """CPU share of one core, wake-ups per second and private dirty memory of `program` over
    `seconds`, after its window is up and, when ticking, after `click` on the button started the
    timer and the strip shows, and whether it had fontconfig mapped then; the program is killed
    then."""
    if ticking:
        click(window, *BUTTON_CENTRE)
        server.wait_until(lambda: strip_drawn(server, window), "the strip after the click")
    # Let start-up work and the click's effects settle out of the window measured. The pointer
    # stays still on the button, so no input arrives meanwhile.
    settle = time.monotonic() + min(seconds, 1.0)
    server.wait_until(lambda: time.monotonic() >= settle, "the settling second")
    cpu, wakeups, start = proc_cpu_seconds(program.pid), proc_wakeups(program.pid), time.monotonic()
    end = start + seconds
    server.wait_until(lambda: time.monotonic() >= end, "the end of the idle window", seconds + 5)
    elapsed = time.monotonic() - start
    result = ((proc_cpu_seconds(program.pid) - cpu) / elapsed * 100,
              (proc_wakeups(program.pid) - wakeups) / elapsed,
              proc_private_dirty_kib(program.pid), proc_maps_fontconfig(program.pid))
    program.kill()
    return result


def idle_cost(x, argv, title, ticking, seconds, env=None):
    """measured_idle of a program on the X server."""
    program = x.run(argv, env)
    return measured_idle(x, program, x.find_window(title), x.click, ticking, seconds)


def medians(samples):
    """The median of each figure over samples of (CPU share, wake-ups per second, private dirty
    memory, ...)."""
    return tuple(statistics.median(sample[i] for sample in samples) for i in range(3))


def per_tick_us(cpu_share):
    """Microseconds of CPU per tick from a share of one core (percent) while ticking."""
    return cpu_share / 100 * 1e6 / TICKS_PER_SECOND


def proc_private_dirty_kib(pid):
    with open(f"/proc/{pid}/smaps_rollup") as rollup:
        return int(re.search(r"Private_Dirty:\s+(\d+)", rollup.read()).group(1))


def kept_choices(x, first_frame, argv):
    """A private cache directory with the font choices a first start of `argv` kept, so that the
    starts measured read choices made by the same build (a cache shared with other builds holds
    whichever wrote last)."""
    cache = tempfile.mkdtemp(prefix="glyphstrip-bench-")
    start_up(x, first_frame, argv, "Form1", {"XDG_CACHE_HOME": cache})
    return cache


def start_up(x, first_frame, argv, title, env=None, refresh=True):
    """Milliseconds from exec to the first frame showing white at (2, 2), resident memory after
    the first frame and (when `refresh`) after the first refresh, and the shared libraries then
    mapped."""
    probe = x.run([first_frame, title, "2", "2", *argv], env)
    mapped, painted, pid = (int(f) for f in probe.wait_for_line(r"^-?\d+ -?\d+ \d+$").split())
    if painted < 0:
        raise x11harness.HarnessError(f"{argv[0]} showed no first frame")
    rss_first = proc_rss_kib(pid)
    if not refresh:
        libraries = proc_shared_libraries(pid)
        os.kill(pid, 9)
        probe.wait()
        return painted / 1000, rss_first, None, libraries
    window = x.find_window(title)
    x.click(window, *BUTTON_CENTRE)
    x.wait_until(lambda: strip_drawn(x, window), "the strip after the click")
    rss_refreshed = proc_rss_kib(pid)
    libraries = proc_shared_libraries(pid)
    os.kill(pid, 9)
    probe.wait()
    return painted / 1000, rss_first, rss_refreshed, libraries


def add_against_peer(table, samples, peer_samples, rows):
    """A row for each (index, label, unit, goal) of the start-up samples: our median against the
    peer's, met when ours is at most 1/goal of it."""
    for index, label, unit, goal in rows:
        value = statistics.median(s[index] for s in samples)
        digits = ".1f" if unit == "ms" else ".0f"
        if not peer_samples:
            table.add(label, f"{value:{digits}} {unit}", "skipped (not built)")
            continue
        peer = statistics.median(s[index] for s in peer_samples)
        table.add(label, f"{value:{digits}} {unit}", f"{peer:{digits}} {unit}",
                  f"1/{peer / value:.1f} of the peer", f"<= 1/{goal} of the peer",
                  value * goal <= peer)


def fontconfig_note(samples):
    """What the memory figure stands for when some rounds loaded fontconfig: kept font choices
    that no longer hold (the configuration's files changed since they were kept) or do not
    answer what was drawn, so that the program measured is not the one a warm start runs."""
    loaded = sum(1 for sample in samples if sample[3])
    if not loaded:
        return ""
    return f" (fontconfig loaded in {loaded} of {len(samples)}: kept choices did not answer)"


def desktop_section(table, build, args, idle=True, startup=True):
    """Parts 4 (idle) and 5 (start-up) under one Xvfb, or one of them alone."""
    ours = [executable(build, "app", "glyphstrip")]
    gtk = executable(build, "bench", "peers", "gtk_strip_window")
    first_frame = executable(build, "bench", "startup", "first_frame")
    tick_floor = executable(build, "bench", "floors", "tick_floor")
    with x11harness.XServer(timeout=30) as x:
        # Each build starts from the font choices one start of the same build kept.
        kept = {"XDG_CACHE_HOME": kept_choices(x, first_frame, ours)} if first_frame else None
        against_kept = ({"XDG_CACHE_HOME": kept_choices(x, first_frame, [args.against])}
                        if first_frame and args.against else None)
        if idle:
            table.section(f"4. idle over {args.idle_seconds:g} s under Xvfb: CPU of one core, "
                          f"wake-ups (medians of {args.idle_rounds} interleaved rounds)")
        for label, ticking in (("timer running", True), ("timer off", False)) if idle else ():
            # The programs take turns, so that a change in the machine's load falls on all.
            samples, peer_samples, against_samples = [], [], []
            glyph_floors, put_floors, timer_floors = [], [], []
            for _ in range(args.idle_rounds):
                samples.append(idle_cost(x, ours, "Form1", ticking, args.idle_seconds, kept))
                if ticking:
                    glyph_floors.append(idle_cost(x, [tick_floor, "--glyphs"], "TickFloor", True,
                                                  args.idle_seconds))
                    put_floors.append(idle_cost(x, [tick_floor, "--glyphs", "--put-image"],
                                                "TickFloor", True, args.idle_seconds))
                    # It ticks from the start and draws nothing to wait for.
                    timer_floors.append(idle_cost(x, [tick_floor], "TickFloor", False,
                                                  args.idle_seconds))
                if gtk:
                    peer_samples.append(idle_cost(x, [gtk], "GtkStrip", ticking,
                                                  args.idle_seconds, GTK_ENV))
                if args.against:
                    against_samples.append(idle_cost(x, [args.against], "Form1", ticking,
                                                     args.idle_seconds, against_kept))
            cpu, wakes, dirty = medians(samples)
            peer, ratio, peer_cpu = "skipped (not built)", "", None
            if gtk:
                peer_cpu, peer_wakes, _ = medians(peer_samples)
                peer = f"{peer_cpu:.3f}%, {peer_wakes:.1f}/s"
            if not ticking:
                table.add(label, f"{cpu:.3f}%, {wakes:.1f}/s", peer, "", "0 wake-ups", wakes == 0)
            else:
                if peer_cpu:
                    ratio = f"1/{peer_cpu / max(cpu, 1e-6):.1f} of the peer"
                met = cpu < 0.1 and (peer_cpu is None or cpu * 5 <= peer_cpu)
                table.add(label, f"{cpu:.3f}%, {wakes:.1f}/s", peer, ratio,
                          "< 0.1%, <= 1/5 of the peer", met)
                per_tick = wakes / TICKS_PER_SECOND
                # A wake-up that falls outside the measured window's ends blurs the count.
                table.add("  wake-ups per tick", f"{per_tick:.2f}", goal="1", met=per_tick <= 1.05)
                glyph_cpu, _, glyph_dirty = medians(glyph_floors)
                put_cpu = medians(put_floors)[0]
                timer_cpu = medians(timer_floors)[0]
                table.add("  CPU per tick", f"{per_tick_us(cpu):.0f} us",
                          f"glyph floor {per_tick_us(glyph_cpu):.0f} us",
                          f"{cpu / max(glyph_cpu, 1e-6):.2f}x the floor", "<= 1.15x the floor",
                          cpu <= glyph_cpu * 1.15)
                # The floor with the program's present on a server that proves no segment free
                # without a second wake-up: what copying the strip through the socket costs.
                table.add("    floor putting through the socket", "",
                          f"{per_tick_us(put_cpu):.0f} us",
                          f"{cpu / max(put_cpu, 1e-6):.2f}x that floor")
                if peer_cpu:
                    table.add("    GTK, bare 200 ms timer", f"{per_tick_us(peer_cpu):.0f} us",
                              f"{per_tick_us(timer_cpu):.0f} us")
                table.add("  Private_Dirty while ticking", f"{dirty} KiB{fontconfig_note(samples)}",
                          f"glyph floor {glyph_dirty} KiB", f"{dirty / glyph_dirty:.2f}x the floor",
                          "<= 1.25x the floor", dirty <= glyph_dirty * 1.25)
            if args.against:
                against_cpu, against_wakes, against_dirty = medians(against_samples)
                table.add(f"  against: {label}", f"{cpu:.3f}%, {wakes:.1f}/s",
                          f"{against_cpu:.3f}%, {against_wakes:.1f}/s",
                          f"{cpu / max(against_cpu, 1e-6):.2f} x" if ticking else "")
                if ticking:
                    table.add("  against: Private_Dirty while ticking", f"{dirty} KiB",
                              f"{against_dirty} KiB{fontconfig_note(against_samples)}",
                              f"{dirty / against_dirty:.2f} x")

        if startup:
            start_up_part(table, build, args, x, first_frame, kept, against_kept)
        for cache in (kept, against_kept):
            if cache:
                shutil.rmtree(cache["XDG_CACHE_HOME"])


def start_up_part(table, build, args, x, first_frame, kept, against_kept):
    ours = [executable(build, "app", "glyphstrip")]
    gtk = executable(build, "bench", "peers", "gtk_strip_window")
    table.section("5. start-up under Xvfb: exec to first frame; resident memory")
    if not first_frame:
        table.add("start-up", "skipped (first_frame not built)")
        return
    floor = executable(build, "bench", "startup", "xcb_floor_window")
    # The three take turns, so that a change in the machine's load falls on all of them.
    samples, peer_samples, floors, colds, against = [], [], [], [], []

    def start_against():
        against.append(start_up(x, first_frame, [args.against], "Form1", against_kept,
                                refresh=False))

    for turn in range(args.starts):
        # The two builds go first in turn: the one that follows the other's start is the slower
        # by up to a tenth on a loaded machine, which would otherwise fall on one of them alone.
        if args.against and turn % 2:
            start_against()
        samples.append(start_up(x, first_frame, ours, "Form1", kept))
        if args.against and not turn % 2:
            start_against()
        with tempfile.TemporaryDirectory() as nothing_kept:
            colds.append(start_up(x, first_frame, ours, "Form1",
                                  {"XDG_CACHE_HOME": nothing_kept}, refresh=False))
        if gtk:
            peer_samples.append(start_up(x, first_frame, [gtk], "GtkStrip", GTK_ENV))
        if floor:
            floors.append(start_up(x, first_frame, [floor], "XcbFloor", refresh=False))
    add_against_peer(table, samples, peer_samples,
                     ((0, "exec to first frame", "ms", 5),
                      (1, "RSS after first frame", "KiB", 2),
                      (2, "RSS after first refresh", "KiB", 2)))
    libraries = statistics.median(s[3] for s in samples)
    peer_libraries = (f"{statistics.median(s[3] for s in peer_samples):.0f}"
                      if peer_samples else "skipped (not built)")
    table.add("shared libraries mapped", f"{libraries:.0f}", peer_libraries, goal="<= 20",
              met=libraries <= 20)
    # Starts above read the font choices an earlier start kept; this one keeps none yet.
    table.add("  first start (no font choices kept)",
              f"{statistics.median(c[0] for c in colds):.1f} ms")
    if floors:
        first = statistics.median(s[0] for s in samples)
        floor_first = statistics.median(f[0] for f in floors)
        table.add("  floor: bare XCB window + SHM",
                  f"{floor_first:.1f} ms, "
                  f"{statistics.median(f[1] for f in floors):.0f} KiB, "
                  f"{statistics.median(f[3] for f in floors):.0f} libraries",
                  ratio=f"{first / floor_first:.2f}x the floor", goal="<= 1.5x the floor",
                  met=first <= floor_first * 1.5)
    if against:
        table.add("  against: exec to first frame",
                  f"{statistics.median(s[0] for s in samples):.1f} ms",
                  f"{statistics.median(a[0] for a in against):.1f} ms")


# A window resized to 4K by another client and back.

LARGE = (3840, 2160)
SMALL = (572, 54)


def settle(server, seconds, what):
    """Lets `seconds` pass on the harness's clock, so that what a step set off has ended."""
    end = time.monotonic() + seconds
    server.wait_until(lambda: time.monotonic() >= end, what, seconds + 5)


def large_resize(x, probe, argv, title, env=None):
    """One resize of a fresh window to LARGE: the CPU it cost the client and the X server (ms),
    the milliseconds until its bottom-right pixel showed the window's colour, resident memory
    (KiB) before, at the large size and after shrinking back to SMALL."""
    program = x.run(argv, env)
    window = x.find_window(title)
    settle(x, 0.5, "the first frame's work")
    server = x._server.pid
    rss_before = proc_rss_kib(program.pid)
    cpu = proc_cpu_seconds(program.pid) + proc_cpu_seconds(server)
    shown = int(x.tool([probe, str(window), *map(str, LARGE)]).split()[0])
    settle(x, 0.3, "the resize's work")
    cpu = proc_cpu_seconds(program.pid) + proc_cpu_seconds(server) - cpu
    rss_large = proc_rss_kib(program.pid)
    x.tool([probe, str(window), *map(str, SMALL)])
    settle(x, 0.5, "the shrink's work")
    rss_after = proc_rss_kib(program.pid)
    program.kill()
    if shown < 0:
        raise x11harness.HarnessError(f"{argv[0]} never finished the resized window")
    return cpu * 1000, shown / 1000, rss_before, rss_large, rss_after


def resize_section(table, build, args):
    probe = executable(build, "bench", "window", "resize_probe")
    floor = executable(build, "bench", "startup", "xcb_floor_window")
    gtk = executable(build, "bench", "peers", "gtk_strip_window")
    table.section(f"9. resized to {LARGE[0]} x {LARGE[1]} and back under Xvfb, by another client"
                  f" (medians of {args.resize_rounds} interleaved rounds)")
    if not probe:
        table.add("resize", "skipped (resize_probe not built)")
        return
    runs = {"ours": ([executable(build, "app", "glyphstrip")], "Form1", None),
            "floor": ([floor, "--background"], "XcbFloor", None),
            "gtk": ([gtk], "GtkStrip", GTK_ENV) if gtk else None,
            "against": ([args.against], "Form1", None) if args.against else None}
    samples = {name: [] for name, run in runs.items() if run}
    # The screen holds the large window whole, so that every pixel of it can be read.
    with x11harness.XServer(screen=f"{LARGE[0]}x{LARGE[1]}x24", timeout=30) as x:
        # The server's first large window touches its framebuffer's pages for the first time.
        large_resize(x, probe, *runs["floor"])
        for _ in range(args.resize_rounds):
            for name in samples:
                argv, title, env = runs[name]
                samples[name].append(large_resize(x, probe, argv, title, env))

    def median(name, index):
        return statistics.median(s[index] for s in samples[name])

    gtk_cpu, gtk_shown = (median("gtk", 0), median("gtk", 1)) if "gtk" in samples else (None, None)
    cpu, shown = median("ours", 0), median("ours", 1)
    peer = f"{gtk_cpu:.1f} ms" if gtk_cpu is not None else "skipped (not built)"
    table.add("CPU of the resize, client + X server", f"{cpu:.1f} ms", peer,
              f"{cpu / gtk_cpu:.2f}x the peer" if gtk_cpu else "", "<= the peer's",
              gtk_cpu is None or cpu <= gtk_cpu)
    peer = f"{gtk_shown:.1f} ms" if gtk_shown is not None else "skipped (not built)"
    table.add("resize to the final pixel", f"{shown:.1f} ms", peer,
              f"{shown / gtk_shown:.2f}x the peer" if gtk_shown else "", "<= the peer's",
              gtk_shown is None or shown <= gtk_shown)
    before, large, after = median("ours", 2), median("ours", 3), median("ours", 4)
    peer = (f"{median('gtk', 3):.0f} KiB, {median('gtk', 4):.0f} KiB" if "gtk" in samples
            else "skipped (not built)")
    table.add("RSS large, then shrunk back", f"{large:.0f} KiB, {after:.0f} KiB", peer)
    table.add("  shrunk back against never enlarged", f"{after:.0f} KiB", f"{before:.0f} KiB",
              f"{after / before:.2f}x", "<= 1.10x", after <= before * 1.1)
    table.add("  floor: XCB window, background pixel",
              f"{median('floor', 0):.1f} ms CPU, final pixel {median('floor', 1):.1f} ms, "
              f"{median('floor', 3):.0f} KiB large")
    if "against" in samples:
        table.add("  against: CPU, final pixel, RSS shrunk",
                  f"{cpu:.1f} ms, {shown:.1f} ms, {after:.0f} KiB",
                  f"{median('against', 0):.1f} ms, {median('against', 1):.1f} ms, "
                  f"{median('against', 4):.0f} KiB")
    wayland_resize_section(table, build, args)


def swaymsg_window(wayland, window, command):
    wayland.tool(["swaymsg", f"[con_id={window.id}]", command])


def wayland_sized(wayland, window, size):
    """Resizes a borderless window to `size` at the output's top-left corner and waits until the
    compositor has it at that size."""
    swaymsg_window(wayland, window, f"resize set {size[0]} {size[1]}, move position 0 0")
    return wayland.wait_until(
        lambda: next((w for w in [wayland.locate(window)] if (w.width, w.height) == size), None),
        f"the window at {size[0]} x {size[1]}")


def configure_to_commit_ms(log, size):
    """From a client's protocol log: the milliseconds from the toplevel configure of `size` to
    the commit of the toplevel's surface that first follows an attach to it, the commit that
    shows the new size."""
    surface = re.search(r"get_xdg_surface\(new id xdg_surface@\d+, wl_surface@(\d+)\)", log)
    configure = re.search(rf"\[ *([\d.]+)\] xdg_toplevel@\d+\.configure\({size[0]}, {size[1]},",
                          log)
    if not surface or not configure:
        return None
    rest = log[configure.end():]
    attach = re.search(rf"-> wl_surface@{surface.group(1)}\.attach\(", rest)
    commit = attach and re.search(rf"\[ *([\d.]+)\]  -> wl_surface@{surface.group(1)}\.commit\(",
                                  rest[attach.end():])
    return commit and float(commit.group(1)) - float(configure.group(1))


def wayland_large_resize(wayland, argv, title, env=None):
    """One resize of a fresh borderless window to LARGE by the compositor and back to SMALL: the
    CPU it cost the client and the compositor together (ms), the milliseconds from the large
    configure to the commit that shows it, resident memory (KiB) before, at the large size and
    after shrinking back, and the CPU of the client and of the compositor alone (ms)."""
    program = wayland.run(argv, {**(env or {}), "WAYLAND_DEBUG": "client"})
    window = wayland_window_shown(wayland, title)
    swaymsg_window(wayland, window, "border none")
    window = wayland_sized(wayland, window, SMALL)
    settle(wayland, 0.5, "the first frame's work")
    compositor = wayland._compositor.pid
    rss_before = proc_rss_kib(program.pid)
    client_cpu, compositor_cpu = proc_cpu_seconds(program.pid), proc_cpu_seconds(compositor)
    wayland_sized(wayland, window, LARGE)
    settle(wayland, 0.5, "the resize's work")
    client_cpu = proc_cpu_seconds(program.pid) - client_cpu
    compositor_cpu = proc_cpu_seconds(compositor) - compositor_cpu
    rss_large = proc_rss_kib(program.pid)
    wayland_sized(wayland, window, SMALL)
    settle(wayland, 0.5, "the shrink's work")
    rss_after = proc_rss_kib(program.pid)
    shown = configure_to_commit_ms(program.stderr(), LARGE)
    program.kill()
    if shown is None:
        raise x11harness.HarnessError(f"{argv[0]} never showed the resized window")
    return ((client_cpu + compositor_cpu) * 1000, shown, rss_before, rss_large, rss_after,
            client_cpu * 1000, compositor_cpu * 1000)


def wayland_resize_section(table, build, args):
    gtk = executable(build, "bench", "peers", "gtk_strip_window")
    table.section(f"9b. resized to {LARGE[0]} x {LARGE[1]} and back under Wayland (headless sway),"
                  f" by the compositor (medians of {args.resize_rounds} interleaved rounds)")
    runs = {"ours": ([executable(build, "app", "glyphstrip")], "Form1", None),
            "gtk": ([gtk], "GtkStrip", GTK_WAYLAND_ENV) if gtk else None,
            "against": ([args.against], "Form1", None) if args.against else None}
    samples = {name: [] for name, run in runs.items() if run}
    with swayharness.Sway(timeout=30) as wayland:
        # The output holds the large window whole.
        wayland.tool(["swaymsg", f"output * mode {LARGE[0]}x{LARGE[1]}"])
        for _ in range(args.resize_rounds):
            for name in samples:
                argv, title, env = runs[name]
                samples[name].append(wayland_large_resize(wayland, argv, title, env))

    def median(name, index):
        return statistics.median(s[index] for s in samples[name])

    def peer(index, unit, digits):
        if "gtk" not in samples:
            return "skipped (not built)"
        return f"{median('gtk', index):.{digits}f} {unit}"

    cpu, shown = median("ours", 0), median("ours", 1)
    table.add("CPU of the resize, client + compositor", f"{cpu:.1f} ms", peer(0, "ms", 1),
              f"{cpu / median('gtk', 0):.2f}x the peer" if "gtk" in samples else "",
              "<= the peer's", "gtk" not in samples or cpu <= median("gtk", 0))
    table.add("  of it the client's, the compositor's",
              f"{median('ours', 5):.1f} ms, {median('ours', 6):.1f} ms",
              f"{median('gtk', 5):.1f} ms, {median('gtk', 6):.1f} ms" if "gtk" in samples
              else "skipped (not built)")
    table.add("configure to the commit showing it", f"{shown:.1f} ms", peer(1, "ms", 1),
              f"{shown / median('gtk', 1):.2f}x the peer" if "gtk" in samples else "",
              "<= the peer's", "gtk" not in samples or shown <= median("gtk", 1))
    before, large, after = median("ours", 2), median("ours", 3), median("ours", 4)
    table.add("RSS large, then shrunk back", f"{large:.0f} KiB, {after:.0f} KiB",
              f"{median('gtk', 3):.0f} KiB, {median('gtk', 4):.0f} KiB" if "gtk" in samples
              else "skipped (not built)")
    table.add("  shrunk back against never enlarged", f"{after:.0f} KiB", f"{before:.0f} KiB",
              f"{after / before:.2f}x", "<= 1.10x", after <= before * 1.1)
    if "against" in samples:
        table.add("  against: CPU (client's), configure to commit, RSS large, RSS shrunk",
                  f"{cpu:.1f} ms ({median('ours', 5):.1f} ms), {shown:.1f} ms, {large:.0f} KiB, "
                  f"{after:.0f} KiB",
                  f"{median('against', 0):.1f} ms ({median('against', 5):.1f} ms), "
                  f"{median('against', 1):.1f} ms, {median('against', 3):.0f} KiB, "
                  f"{median('against', 4):.0f} KiB")


# The program and GTK under a headless Wayland compositor.

class WindowMaps:
    """The compositor's reports of windows being mapped, with the time each arrived."""

    def __init__(self, wayland):
        self._process = subprocess.Popen(
            ["swaymsg", "--raw", "--monitor", "--type", "subscribe", '["window"]'],
            env=wayland.env(), stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self._maps = {}
        self._lock = threading.Lock()
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        for line in iter(self._process.stdout.readline, b""):
            arrived = time.monotonic()
            event = json.loads(line)
            if isinstance(event, dict) and event.get("change") == "new":
                with self._lock:
                    self._maps.setdefault(event["container"].get("pid"), arrived)

    def mapped(self, pid):
        with self._lock:
            return self._maps.get(pid)

    def close(self):
        self._process.kill()
        self._process.wait()
        self._reader.join()


def wayland_window_shown(wayland, title):
    """The window once the compositor has placed it and it shows its white corner."""
    window = wayland.find_window(title)
    wayland.wait_until(lambda: wayland.capture(window).pixel(2, 2) == (255, 255, 255),
                       f"{title}'s first frame on the output")
    return wayland.locate(window)


def wayland_start_up(wayland, maps, argv, title, env=None):
    """Milliseconds from exec to the compositor mapping the window (its first frame), and after
    the first refresh: resident memory in KiB, threads, the heavy libraries mapped and the count
    of all shared libraries."""
    start = time.monotonic()
    program = wayland.run(argv, env)
    mapped = wayland.wait_until(lambda: maps.mapped(program.pid), f"{title} to map")
    window = wayland_window_shown(wayland, title)
    wayland.pointer.click(window, *BUTTON_CENTRE)
    wayland.wait_until(lambda: strip_drawn(wayland, window), "the strip after the click")
    rss = proc_rss_kib(program.pid)
    threads = len(os.listdir(f"/proc/{program.pid}/task"))
    with open(f"/proc/{program.pid}/maps") as maps_file:
        heavy = sorted({os.path.basename(line.split()[-1]) for line in maps_file
                        if HEAVY_LIBRARIES.search(line)})
    libraries = proc_shared_libraries(program.pid)
    program.kill()
    return (mapped - start) * 1000, rss, threads, heavy, libraries


def wayland_idle_cost(wayland, argv, title, ticking, seconds, env=None):
    """measured_idle of a program under the compositor."""
    program = wayland.run(argv, env)
    return measured_idle(wayland, program, wayland_window_shown(wayland, title),
                         wayland.pointer.click, ticking, seconds)


def wayland_section(table, build, args):
    ours = [executable(build, "app", "glyphstrip")]
    gtk = executable(build, "bench", "peers", "gtk_strip_window")
    shm_floor = executable(build, "bench", "floors", "shm_floor")
    pointer = executable(build, "tests", "e2e", "wayland_virtual_pointer")
    if not pointer:
        table.section("6. under Wayland (headless sway)")
        table.add("all", "skipped (the virtual pointer client is built with the tests)")
        return
    with swayharness.Sway(pointer_client=pointer, timeout=30) as wayland:
        table.section("6. start-up under Wayland (headless sway): exec to first frame; after the "
                      "first refresh")
        maps = WindowMaps(wayland)
        samples, peer_samples = [], []
        for _ in range(args.starts):
            samples.append(wayland_start_up(wayland, maps, ours, "Form1"))
            if gtk:
                peer_samples.append(wayland_start_up(wayland, maps, [gtk], "GtkStrip",
                                                     GTK_WAYLAND_ENV))
        maps.close()
        add_against_peer(table, samples, peer_samples,
                         ((0, "exec to first frame", "ms", 5),
                          (1, "RSS after first refresh", "KiB", 2)))
        rss = statistics.median(s[1] for s in samples)
        table.add("RSS after first refresh", f"{rss / 1024:.1f} MiB", goal="<= 12 MiB",
                  met=rss <= 12 * 1024)
        threads = max(s[2] for s in samples)
        peer_threads = f"{max(s[2] for s in peer_samples)}" if peer_samples else ""
        table.add("threads", f"{threads}", peer_threads, goal="1", met=threads == 1)
        libraries = max(s[4] for s in samples)
        peer_libraries = f"{max(s[4] for s in peer_samples)}" if peer_samples else ""
        table.add("shared libraries mapped", f"{libraries}", peer_libraries)
        heavy = sorted({name for s in samples for name in s[3]})
        peer_heavy = sorted({name for s in peer_samples for name in s[3]})
        table.add("OpenGL, LLVM or SDL mapped", ", ".join(heavy) or "none",
                  ", ".join(peer_heavy) or "none", goal="none", met=not heavy)

        table.section(f"7. idle over {args.idle_seconds:g} s under Wayland: CPU of one core, "
                      f"wake-ups (medians of {args.idle_rounds} interleaved rounds)")
        for label, ticking in (("timer running", True), ("timer off", False)):
            samples, peer_samples, floors, against = [], [], [], []
            for _ in range(args.idle_rounds):
                samples.append(wayland_idle_cost(wayland, ours, "Form1", ticking,
                                                 args.idle_seconds))
                if ticking and shm_floor:
                    # It ticks from the start and draws nothing to wait for.
                    floors.append(wayland_idle_cost(wayland, [shm_floor], "ShmFloor", False,
                                                    args.idle_seconds))
                if gtk:
                    peer_samples.append(wayland_idle_cost(wayland, [gtk], "GtkStrip", ticking,
                                                          args.idle_seconds, GTK_WAYLAND_ENV))
                if args.against:
                    against.append(wayland_idle_cost(wayland, [args.against], "Form1", ticking,
                                                     args.idle_seconds))
            cpu, wakes, _ = medians(samples)
            peer = "skipped (not built)"
            if gtk:
                peer_cpu, peer_wakes, _ = medians(peer_samples)
                peer = f"{peer_cpu:.3f}%, {peer_wakes:.1f}/s"
            if ticking:
                per_tick = wakes / TICKS_PER_SECOND
                # Every wl_shm commit brings a buffer release later on, a wake-up of its own: a
                # double-buffered client needs two a tick, which the floor shows when it runs.
                floor_cpu, floor_wakes, _ = medians(floors) if floors else (0.0, 0.0, 0)
                floor_per_tick = floor_wakes / TICKS_PER_SECOND if floors else 1.0
                goal = "<= the two-buffer floor's" if floors else "1 per tick"
                table.add(label, f"{cpu:.3f}%, {wakes:.1f}/s", peer,
                          f"{per_tick:.2f} per tick", goal, per_tick <= floor_per_tick + 0.05)
                if floors:
                    table.add("  CPU per tick", f"{per_tick_us(cpu):.0f} us",
                              f"two-buffer floor {per_tick_us(floor_cpu):.0f} us, "
                              f"{floor_per_tick:.2f} wake-ups",
                              f"{cpu / max(floor_cpu, 1e-6):.2f}x the floor",
                              "<= 1.25x the floor", cpu <= floor_cpu * 1.25)
            else:
                table.add(label, f"{cpu:.3f}%, {wakes:.1f}/s", peer, "", "0 wake-ups",
                          wakes == 0)
            if against:
                against_cpu, against_wakes, _ = medians(against)
                table.add(f"  against: {label}", f"{cpu:.3f}%, {wakes:.1f}/s",
                          f"{against_cpu:.3f}%, {against_wakes:.1f}/s",
                          f"{cpu / max(against_cpu, 1e-6):.2f} x" if ticking else "")


def without_any_bus(x):
    """The environment of a program that finds no user bus and no accessibility bus."""
    env = x.env({"XDG_RUNTIME_DIR": "/nonexistent"})
    env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    env.pop("AT_SPI_BUS_ADDRESS", None)
    return env


def accessibility_section(table, build, args):
    """The same program with and without the desktop's accessibility bus, no assistive
    technology listening: the bridge connects after the first frame and then sleeps."""
    ours = [executable(build, "app", "glyphstrip")]
    first_frame = executable(build, "bench", "startup", "first_frame")
    with x11harness.XServer(timeout=30) as x, a11yharness.AccessibilityBus(x) as bus:
        table.section("8. with the accessibility bus (none: no user bus at all); same run")
        for label, ticking in (("timer running", True), ("timer off", False)):
            cpu, wakes = idle_cost(x, ours, "Form1", ticking, args.idle_seconds, bus.env())[:2]
            base_cpu, base_wakes = idle_cost(x, ours, "Form1", ticking, args.idle_seconds,
                                             without_any_bus(x))[:2]
            goal, met = (("one per tick", wakes / TICKS_PER_SECOND <= 1.05) if ticking
                         else ("0 wake-ups", wakes == 0))
            table.add(f"idle, {label}", f"{cpu:.3f}%, {wakes:.1f}/s",
                      f"none: {base_cpu:.3f}%, {base_wakes:.1f}/s", "", goal, met)
        if not first_frame:
            table.add("start-up", "skipped (first_frame not built)")
            return
        samples, base = [], []
        for _ in range(args.starts):
            samples.append(start_up(x, first_frame, ours, "Form1", bus.env()))
            base.append(start_up(x, first_frame, ours, "Form1", without_any_bus(x)))
        for index, label, unit in ((0, "exec to first frame", "ms"),
                                   (1, "RSS after first frame", "KiB"),
                                   (2, "RSS after first refresh", "KiB"),
                                   (3, "shared libraries mapped", "")):
            value = statistics.median(s[index] for s in samples)
            none = statistics.median(s[index] for s in base)
            digits = ".1f" if unit == "ms" else ".0f"
            # Nothing of the bridge runs before the first frame; noise here is a millisecond.
            goal, met = (("within 1 ms", value <= none + 1.0) if index == 0 else ("", None))
            table.add(label, f"{value:{digits}} {unit}".strip(), f"none: {none:{digits}} {unit}".strip(),
                      f"{value / none:.2f} x", goal, met)


# The long text program's labels: characters in each.
LONG_TEXT = 1_300_000


def text_reads(x, bus, argv, method, objects, seconds):
    """Microseconds of the program's CPU and of wall time per call while bus_flood makes as
    many `method` calls as the program answers for `seconds`, in turn to its first `objects`
    labels, and the number answered."""
    flood = [executable(os.path.dirname(argv[0]), "bus_flood")]
    program = x.run(argv, bus.env())
    x.find_window("Long text")
    address, name = bus.accessibility_address(), os.path.basename(argv[0])

    def answers():
        return subprocess.run(flood + [address, name, "Contains", "0"], capture_output=True,
                              timeout=bus.timeout).returncode == 0

    x.wait_until(answers, "the program on the accessibility bus")
    reads = subprocess.Popen(flood + [address, name, method, str(seconds), str(objects)],
                             stdout=subprocess.PIPE, text=True)
    # Counted from the first call: finding the labels has read each one's length.
    if not reads.stdout.readline().startswith("flooding"):
        raise x11harness.HarnessError(f"bus_flood did not start: {reads.wait()}")
    cpu, start = proc_cpu_seconds(program.pid), time.monotonic()
    output, _ = reads.communicate(timeout=seconds + 60)
    elapsed, cpu = time.monotonic() - start, proc_cpu_seconds(program.pid) - cpu
    program.kill()
    calls = int(re.search(r"calls (\d+) errors 0", output).group(1))
    return cpu / calls * 1e6, elapsed / calls * 1e6, calls


def text_section(table, build, args):
    """A long text read over the accessibility bus in pieces, through the real bus: one text
    read again and again is made once; two read in turn are made again on every call, as every
    call made the text before the bridge kept it, which gives the cost of making it."""
    program = executable(build, "tests", "e2e", "long_text_program")
    if not program or not executable(build, "tests", "e2e", "bus_flood"):
        table.add("long text over the bus", "skipped (the test programs are not built)")
        return
    seconds = 0.5 if args.short else 3
    argv = [program, str(LONG_TEXT)]
    with x11harness.XServer(timeout=30) as x, a11yharness.AccessibilityBus(x) as bus:
        table.section(f"10. a {LONG_TEXT / 1e6:.1f} MB text read over the accessibility bus: "
                      "program CPU per call (wall time); one text against two read in turn")
        for method, what in (("GetTextRange", "GetText(i, i + 10)"),
                             ("GetCharacterAtOffset", "GetCharacterAtOffset(i)"),
                             ("GetWordAtOffset", "GetTextAtOffset(i, word start)"),
                             ("GetSentenceAtOffset", "GetTextAtOffset(i, sentence start)")):
            one, two = [], []
            for _ in range(args.idle_rounds):
                one.append(text_reads(x, bus, argv, method, 1, seconds))
                two.append(text_reads(x, bus, argv, method, 2, seconds))
            cpu, wall, _ = (statistics.median(s[i] for s in one) for i in range(3))
            made_cpu, made_wall, _ = (statistics.median(s[i] for s in two) for i in range(3))
            table.add(what, f"{cpu:.1f} us ({wall:.1f} us)",
                      f"two: {made_cpu / 1000:.1f} ms ({made_wall / 1000:.1f} ms)",
                      f"{made_cpu / cpu:.0f} x", "100 x less than making it",
                      made_cpu >= 100 * cpu)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--short", action="store_true", help="a few seconds; judges nothing")
    parser.add_argument("--build-dir", default=os.environ.get("GLYPHSTRIP_BUILD_DIR", "build"))
    parser.add_argument("--against", metavar="PROGRAM",
                        help="another build of app/glyphstrip (an earlier commit's, say) whose "
                             "idle cost and start-up parts 4 and 5 measure in the same rounds")
    parser.add_argument("--parts", default="redraw,desktop,wayland,accessibility,resize,text",
                        help="which parts to run, of: redraw (1-3), desktop (4-5), idle (4), "
                             "startup (5), wayland (6-7), "
                             "accessibility (8), resize (9, 9b), text (10)")
    args = parser.parse_args()
    build = os.path.join(ROOT, args.build_dir) if not os.path.isabs(args.build_dir) \
        else args.build_dir
    args.rounds, args.min_time = (1, 0.01) if args.short else (5, 0.5)
    args.idle_seconds = 0.5 if args.short else 10
    args.starts = 1 if args.short else 11
    args.idle_rounds = 1 if args.short else 3
    args.resize_rounds = 1 if args.short else 5
    args.against = args.against and os.path.abspath(args.against)
    if args.against and not os.access(args.against, os.X_OK):
        sys.exit(f"run.py: {args.against} is not a program")
    if not executable(build, "bench", "redraw_benchmark"):
        sys.exit(f"run.py: no benchmarks in {build}; build with -DGLYPHSTRIP_BENCHMARKS=ON")
    layoutprobe.PROBE = executable(build, "tests", "desktop", "layout_probe")
    if not layoutprobe.PROBE:
        sys.exit(f"run.py: no layout probe in {build}; build the tests too")
    global BUTTON_CENTRE
    BUTTON_CENTRE = layoutprobe.Layout(96).button_centre

    table = Table()
    sections = {"redraw": redraw_section, "desktop": desktop_section,
                "idle": lambda *a: desktop_section(*a, startup=False),
                "startup": lambda *a: desktop_section(*a, idle=False),
                "wayland": wayland_section, "accessibility": accessibility_section,
                "resize": resize_section, "text": text_section}
    for part in args.parts.split(","):
        if part not in sections:
            sys.exit(f"run.py: no part named {part}")
        sections[part](table, build, args)
    print(f"glyphstrip benchmarks, {time.strftime('%Y-%m-%d %H:%M')}, {os.uname().nodename}, "
          f"{os.cpu_count()} CPUs, build {os.path.relpath(build, ROOT)}")
    table.print(args.short)
    if not args.short:
        failed = sum(1 for row in table.rows if len(row) > 1 and row[5] == "NO")
        print(f"{failed} goal(s) missed" if failed else "all goals met")


if __name__ == "__main__":
    main()
