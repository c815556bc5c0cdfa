"""What a test needs of the machine: programs on PATH, Python modules, root. A test whose needs
are not met is skipped with the reason (unittest.SkipTest), never failed; the test registration
reports the skip to CTest. The harnesses check what they need when they start, so a test that
starts a server through them needs to say nothing itself:

    needs.programs("lintian")          # in a test, or in setUp / setUpClass
    pyatspi = needs.module("pyatspi")
    needs.no_sanitizers(PROGRAM, "resident size")   # the sanitizers' runtime changes what is measured

    @needs.installed("openbox")        # on a test case or a test method
    class WindowManagerTest(unittest.TestCase): ...
"""

import importlib
import shutil
import unittest


def missing(names):
    """The programs of `names` that are not on PATH."""
    return [name for name in names if shutil.which(name) is None]


def _reason(absent):
    return f"needs {', '.join(absent)}, not installed"


def programs(*names):
    """Skips the test unless every program named is on PATH."""
    absent = missing(names)
    if absent:
        raise unittest.SkipTest(_reason(absent))


def installed(*names):
    """A decorator that skips a test case or method unless every program named is on PATH."""
    absent = missing(names)
    return unittest.skipIf(absent, _reason(absent))


def module(name):
    """The Python module `name`, imported; skips the test when it cannot be."""
    try:
        return importlib.import_module(name)
    except ImportError as error:
        raise unittest.SkipTest(f"needs the Python module {name}: {error}") from None


def no_sanitizers(program, measured):
    """Skips the test when `program` was built with AddressSanitizer, whose runtime changes
    `measured` (it keeps freed memory, and needs descriptors of its own to check pointers)."""
    with open(shutil.which(program) or program, "rb") as executable:
        if b"libasan.so" in executable.read():
            raise unittest.SkipTest(f"built with AddressSanitizer, whose runtime changes {measured}")
