"""What the real program shows at a resolution, as the layout probe's headless run of the real
form gives it. LAYOUT_PROBE names the probe."""

import os
import subprocess

PROBE = os.environ.get("LAYOUT_PROBE", "layout_probe")


class Layout:
    """The client size, where a person clicks Button1 (the centre of its bounds) and the glyph
    boxes after that click, at one resolution."""

    def __init__(self, ppi):
        result = subprocess.run([PROBE, str(ppi)], capture_output=True, check=True, timeout=30)
        rows = [[int(n) for n in line.split()] for line in result.stdout.decode().splitlines()]
        self.client = tuple(rows[0])
        left, top, right, bottom = rows[1]
        self.button_centre = ((left + right) // 2, (top + bottom) // 2)
        self.boxes = rows[2:]  # left, width, height of each glyph
