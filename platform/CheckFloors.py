#!/usr/bin/env python3
"""The tree's floors and its include graph.

Every folder of the product stands on a floor, and a file includes only files of its own floor
or of the floors it stands on; no chain of includes comes back to where it began. A file's unit
is its path without the extension (a.h and a.cpp are one unit), so two units that include each
other in any of their files are a circle. Folders named tests or bench, hidden folders and
build folders are not looked at.

Run as the test include_floors (python3 CheckFloors.py <source root>): it prints every breach
and fails on any that lies outside the folders of REPORT_ONLY, whose breaches it prints without
failing.
"""
import os
import re
import sys
from collections import defaultdict

# The floors, lowest first: a name, what stands on it and the floors it stands on (it may
# include theirs and, through them, those below). What stands on a floor is given as folders or
# as units (a path without its extension, to place one file pair apart from its folder); a file
# belongs to the floor of the longest folder or unit that holds it.
FLOORS = [
    ("platform", ["platform"], []),
    ("common", ["common"], ["platform"]),
    ("libs", ["libs"], ["common"]),
    ("printmodule", ["printmodule"], ["libs"]),
    ("uninstaller", ["uninstaller"], ["libs"]),
    ("data tools", ["data"], ["libs"]),
    # The main program: its context, then its features, each on the ones it uses (a feature
    # reaches the main window or another feature above it only through the ground), then the
    # program itself with its main window.
    ("app ground", ["app/base"], ["libs"]),
    ("app lista", ["app/lista"], ["app ground"]),
    ("app registros", ["app/registros"], ["app lista"]),
    ("app consultas", ["app/consultas"], ["app lista"]),
    ("app presentacion", ["app/presentacion"], ["app registros"]),
    ("app program", ["app/programa"], ["app consultas", "app presentacion"]),
    # Kill sweeps of the libraries' writes, over the program's context (the whole-program tests
    # and benchmarks of tests/ are not looked at).
    ("harnesses", ["libs/kill"], ["app program", "printmodule"]),
]

# Folders or units whose breaches (an upward include from one of their files, a circle through
# one of their units) are printed without failing the check, while a part of the tree is being
# brought into its floors.
REPORT_ONLY = []

SOURCE_EXTENSIONS = (".h", ".hpp", ".cpp")
SKIPPED_FOLDERS = {"tests", "bench"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def under(path, place):
    """True when the file or unit at path lies in place, a folder or a unit."""
    return path == place or path.startswith(place + "/") or unit(path) == place


def source_files(root):
    """The product's source files, as paths relative to root with "/"."""
    found = []
    for here, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if not d.startswith(".") and d not in SKIPPED_FOLDERS
                         and not os.path.exists(os.path.join(here, d, "CMakeCache.txt")))
        rel = os.path.relpath(here, root).replace(os.sep, "/")
        for name in sorted(files):
            if name.endswith(SOURCE_EXTENSIONS):
                found.append(name if rel == "." else rel + "/" + name)
    return found


def common_prefix_length(a, b):
    n = 0
    for x, y in zip(a.split("/"), b.split("/")):
        if x != y:
            break
        n += 1
    return n


def resolve(including, name, files, by_base):
    """The file an include names, as the build finds it: beside the including file first, then
    a file whose path ends with the included path (the library folders are on the include path),
    the nearest to the including file when there are several. None for a header from outside
    (Qt, the C library, a file the build generates)."""
    beside = os.path.normpath(os.path.join(os.path.dirname(including), name)).replace(os.sep, "/")
    if beside in files:
        return beside
    name = os.path.normpath(name).replace(os.sep, "/")
    candidates = [f for f in by_base.get(os.path.basename(name), []) if f == name or f.endswith("/" + name)]
    if not candidates:
        return None
    return min(candidates, key=lambda f: (-common_prefix_length(f, including), f))


def unit(path):
    return os.path.splitext(path)[0]


class Floors:
    def __init__(self, floors):
        self.names = [name for name, _, _ in floors]
        self.folder_floor = {}
        stands_on = {}
        for name, folders, below in floors:
            for folder in folders:
                self.folder_floor[folder] = name
            stands_on[name] = set(below)
        unknown = {b for below in stands_on.values() for b in below} - set(self.names)
        if unknown:
            raise ValueError("floors stand on unknown floors: " + ", ".join(sorted(unknown)))
        # What each floor may include: itself and everything it stands on, however far down.
        self.reach = {}
        for name in self.names:
            seen, todo = {name}, [name]
            while todo:
                for b in stands_on[todo.pop()]:
                    if b not in seen:
                        seen.add(b)
                        todo.append(b)
            self.reach[name] = seen

    def of(self, path):
        best = None
        for folder, name in self.folder_floor.items():
            if under(path, folder) and (best is None or len(folder) > len(best[0])):
                best = (folder, name)
        return best[1] if best else None

    def may_include(self, floor, other):
        return other in self.reach[floor]


def circles(edges):
    """The strongly connected components of more than one unit (Tarjan's, without recursion)."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = 0
    for start in sorted(edges):
        if start in index:
            continue
        work = [(start, iter(sorted(edges[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            v, children = work[-1]
            advanced = False
            for w in children:
                if w not in index:
                    index[w] = low[w] = counter
                    counter += 1
                    stack.append(w)
                    on_stack.add(w)
                    work.append((w, iter(sorted(edges.get(w, ())))))
                    advanced = True
                    break
                if w in on_stack:
                    low[v] = min(low[v], index[w])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[v])
            if low[v] == index[v]:
                component = []
                while True:
                    w = stack.pop()
                    on_stack.discard(w)
                    component.append(w)
                    if w == v:
                        break
                if len(component) > 1:
                    found.append(sorted(component))
    return sorted(found)


def check(root, floors=FLOORS, report_only=REPORT_ONLY):
    """(failing breaches, reported breaches), each a list of lines of text."""
    table = Floors(floors)
    files = source_files(root)
    file_set = set(files)
    by_base = defaultdict(list)
    for f in files:
        by_base[os.path.basename(f)].append(f)

    failing, reported = [], []

    def note(text, paths):
        (reported if any(under(p, r) for p in paths for r in report_only) else failing).append(text)

    edges = defaultdict(set)
    lines = defaultdict(list)  # (unit, unit) -> the include lines that make the edge
    for f in files:
        floor = table.of(f)
        if floor is None:
            note(f"{f}: stands on no floor", [f])
            continue
        with open(os.path.join(root, f), encoding="utf-8", errors="replace") as text:
            for number, line in enumerate(text, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = resolve(f, m.group(1), file_set, by_base)
                if target is None:
                    continue
                where = f'{f}:{number}: #include "{m.group(1)}"'
                other = table.of(target)
                if other is not None and not table.may_include(floor, other):
                    note(f"{where} (the floor {floor} does not stand on {other})", [f])
                if unit(target) != unit(f):
                    edges[unit(f)].add(unit(target))
                    lines[(unit(f), unit(target))].append(where)
    for component in circles(edges):
        members = set(component)
        inside = [w for (a, b), ws in sorted(lines.items()) if a in members and b in members for w in ws]
        note("circle of " + ", ".join(component) + ":\n    " + "\n    ".join(inside), component)
    return failing, reported


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    failing, reported = check(root)
    if reported:
        print("Reported, not failing (in " + ", ".join(REPORT_ONLY) + "):")
        for text in reported:
            print("  " + text)
    if failing:
        print("Includes against the floors or in circles:")
        for text in failing:
            print("  " + text)
        return 1
    print("No include against the floors and no circle" +
          (" outside " + ", ".join(REPORT_ONLY) if REPORT_ONLY else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
