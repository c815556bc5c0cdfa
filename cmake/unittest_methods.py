"""Prints Class.test_method for each test unittest's loader finds in a script, one a line.

Reads the script's syntax tree without running it, so neither its imports nor a display are
needed at configure time. A test case is a class deriving, here or through classes of the same
script, from unittest.TestCase; it has the test methods of its own and of those classes.
"""
import ast
import sys


def is_test_case_base(base):
    return (isinstance(base, ast.Attribute) and base.attr == "TestCase") or (
        isinstance(base, ast.Name) and base.id == "TestCase")


def main(path):
    with open(path, encoding="utf-8") as source:
        tree = ast.parse(source.read(), path)
    classes = {node.name: node for node in tree.body if isinstance(node, ast.ClassDef)}

    def local_bases(cls):
        return [classes[b.id] for b in cls.bases if isinstance(b, ast.Name) and b.id in classes]

    def is_test_case(cls):
        return any(is_test_case_base(b) for b in cls.bases) or any(
            is_test_case(base) for base in local_bases(cls))

    def methods(cls):
        names = [node.name for node in cls.body
                 if isinstance(node, (ast.FunctionDef, ast.AsyncFunctionDef))
                 and node.name.startswith("test")]
        for base in local_bases(cls):
            names += [name for name in methods(base) if name not in names]
        return names

    for name, cls in classes.items():
        if is_test_case(cls):
            for method in methods(cls):
                print(f"{name}.{method}")


if __name__ == "__main__":
    main(sys.argv[1])
