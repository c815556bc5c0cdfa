#!/usr/bin/env python3
"""Finds the bodies of if, else, for and while that are one simple statement and still have
braces, which CONTRIBUTING.md says go without; with --fix, drops those braces.

    scripts/check-braces.py [--fix] [FOLDER...]   (platform/wsi and platform/vcl by default)

A simple statement is one that is not itself an if, a loop, a switch or a label, holds no braces
and no comment, and may wrap over lines. An if-else chain loses its braces only when every
branch is such a body. Exits with status 1 when braces were found and not dropped."""
import argparse
import re
import subprocess
import sys

CONTROL = re.compile(r"^(\s*)(if|for|while) \(")
SIMPLE_START = re.compile(r"^(?!\s*(if|for|while|switch|do|else|case|default)\b)\s*[^\s/{}#]")


def header_end(lines, start):
    """The line on which the control header starting at `start` closes its parentheses."""
    depth = 0
    for index in range(start, len(lines)):
        depth += lines[index].count("(") - lines[index].count(")")
        if depth <= 0:
            return index
    return None


def braced_simple_body(lines, start, indent):
    """(header end, closing line) of a braced body of one simple statement, else None."""
    end = header_end(lines, start)
    if end is None or not (lines[end].endswith(") {") or lines[end].endswith("else {")):
        return None
    close = end + 1
    while close < len(lines) and not lines[close].startswith(indent + "}"):
        close += 1
    body = lines[end + 1:close]
    if close == len(lines) or not body:
        return None
    first = body[0]
    if not first.startswith(indent + "    ") or first.startswith(indent + "     "):
        return None
    if not SIMPLE_START.match(first):
        return None
    if any("{" in line or "}" in line or line.strip().startswith("//") for line in body):
        return None
    if not body[-1].endswith(";") or any(line.endswith(";") for line in body[:-1]):
        return None
    return end, close


def chain(lines, start, indent):
    """The branches (header end, closing line) of the statement at `start` when every one is a
    braced simple body, else None."""
    branches = []
    header = start
    while True:
        branch = braced_simple_body(lines, header, indent)
        if branch is None:
            return None
        branches.append(branch)
        rest = lines[branch[1]][len(indent):]
        if rest == "}":
            return branches
        if not (rest.startswith("} else if (") or rest == "} else {"):
            return None
        if lines[start].lstrip().startswith(("for", "while")):
            return None
        header = branch[1]


def unbrace(lines, branches, indent):
    for number, (end, close) in reversed(list(enumerate(branches))):
        if number == len(branches) - 1:
            del lines[close]
        else:
            lines[close] = indent + lines[close][len(indent) + 2:]
        lines[end] = lines[end][:-2]


def findings(lines, fix):
    found = []
    index = 0
    while index < len(lines):
        match = CONTROL.match(lines[index])
        if match and not (index > 0 and lines[index - 1].strip().startswith("} else")):
            branches = chain(lines, index, match.group(1))
            if branches:
                found.append(index + 1)
                if fix:
                    unbrace(lines, branches, match.group(1))
        index += 1
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--fix", action="store_true", help="drop the braces found")
    parser.add_argument("folders", nargs="*", default=["platform/wsi", "platform/vcl"])
    args = parser.parse_args()
    files = subprocess.run(["git", "ls-files", "--", *[f"{folder}/*.cpp" for folder in args.folders],
                            *[f"{folder}/*.h" for folder in args.folders]],
                           check=True, capture_output=True, text=True).stdout.split()
    left = 0
    for path in files:
        with open(path, encoding="utf-8") as source:
            lines = source.read().split("\n")
        found = findings(lines, args.fix)
        for line in found:
            print(f"{path}:{line}: braces around one simple statement")
        if found and args.fix:
            with open(path, "w", encoding="utf-8") as source:
                source.write("\n".join(lines))
        elif found:
            left += len(found)
    sys.exit(1 if left else 0)


if __name__ == "__main__":
    main()
