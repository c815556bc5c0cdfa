#!/usr/bin/env python3
"""Makes docs/screenshot.png: the program in a real window on a private X server, after one
click on Button1, with the pointer over the fourth glyph.

    scripts/screenshot.py [PROGRAM]     (default: build/app/glyphstrip)

Button1 is found with the layout probe of build/ (or $LAYOUT_PROBE).
"""

import os
import sys

sys.dont_write_bytecode = True
root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(root, "tests", "e2e"))

os.environ.setdefault("LAYOUT_PROBE",
                      os.path.join(root, "build", "tests", "desktop", "layout_probe"))

import layoutprobe  # noqa: E402
import x11harness  # noqa: E402

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)


def main():
    program = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build", "app", "glyphstrip")
    output = os.path.join(root, "docs", "screenshot.png")
    with x11harness.XServer() as x:
        x.run([program])
        window = x.find_window("Form1")
        x.click(window, *layoutprobe.Layout(96).button_centre)
        x.move(window, 60, 10)
        # The fourth glyph's outline shows once the click and the move have been handled.
        x.wait_until(lambda: x.capture(window).pixel(51, 0) == BLACK, "the hover outline")
        x.screenshot(window, output)
    print(output)


if __name__ == "__main__":
    main()
