"""The brace check (scripts/check-braces.py) on small sources: the braces it drops, and the ones
it must leave."""
import importlib.util
import unittest
from pathlib import Path

CHECKER = Path(__file__).resolve().parents[2] / "scripts" / "check-braces.py"
spec = importlib.util.spec_from_file_location("check_braces", CHECKER)
check_braces = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check_braces)

# (what it is, the source, the source once fixed); a fixed source the same as the source is one
# the check must leave alone.
CASES = [
    ("an if around one statement",
     "    if (x) {\n        return;\n    }\n",
     "    if (x)\n        return;\n"),
    ("a loop around one statement that wraps, under a condition that wraps",
     "    for (int i = 0;\n         i < n; ++i) {\n        Call(a,\n             b);\n    }\n",
     "    for (int i = 0;\n         i < n; ++i)\n        Call(a,\n             b);\n"),
    ("a chain whose every branch is one statement",
     "    if (a) {\n        One();\n    } else if (b) {\n        Two();\n    } else {\n"
     "        Three();\n    }\n",
     "    if (a)\n        One();\n    else if (b)\n        Two();\n    else\n        Three();\n"),
    ("a chain with a branch of two statements",
     "    if (a) {\n        One();\n    } else {\n        Two();\n        Three();\n    }\n",
     None),
    ("a body with a comment",
     "    if (a) {\n        // why\n        One();\n    }\n",
     None),
    ("a loop around an if",
     "    for (int i : all) {\n        if (i)\n            return;\n    }\n",
     None),
    ("a body holding a lambda",
     "    if (a) {\n        Run([] { return 1; });\n    }\n",
     None),
]


class BraceCheckTest(unittest.TestCase):
    def test_drops_the_braces_of_one_simple_statement_and_leaves_the_rest(self):
        for name, source, fixed in CASES:
            with self.subTest(name):
                lines = source.split("\n")
                found = check_braces.findings(lines, fix=True)
                self.assertEqual("\n".join(lines), fixed or source)
                self.assertEqual(bool(found), fixed is not None)

    def test_only_finds_without_fix(self):
        lines = CASES[0][1].split("\n")
        self.assertEqual(check_braces.findings(lines, fix=False), [1])
        self.assertEqual("\n".join(lines), CASES[0][1])


if __name__ == "__main__":
    unittest.main()
