"""Runs one unittest test of a script, as CTest runs each:

    run_unittest.py SCRIPT Class.test_method SKIPPED_CODE

Exits 0 when the test passed, SKIPPED_CODE when it was skipped (the machine lacks a server,
a tool or a permission it needs; CTest's SKIP_RETURN_CODE), 1 when it failed. The script is
imported, not run, so its own `unittest.main()` plays no part.
"""
import importlib.util
import os
import sys
import unittest


def main(script, name, skipped_code):
    sys.dont_write_bytecode = True
    sys.path.insert(0, os.path.dirname(os.path.abspath(script)))
    module_name = os.path.splitext(os.path.basename(script))[0]
    spec = importlib.util.spec_from_file_location(module_name, script)
    module = importlib.util.module_from_spec(spec)
    sys.modules[module_name] = module
    spec.loader.exec_module(module)
    test = unittest.defaultTestLoader.loadTestsFromName(name, module)
    result = unittest.TextTestRunner(verbosity=2).run(test)
    if not result.wasSuccessful():
        return 1
    return int(skipped_code) if result.skipped else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
