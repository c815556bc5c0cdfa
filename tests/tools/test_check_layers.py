"""The layer check (cmake/check_layers.py) on small trees of its own: what it must find, and what it
must let be."""
import importlib.util
import tempfile
import unittest
from pathlib import Path

CHECKER = Path(__file__).resolve().parents[2] / "cmake" / "check_layers.py"
spec = importlib.util.spec_from_file_location("check_layers", CHECKER)
check_layers = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check_layers)

LAYERS = """\
# top first
app
platform/ui | platform/net
platform/core + platform/core/extra
platform/core/Errors.h
"""


def faults_of(files, layers=LAYERS):
    """The checker's faults for a tree made of `files` (path: text) and the layers given."""
    with tempfile.TemporaryDirectory() as top:
        for path, text in {"cmake/Layers.txt": layers, **files}.items():
            Path(top, path).parent.mkdir(parents=True, exist_ok=True)
            Path(top, path).write_text(text)
        return check_layers.check(top, str(Path(top, "cmake/Layers.txt")))


# Folders every tree below has, so that the layers name nothing missing.
BASE_TREE = {
    "app/Main.cpp": '#include "ui/Window.h"\n#include <vector>\n',
    "platform/ui/Window.h": '#pragma once\n#include "core/Object.h"\n',
    "platform/net/Socket.h": '#pragma once\n#include "core/Errors.h"\n',
    "platform/core/Object.h": '#pragma once\n#include "core/extra/Name.h"\n',
    "platform/core/extra/Name.h": '#pragma once\n#include "core/Errors.h"\n',
    "platform/core/Errors.h": "#pragma once\n",
}


class LayerCheckTest(unittest.TestCase):
    def test_includes_down_the_layers_and_inside_a_room_pass(self):
        self.assertEqual(faults_of(BASE_TREE), [])

    def test_an_include_up_or_across_a_floor_is_named_with_its_line(self):
        cases = [
            # (file, its text, the fault's start, what it says)
            ("platform/core/Object.cpp", '#include "core/Object.h"\n#include "ui/Window.h"\n',
             'platform/core/Object.cpp:2: includes "ui/Window.h" of platform/ui',
             "above platform/core"),
            ("platform/ui/Button.cpp", '  #  include "net/Socket.h"\n',
             'platform/ui/Button.cpp:1: includes "net/Socket.h" of platform/net',
             "on the same floor as platform/ui"),
            ("platform/core/Errors.h", '#pragma once\n#include "core/Object.h"\n',
             'platform/core/Errors.h:2: includes "core/Object.h" of platform/core',
             "above platform/core/Errors.h"),
            ("platform/ui/Window.cpp", '#include "../../app/Main.cpp"\n',
             'platform/ui/Window.cpp:1: includes "../../app/Main.cpp" of app',
             "above platform/ui"),
        ]
        for path, text, start, says in cases:
            with self.subTest(path=path):
                faults = [f for f in faults_of({**BASE_TREE, path: text}) if "circle" not in f]
                self.assertEqual(len(faults), 1, faults)
                self.assertTrue(faults[0].startswith(start), faults[0])
                self.assertTrue(faults[0].endswith(says), faults[0])

    def test_files_that_include_each_other_in_a_circle_are_named(self):
        tree = {**BASE_TREE,
                "platform/ui/A.h": '#pragma once\n#include "ui/B.h"\n',
                "platform/ui/B.h": '#pragma once\n#include "C.h"\n',
                "platform/ui/C.h": '#pragma once\n#include "ui/A.h"\n'}
        self.assertEqual(faults_of(tree), [
            "files that include each other in a circle: "
            "platform/ui/A.h -> platform/ui/B.h -> platform/ui/C.h -> platform/ui/A.h"])

    def test_a_file_in_no_room_and_a_room_not_in_the_tree_are_faults(self):
        tree = {**BASE_TREE, "tools/Gen.cpp": "int main() {}\n"}
        layers = LAYERS + "platform/gone\n"
        faults = faults_of(tree, layers)
        self.assertEqual(len(faults), 2, faults)
        self.assertIn("platform/gone is not in the tree", faults[0])
        self.assertTrue(faults[1].startswith("tools/Gen.cpp: in no room"), faults[1])

    def test_build_trees_and_hidden_folders_are_left_out_and_angle_includes_checked(self):
        tree = {**BASE_TREE,
                "build/CMakeCache.txt": "",
                "build/gen/Up.cpp": '#include "ui/Window.h"\n',
                "configuring/CMakeFiles/3.25.1/CompilerIdCXX/Id.cpp": "",
                "configuring/include-roots/ui/Up.h": '#include "ui/Window.h"\n',
                ".cache/Up.cpp": '#include "ui/Window.h"\n',
                "platform/core/Sys.cpp": "#include <ui/Window.h>\n#include <string>\n"}
        self.assertEqual(faults_of(tree), [
            'platform/core/Sys.cpp:1: includes "ui/Window.h" of platform/ui, '
            "which is above platform/core"])


if __name__ == "__main__":
    unittest.main()
