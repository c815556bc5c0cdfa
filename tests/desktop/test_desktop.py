"""End-to-end tests of glyphstrip on the desktop: the keyboard, a high-resolution screen, the
install tree and the Debian package, and a Wayland compositor (through XWayland), each on a private
X server.

Paths come from GLYPHSTRIP (the program in the build tree), LAYOUT_PROBE (prints the layout the
program should show at a resolution), BUILD_DIR (the build tree, for `cmake --install` and
`cpack`), MAIN_ICON (the icon file the executable embeds), LICENSE (the project's licence) and
X11_SEND_DELETE_WINDOW (the close helper).
"""

import glob
import gzip
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

import needs  # noqa: E402
import x11harness  # noqa: E402
from layoutprobe import Layout  # noqa: E402

PROGRAM = os.environ.get("GLYPHSTRIP", "glyphstrip")
BUILD_DIR = os.environ.get("BUILD_DIR", ".")
MAIN_ICON = os.environ.get("MAIN_ICON", "MainIcon.ico")
LICENSE = os.environ.get("LICENSE", "LICENSE")

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
BUTTON_FACE = (240, 240, 240)
FRAME_OUTLINE = (130, 135, 144)
APP_ID = "org.glyphstrip.glyphstrip"
DESKTOP_ENTRY = f"usr/share/applications/{APP_ID}.desktop"
ICON = f"usr/share/icons/hicolor/32x32/apps/{APP_ID}.png"
SMALL_ICON = f"usr/share/icons/hicolor/16x16/apps/{APP_ID}.png"
SCALABLE_ICON = f"usr/share/icons/hicolor/scalable/apps/{APP_ID}.svg"
MANUAL_PAGE = "usr/share/man/man1/glyphstrip.1.gz"
METAINFO = f"usr/share/metainfo/{APP_ID}.metainfo.xml"
COPYRIGHT = "usr/share/doc/glyphstrip/copyright"
CHANGELOG = "usr/share/doc/glyphstrip/changelog.gz"


def reddish_glyph_pixel(image, box):
    """Whether the glyph's box holds a fully covered pixel in one of the strip's reddish shades."""
    left, width, height = box
    for y in range(height):
        for x in range(left, left + width):
            r, g, b = image.pixel(x, y)
            if g == 140 and b == 140 and 125 <= r <= 224:
                return True
    return False


def strip_filled(image, layout):
    # The thinnest glyphs (the comma and full stop) may cover no pixel fully.
    return sum(reddish_glyph_pixel(image, box) for box in layout.boxes) >= 15


def strip_empty(image):
    return all(image.pixel(x, 5) == BUTTON_FACE for x in range(12, 440, 5))


def outlined(image, box):
    left, width, height = box
    edges = [(x, y) for x in range(left, left + width) for y in (0, height - 1)]
    edges += [(x, y) for y in range(height) for x in (left, left + width - 1)]
    return all(image.pixel(x, y) == BLACK for x, y in edges)


def desktop_entry(path):
    with open(path, encoding="utf-8") as entry:
        lines = entry.read().splitlines()
    assert lines[0] == "[Desktop Entry]", lines[0]
    return dict(line.split("=", 1) for line in lines[1:] if "=" in line)


def window_class(x, window):
    """The two WM_CLASS strings (instance and class) of a window."""
    return re.findall(r'"([^"]*)"', x.property(window, "WM_CLASS"))


class ScreenTestCase(unittest.TestCase):
    """A private X server, torn down at the end of each test."""

    def start_server(self):
        self.x = x11harness.XServer()
        self.addCleanup(self.x.stop)
        self.x.start_server()

    def wait_for_capture(self, window, predicate, description):
        shots = []

        def check():
            shots.append(self.x.capture(window))
            return predicate(shots[-1])

        self.x.wait_until(check, description)
        return shots[-1]


class KeyboardTest(ScreenTestCase):
    @classmethod
    def setUpClass(cls):
        cls.layout = Layout(96)

    def setUp(self):
        self.start_server()
        self.program = self.x.run([PROGRAM])
        self.window = self.x.find_window("Form1")
        self.wait_for_capture(self.window, lambda image: image.pixel(5, 5) == WHITE,
                              "the white square")
        self.assertTrue(strip_empty(self.x.capture(self.window)))

    def test_space_clicks_the_focused_button(self):
        self.x.key(self.window, "space")
        self.wait_for_capture(self.window, lambda image: strip_filled(image, self.layout),
                              "the strip after Space")

    def test_return_clicks_the_focused_button(self):
        self.x.key(self.window, "Return")
        self.wait_for_capture(self.window, lambda image: strip_filled(image, self.layout),
                              "the strip after Return")

    def test_tab_keeps_the_focus_on_the_button(self):
        self.x.key(self.window, "Tab", "shift+Tab", "Tab", "space")
        self.wait_for_capture(self.window, lambda image: strip_filled(image, self.layout),
                              "the strip after Tab, Shift+Tab, Tab and Space")

    def test_closing_the_window_ends_the_program_with_zero(self):
        self.x.close(self.window)
        self.assertEqual(self.program.wait(), 0)


@needs.installed("openbox")
class WindowManagerTest(ScreenTestCase):
    def test_the_window_managers_close_shortcut_ends_the_program_with_zero(self):
        self.start_server()
        config = tempfile.mkdtemp(prefix="glyphstrip-wm-")
        self.addCleanup(shutil.rmtree, config)
        # A fresh configuration directory: openbox's own default key bindings (Alt+F4 closes).
        wm = self.x.run(["openbox", "--sm-disable"], {"XDG_CONFIG_HOME": config})
        self.x.wait_for_window_manager()
        program = self.x.run([PROGRAM])
        window = self.x.find_window("Form1")
        self.x.wait_until(lambda: "_NET_FRAME_EXTENTS(CARDINAL)" in
                          self.x.property(window, "_NET_FRAME_EXTENTS"), "the window's frame")
        self.x.key(window, "alt+F4")
        self.assertEqual(program.wait(), 0)
        self.assertTrue(wm.running())


class HighResolutionTest(ScreenTestCase):
    def test_at_144_ppi_the_layout_is_scaled_and_the_glyph_cells_are_taller(self):
        layout = Layout(144)
        self.assertEqual(layout.client, (858, 81))
        self.assertGreater(layout.boxes[3][2], Layout(96).boxes[3][2])
        self.start_server()
        self.x.set_resources("Xft.dpi:\t144\n")
        self.x.run([PROGRAM])
        window = self.x.find_window("Form1")
        geometry = self.x.geometry(window)
        self.assertEqual((geometry["width"], geometry["height"]), layout.client)
        self.x.click(window, *layout.button_centre)
        self.wait_for_capture(window, lambda image: strip_filled(image, layout),
                              "the strip in 26-pixel type")
        left, width, height = layout.boxes[3]
        self.x.move(window, left + width // 2, height // 2)
        image = self.wait_for_capture(window, lambda image: outlined(image, layout.boxes[3]),
                                      "the fourth glyph's outline around its taller cell")
        self.assertTrue(all(image.pixel(x, height) != BLACK for x in range(left, left + width)),
                        "the outline ends with the cell")


def fringed_pixels(image, layout):
    """Pixels of the glyph cells whose green and blue differ: the strip's shades (r, 140, 140) on
    white blend with green and blue equal in grayscale, and apart only in subpixel text."""
    count = 0
    for left, width, height in layout.boxes:
        for y in range(height):
            for x in range(left, left + width):
                _, g, b = image.pixel(x, y)
                count += g != b
    return count


class DesktopTextTest(ScreenTestCase):
    """The desktop's text resources reach the program's text through the real display."""

    @classmethod
    def setUpClass(cls):
        cls.layout = Layout(96)

    def strip_with_resources(self, resources):
        self.start_server()
        self.x.set_resources(resources)
        self.x.run([PROGRAM])
        window = self.x.find_window("Form1")
        self.wait_for_capture(window, lambda image: image.pixel(5, 5) == WHITE, "the white square")
        self.x.click(window, *self.layout.button_centre)
        return self.wait_for_capture(window, lambda image: strip_filled(image, self.layout),
                                     "the strip")

    def test_a_subpixel_order_in_xft_rgba_gives_the_strip_colour_fringes(self):
        image = self.strip_with_resources("Xft.dpi:\t96\nXft.rgba:\trgb\n")
        self.assertGreater(fringed_pixels(image, self.layout), 100)

    def test_without_a_subpixel_order_the_strip_is_grayscale(self):
        image = self.strip_with_resources("Xft.dpi:\t96\nXft.rgba:\tnone\n")
        self.assertEqual(fringed_pixels(image, self.layout), 0)


def elf_sections(path):
    """The names of an ELF file's sections."""
    listing = subprocess.run(["readelf", "--section-headers", "--wide", path], check=True,
                             capture_output=True, timeout=30).stdout.decode()
    return set(re.findall(r"^\s*\[\s*\d+\]\s+(\S+)", listing, re.MULTILINE))


@needs.installed("readelf", "gdb")
class BuiltProgramTest(unittest.TestCase):
    def test_the_debug_information_lies_beside_the_program_where_gdb_finds_it(self):
        # A desktop may read the executable whole before it answers the program's first request.
        sections = elf_sections(PROGRAM)
        self.assertFalse({s for s in sections if s.startswith(".debug_")}, sections)
        self.assertIn(".gnu_debuglink", sections)
        self.assertIn(".debug_info", elf_sections(PROGRAM + ".debug"))
        lines = subprocess.run(["gdb", "--batch", "--nx", "-ex", "info line WinMain", PROGRAM],
                               capture_output=True, timeout=60).stdout.decode()
        self.assertRegex(lines, r'Line \d+ of "[^"]*WinMain\.cpp"')


# The tools that check what the desktop and a software centre read.
@needs.installed("desktop-file-validate", "rsvg-convert", "compare", "appstreamcli", "groff")
class InstalledProgramTestCase(ScreenTestCase):
    def check_installed_program_runs(self, root):
        """Starts root/usr/bin/glyphstrip and checks that its window comes up with the class the
        desktop entry names; closes it."""
        entry = desktop_entry(os.path.join(root, DESKTOP_ENTRY))
        self.start_server()
        program = self.x.run([os.path.join(root, "usr/bin/glyphstrip")])
        window = self.x.find_window("Form1")
        self.assertEqual(window_class(self.x, window), [entry["StartupWMClass"]] * 2)
        self.assertIn("Icon (32 x 32)", self.x.property(window, "_NET_WM_ICON"))
        self.wait_for_capture(window, lambda image: image.pixel(5, 5) == WHITE, "the white square")
        self.x.close(window)
        self.assertEqual(program.wait(), 0)

    def check_desktop_files(self, root):
        """Checks what the desktop and a software centre read: the entry, the icons, the AppStream
        metadata, the manual page and the copyright file."""
        subprocess.run(["desktop-file-validate", os.path.join(root, DESKTOP_ENTRY)], check=True,
                       timeout=30)
        self.check_icons(root)
        self.check_metainfo(root)
        self.check_manual_page(root)
        self.check_copyright(root)

    def check_icons(self, root):
        self.assertEqual(image_difference(os.path.join(root, ICON), MAIN_ICON, "AE"), 0,
                         "pixels that differ from MAINICON")
        # The scalable picture drawn at the fixed sizes shows what they show, up to anti-aliasing.
        scratch = tempfile.mkdtemp(prefix="glyphstrip-icons-")
        self.addCleanup(shutil.rmtree, scratch)
        for size, fixed in ((32, MAIN_ICON), (16, os.path.join(root, SMALL_ICON))):
            drawn = os.path.join(scratch, f"{size}.png")
            subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", drawn,
                            os.path.join(root, SCALABLE_ICON)], check=True, timeout=30)
            self.assertLess(image_difference(drawn, fixed, "RMSE"), 0.03, size)

    def check_metainfo(self, root):
        # The tree as a whole: the metadata, its file name and the desktop entry it launches.
        subprocess.run(["appstreamcli", "validate-tree", "--no-net", "--pedantic", root],
                       check=True, capture_output=True, timeout=60)
        component = ElementTree.parse(os.path.join(root, METAINFO)).getroot()
        launchable = component.find("launchable")
        self.assertEqual((launchable.get("type"), launchable.text),
                         ("desktop-id", os.path.basename(DESKTOP_ENTRY)))
        self.assertEqual(component.findtext("project_license"), "MIT")
        self.assertEqual(component.findtext("id"), APP_ID)
        # Software centres that knew the entry by its earlier name find it under the new one.
        self.assertIn("glyphstrip.desktop", [p.text for p in component.iterfind("provides/id")])

    def check_manual_page(self, root):
        with gzip.open(os.path.join(root, MANUAL_PAGE)) as page:
            source = page.read()
        rendered = subprocess.run(["groff", "-ww", "-man", "-Tutf8", "-P-cbou"], input=source,
                                  capture_output=True, check=True, timeout=30)
        self.assertEqual(rendered.stderr.decode(), "", "groff's warnings")
        text = " ".join(rendered.stdout.decode().split())
        self.assertIn("NAME glyphstrip - show a line of text", text)

    def check_copyright(self, root):
        """The copyright file in Debian's machine-readable form, with the licence's own words."""
        with open(os.path.join(root, COPYRIGHT), encoding="utf-8") as copyright_file:
            paragraphs = copyright_file.read().split("\n\n")
        header = paragraphs[0].splitlines()
        self.assertEqual(header[0], "Format: "
                         "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/")
        self.assertIn("Files: *", paragraphs[1].splitlines())
        self.assertIn("License: Expat", paragraphs[1].splitlines())
        licence = paragraphs[2].splitlines()
        self.assertEqual(licence[0], "License: Expat")
        body = [line[1:] for line in licence[1:]]
        with open(LICENSE, encoding="utf-8") as project_licence:
            permission = project_licence.read().split("\n\n", 2)[2]
        self.assertEqual("\n".join("" if line == "." else line for line in body),
                         permission.rstrip("\n"))


def image_difference(path, other, metric):
    """ImageMagick's measure of how two pictures differ: a pixel count for AE, the normalised
    root-mean-square error for RMSE."""
    result = subprocess.run(["compare", "-metric", metric, path, other, "null:"],
                            capture_output=True, timeout=30)
    assert result.returncode in (0, 1), result.stderr.decode()
    text = result.stderr.decode().strip()
    return float(re.search(r"\(([^)]*)\)", text).group(1)) if metric == "RMSE" else float(text)


class InstallTest(InstalledProgramTestCase):
    def test_cmake_install_puts_the_program_and_its_desktop_files_in_place(self):
        root = tempfile.mkdtemp(prefix="glyphstrip-install-")
        self.addCleanup(shutil.rmtree, root)
        subprocess.run(["cmake", "--install", BUILD_DIR, "--prefix", os.path.join(root, "usr")],
                       check=True, capture_output=True, timeout=60)
        self.assertTrue(os.access(os.path.join(root, "usr/bin/glyphstrip"), os.X_OK))
        subprocess.run(["desktop-file-validate", os.path.join(root, DESKTOP_ENTRY)], check=True,
                       timeout=30)
        entry = desktop_entry(os.path.join(root, DESKTOP_ENTRY))
        for key, value in {"Type": "Application", "Name": "glyphstrip", "Exec": "glyphstrip",
                           "Icon": APP_ID, "StartupWMClass": APP_ID, "StartupNotify": "true",
                           # Menus and docks that pinned the entry by its earlier name keep it.
                           "X-Flatpak-RenamedFrom": "glyphstrip.desktop;"}.items():
            self.assertEqual(entry.get(key), value, key)
        self.assertTrue(entry.get("Categories"))
        self.check_desktop_files(root)
        self.check_installed_program_runs(root)


# Where gdk-pixbuf, through which appstreamcli compose reads icons, finds its SVG loader.
SVG_PIXBUF_LOADER = "/usr/lib/*/gdk-pixbuf-2.0/*/loaders/libpixbufloader-svg.so"


def linked_statically():
    """Whether the build tree links FreeType and XCB into the program (docs/INSTALL.md)."""
    with open(os.path.join(BUILD_DIR, "CMakeCache.txt"), encoding="utf-8") as cache:
        return "GLYPHSTRIP_STATIC_LIBRARIES:BOOL=ON" in cache.read().splitlines()


# CPack's Debian generator finds the shared-library dependencies with dpkg-shlibdeps, which
# it gives the files that `file` says are executables.
@needs.installed("dpkg-deb", "dpkg-shlibdeps", "file")
class PackageTest(InstalledProgramTestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="glyphstrip-package-")
        subprocess.run(["cpack", "--config", os.path.join(BUILD_DIR, "CPackConfig.cmake"),
                        "-B", cls.work], check=True, capture_output=True, timeout=120)
        cls.package = next(os.path.join(cls.work, name) for name in os.listdir(cls.work)
                           if name.endswith(".deb"))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work)

    def field(self, name):
        return subprocess.run(["dpkg-deb", "--field", self.package, name], check=True,
                              capture_output=True, timeout=30).stdout.decode().strip()

    def test_package_declares_its_libraries_and_fonts(self):
        self.assertEqual(self.field("Package"), "glyphstrip")
        architecture = subprocess.run(["dpkg", "--print-architecture"], check=True,
                                      capture_output=True).stdout.decode().strip()
        self.assertEqual(self.field("Architecture"), architecture)
        depends = [d.strip().split(" ")[0] for d in self.field("Depends").split(",")]
        for name in ("libwayland-client0", "libxkbcommon0", "libfontconfig1", "libc6",
                     "fonts-noto-cjk"):
            self.assertIn(name, depends)
        # A build that links them in from their archives depends on none of them.
        check = self.assertNotIn if linked_statically() else self.assertIn
        for name in ("libxcb1", "libxcb-shm0", "libxcb-randr0", "libxcb-keysyms1",
                     "libfreetype6"):
            check(name, depends)
        self.assertNotIn("libexpat1", depends, "the manifest is read when the program is built")
        # Any of the fonts that draw the whole text will do; Noto Sans CJK is the one named first.
        self.assertIn("fonts-noto-cjk | fonts-wqy-microhei | fonts-wqy-zenhei | "
                      "fonts-droid-fallback | fonts-arphic-uming | fonts-arphic-ukai",
                      self.field("Depends"))
        self.assertIn("fonts-dejavu-core", self.field("Recommends"))
        self.assertIn("libsystemd0", self.field("Recommends"))
        self.assertIn("libwayland-cursor0", self.field("Recommends"))

    def test_unpacked_package_holds_the_desktop_files_and_its_program_runs(self):
        root = os.path.join(self.work, "root")
        subprocess.run(["dpkg-deb", "-x", self.package, root], check=True, timeout=60)
        self.addCleanup(shutil.rmtree, root)
        self.check_desktop_files(root)
        with gzip.open(os.path.join(root, CHANGELOG), "rt", encoding="utf-8") as changelog:
            newest = changelog.readline()
        self.assertTrue(newest.startswith(f"glyphstrip ({self.field('Version')}) "), newest)
        self.check_installed_program_runs(root)

    @needs.installed("lintian")
    @unittest.skipUnless(os.path.exists("/usr/libexec/appstreamcli-compose"),
                         "appstreamcli compose needs the appstream-compose package")
    @unittest.skipUnless(glob.glob(SVG_PIXBUF_LOADER),
                         "appstreamcli compose reads the SVG icon through gdk-pixbuf's SVG "
                         "loader: needs librsvg2-common")
    def test_software_centres_get_the_icon_at_every_size_they_show(self):
        root = os.path.join(self.work, "compose-root")
        subprocess.run(["dpkg-deb", "-x", self.package, root], check=True, timeout=60)
        self.addCleanup(shutil.rmtree, root)
        result = os.path.join(self.work, "compose-result")
        self.addCleanup(shutil.rmtree, result, ignore_errors=True)
        subprocess.run(["appstreamcli", "compose", "--no-net", "--origin", "glyphstrip",
                        "--result-root", result, root], check=True, capture_output=True,
                       timeout=120)
        icons = os.path.join(result, "usr/share/swcatalog/icons/glyphstrip")
        for size in (48, 64, 128):
            with self.subTest(size=size):
                self.assertTrue(os.path.isfile(os.path.join(icons, f"{size}x{size}",
                                                            f"{APP_ID}.png")))

    def test_lintian_finds_nothing_even_pedantic(self):
        result = subprocess.run(["lintian", "--pedantic", "-I", "--fail-on",
                                 "error,warning,info,pedantic", self.package],
                                capture_output=True, timeout=240)
        findings = result.stdout.decode().splitlines()
        if linked_statically():
            # The copies inside are what such a build gives up (docs/INSTALL.md), with their
            # messages' spelling; the shared build checks the program's own.
            self.assertTrue(findings)
            findings = [f for f in findings if not re.search(
                ": (embedded-library|spelling-error-in-binary) ", f)]
        self.assertEqual(findings, [])
        if not linked_statically():
            self.assertEqual(result.returncode, 0, result.stderr.decode())

    def test_dpkg_installs_runs_and_removes_the_program_in_a_root_of_its_own(self):
        root = private_dpkg_root(self.work)
        self.addCleanup(shutil.rmtree, root)
        dpkg = ["dpkg", f"--root={root}", f"--log={os.path.join(root, 'dpkg.log')}",
                "--force-not-root", "--force-depends"]
        subprocess.run(dpkg + ["--install", self.package], check=True, capture_output=True,
                       timeout=120)
        self.check_installed_program_runs(root)
        subprocess.run(dpkg + ["--purge", "glyphstrip"], check=True, capture_output=True,
                       timeout=120)
        left = [os.path.join(top, name) for top, _, names in os.walk(os.path.join(root, "usr"))
                for name in names]
        self.assertEqual(left, [], "files the purge left behind")


def private_dpkg_root(parent):
    """An empty root for dpkg of its own: its database with no package in it, so that installing
    there never touches the machine's packages, files or triggers. The machine's packages are
    not in that database, so dependencies cannot be checked there."""
    root = os.path.join(parent, "dpkg-root")
    database = os.path.join(root, "var/lib/dpkg")
    for directory in ("info", "updates", "triggers"):
        os.makedirs(os.path.join(database, directory))
    for name in ("status", "available"):
        open(os.path.join(database, name), "w", encoding="utf-8").close()
    return root


def find_client_origin(image):
    """The top-left corner of the program's client area on a screen picture: the white square
    of the empty strip with the button face below and to the right of it."""
    for y in range(1, image.height - 54):
        for x in range(1, image.width - 572):
            if (image.pixel(x, y) == WHITE and image.pixel(x + 9, y + 9) == WHITE
                    and image.pixel(x - 1, y) != WHITE and image.pixel(x, y - 1) != WHITE
                    and image.pixel(x + 10, y + 10) == BUTTON_FACE
                    and image.pixel(x + 449, y + 53) == BUTTON_FACE):
                return (x, y)
    return None


class Crop:
    """A part of a picture, addressed from its own top-left corner."""

    def __init__(self, image, origin):
        self._image = image
        self._origin = origin

    def pixel(self, x, y):
        return self._image.pixel(self._origin[0] + x, self._origin[1] + y)


class NestedWestonTestCase(ScreenTestCase):
    """weston runs nested in the private X server, so that its output can be seen."""

    def start_weston(self, *options):
        self.start_server()
        self.runtime = tempfile.mkdtemp(prefix="glyphstrip-wayland-")
        self.addCleanup(shutil.rmtree, self.runtime)
        self.socket = "glyphstrip-test"
        weston = self.x.run(["weston", "--backend=x11-backend.so", "--use-pixman", "--no-config",
                             f"--socket={self.socket}", "--width=1024", "--height=700",
                             "--idle-time=0", *options], {"XDG_RUNTIME_DIR": self.runtime})
        self.output = self.x.wait_until(self.find_output, "the compositor's output window")
        return weston

    def find_output(self):
        # The output window carries its name only as _NET_WM_NAME, so it is found by its class.
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--class",
                                "^Weston Compositor$"], env=self.x.env(), capture_output=True,
                               timeout=10)
        ids = found.stdout.split()
        return int(ids[0]) if ids else None

    def start_program(self):
        program = x11harness.Program([PROGRAM], self.env)
        self.addCleanup(program.kill)
        return program

    def screen(self):
        """What the compositor's output shows."""
        return self.x.capture(self.output)

    def check_program_shows_its_window(self):
        """Starts the program and checks that the output shows its window, the strip empty;
        returns the output's picture and the client area's origin on it."""
        self.start_program()
        origin = self.x.wait_until(lambda: find_client_origin(self.screen()),
                                   "the window's white square and button face on the output")
        image = self.screen()
        self.assertEqual(image.pixel(origin[0] + 571, origin[1] + 53), BUTTON_FACE)
        self.assertTrue(strip_empty(Crop(image, origin)))
        return image, origin


@needs.installed("weston", "Xwayland")
class WaylandTest(NestedWestonTestCase):
    """The program on a Wayland desktop, through the compositor's XWayland."""

    def setUp(self):
        weston = self.start_weston("--xwayland")
        found = self.x.wait_until(
            lambda: re.search(r"xserver listening on display (:\d+)", weston.stderr()),
            "XWayland's display")
        self.env = {k: v for k, v in os.environ.items() if k != "WAYLAND_DISPLAY"}
        self.env.update({"XDG_RUNTIME_DIR": self.runtime, "DISPLAY": found.group(1)})

    def find_program_window(self):
        """The program's window on XWayland's display."""
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Form1$"],
                               env=self.env, capture_output=True, timeout=10)
        ids = found.stdout.split()
        return int(ids[0]) if ids else None

    def test_program_runs_through_xwayland_and_ends_with_zero_on_sigterm(self):
        program = self.start_program()
        window = self.x.wait_until(self.find_program_window, "the window on XWayland")
        window_class = subprocess.run(["xprop", "-id", str(window), "WM_CLASS"], env=self.env,
                                      capture_output=True, timeout=10).stdout.decode()
        self.assertIn(f'"{APP_ID}", "{APP_ID}"', window_class)
        self.assertTrue(program.running())
        os.kill(program.pid, signal.SIGTERM)
        self.assertEqual(program.wait(), 0, program.stderr()[-2000:])

    def test_the_window_shows_its_pixels_on_the_compositors_output(self):
        # Only the picture is checked: the compositor's X11 backend does not follow pointer
        # motion that the X server's test extension makes, so clicks cannot be aimed here.
        self.check_program_shows_its_window()


@needs.installed("weston")
class NativeWaylandTest(NestedWestonTestCase):
    """The program as a native Wayland client of weston, a compositor that has a seat here
    (the X server's keyboard and pointer)."""

    def setUp(self):
        self.start_weston()
        self.x.wait_until(lambda: os.path.exists(os.path.join(self.runtime, self.socket)),
                          "the compositor's socket")
        self.env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
        self.env.update({"XDG_RUNTIME_DIR": self.runtime, "WAYLAND_DISPLAY": self.socket,
                         "WAYLAND_DEBUG": "client"})

    def wait_for_stderr(self, program, pattern, description):
        return self.x.wait_until(lambda: re.search(pattern, program.stderr()), description)

    def test_program_runs_as_a_wayland_client_and_ends_with_zero_on_sigterm(self):
        program = self.start_program()
        self.wait_for_stderr(program, re.escape(f'set_app_id("{APP_ID}")'), "the app id")
        self.wait_for_stderr(program, r'set_title\("Form1"\)', "the window title")
        self.wait_for_stderr(program, r"wl_surface@\d+\.attach\(wl_buffer@", "a frame")
        self.assertTrue(program.running())
        os.kill(program.pid, signal.SIGTERM)
        self.assertEqual(program.wait(), 0, program.stderr()[-2000:])

    def test_the_window_shows_its_pixels_in_a_frame_of_its_own_on_the_compositors_output(self):
        image, origin = self.check_program_shows_its_window()
        # weston leaves decorations to clients: the program's own frame, a title bar above the
        # client area and an outline around both.
        self.assertEqual(image.pixel(origin[0] + 300, origin[1] - 12), BUTTON_FACE, "title bar")
        self.assertEqual(image.pixel(origin[0] - 4, origin[1] + 20), FRAME_OUTLINE)
        self.assertEqual(image.pixel(origin[0] + 300, origin[1] - 24), FRAME_OUTLINE)


if __name__ == "__main__":
    unittest.main()
