#!/usr/bin/env python3
"""Checks the tree's includes against its layers (cmake/Layers.txt): no file includes a file of a
room on its own floor or above, no files include each other in a circle, and every C and C++
file is in a room. Prints one line per fault and exits 1 if there is any.

    check_layers.py [SOURCE_DIR [LAYERS_FILE]]
"""
import os
import re
import sys
from pathlib import Path

SOURCE_SUFFIXES = {".h", ".hpp", ".c", ".cc", ".cpp"}
# Where an include not found beside the including file is looked for: the folders that the build's
# include roots mirror (platform/ for the libraries, the top for the program, tests/ and tools/
# for their own headers).
INCLUDE_BASES = ("platform", "", "tests", "tools")
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*[<"]([^">\n]+)[">]', re.M)


class Room:
    def __init__(self, name, floor):
        self.name = name
        self.floor = floor  # 0 is the top floor


def read_layers(path):
    """Maps each folder or file the layers name to its room."""
    rooms = {}
    lines = [line.split("#", 1)[0].strip() for line in path.read_text().splitlines()]
    floors = [line for line in lines if line]
    for floor, line in enumerate(floors):
        for text in line.split("|"):
            places = [place.strip().rstrip("/") for place in text.split("+")]
            room = Room(places[0], floor)
            for place in places:
                if place in rooms:
                    raise ValueError(f"{path}: {place} is named twice")
                rooms[place] = room
    return rooms


def room_of(path, rooms):
    """The room of the longest place that holds `path` (a path relative to the top), or None."""
    candidate = path
    while True:
        if candidate in rooms:
            return rooms[candidate]
        if "/" not in candidate:
            return None
        candidate = candidate.rsplit("/", 1)[0]


def is_build_tree(folder):
    """A build tree holds CMakeCache.txt once configured, and CMakeFiles/ from the start of its first
    configure on, while CMake already writes sources there (its compiler checks, generated headers)."""
    return (folder / "CMakeCache.txt").exists() or (folder / "CMakeFiles").is_dir()


def source_files(top):
    """The tree's C and C++ files, relative to `top`, leaving out hidden folders and build trees."""
    found = []
    for folder, subfolders, files in os.walk(top):
        subfolders[:] = sorted(
            name for name in subfolders
            if not name.startswith(".") and not is_build_tree(Path(folder, name)))
        for name in sorted(files):
            if Path(name).suffix in SOURCE_SUFFIXES:
                found.append(Path(folder, name).relative_to(top).as_posix())
    return found


def resolve(top, including, name, quoted):
    """The file of the tree that `#include name` in `including` reads, or None (a system header,
    or one the build generates)."""
    places = [Path(including).parent] if quoted else []
    places += [Path(base) for base in INCLUDE_BASES]
    for place in places:
        candidate = os.path.normpath(place / name)
        if not candidate.startswith("..") and (top / candidate).is_file():
            return Path(candidate).as_posix()
    return None


def includes_of(top, path):
    """(line, written name, resolved file) for each include of `path` that names a file of the
    tree."""
    text = (top / path).read_text(errors="replace")
    for match in INCLUDE.finditer(text):
        quoted = text[match.start(1) - 1] == '"'
        target = resolve(top, path, match.group(1), quoted)
        if target:
            yield text.count("\n", 0, match.start()) + 1, match.group(1), target


def find_circle(graph):
    """One list of files that include each other in a circle, or None."""
    state = {}  # absent: not seen; 1: on the current path; 2: done
    for start in sorted(graph):
        if start in state:
            continue
        path = [start]
        pending = [iter(sorted(graph[start]))]
        state[start] = 1
        while pending:
            following = next(pending[-1], None)
            if following is None:
                state[path.pop()] = 2
                pending.pop()
            elif state.get(following) == 1:
                return path[path.index(following):] + [following]
            elif following not in state:
                state[following] = 1
                path.append(following)
                pending.append(iter(sorted(graph.get(following, ()))))
    return None


def check(top, layers):
    """The faults of the tree under `top` against the layers in the file `layers`."""
    top = Path(top)
    rooms = read_layers(Path(layers))
    faults = [f"{layers}: {place} is not in the tree"
              for place in sorted(rooms) if not (top / place).exists()]
    graph = {}
    for path in source_files(top):
        room = room_of(path, rooms)
        if room is None:
            faults.append(f"{path}: in no room of {layers}")
            continue
        graph[path] = set()
        for line, name, target in includes_of(top, path):
            graph[path].add(target)
            other = room_of(target, rooms)
            if other is None or other is room or other.floor > room.floor:
                continue
            where = "on the same floor as" if other.floor == room.floor else "above"
            faults.append(f'{path}:{line}: includes "{name}" of {other.name}, '
                          f"which is {where} {room.name}")
    circle = find_circle(graph)
    if circle:
        faults.append("files that include each other in a circle: " + " -> ".join(circle))
    return faults


def main(argv):
    top = Path(argv[1]) if len(argv) > 1 else Path(__file__).resolve().parent.parent
    layers = argv[2] if len(argv) > 2 else str(top / "cmake" / "Layers.txt")
    faults = check(top, layers)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
