#!/usr/bin/env python3
"""Checks that every #include of the game goes down the layers, and finds include circles."""

import collections
import os
import re
import sys

# Lowest first. Folders on the same rank are siblings and may not include each other.
LAYERS = {
    "engine": 0,
    "shell": 1,
    "tables": 2,
    "ads": 3,
    "online": 3,
    "player": 4,
    "battlefield": 5,
    "ui": 6,
    "art": 7,
    "scenes": 8,
    "app": 9,
}
# Where circles are looked for: the game's middle, which grows the most cross-links. A circle inside one
# folder is one subsystem's components calling each other, as they do by design; a circle that spans
# folders means a lower layer reaches up, and that is what is refused.
CIRCLE_FOLDERS = ("player", "battlefield", "ui")
ALLOWLIST = os.path.join("scripts", "layer_allowlist.txt")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def Folder(path):
    return path.split("/", 1)[0]


def Unit(path):
    """A .cpp and its .h are one unit: "folder/name"."""
    return os.path.splitext(path)[0]


def Goes(source, header):
    """True when source may include header without an exception."""
    a, b = Folder(source), Folder(header)
    if a == b:
        return True
    return LAYERS[b] < LAYERS[a]


def ReadSources(root):
    """Every .h/.cpp under the layer folders, as {path: [(line number, included path)]}."""
    sources = {}
    for folder in LAYERS:
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, folder)):
            dirnames.sort()
            for name in sorted(filenames):
                if not name.endswith((".h", ".cpp")):
                    continue
                full = os.path.join(dirpath, name)
                path = os.path.relpath(full, root).replace(os.sep, "/")
                includes = []
                with open(full, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if m:
                            includes.append((number, m.group(1)))
                sources[path] = includes
    return sources


def ReadAllowlist(root, problems):
    """The sanctioned (file, header) pairs, each with the line that names it."""
    allowed = {}
    path = os.path.join(root, ALLOWLIST)
    if not os.path.exists(path):
        return allowed
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            text = line.split("#", 1)[0].strip()
            if not text:
                continue
            parts = [p.strip() for p in text.split("->")]
            if len(parts) != 2 or not all(parts):
                problems.append(f"{ALLOWLIST}:{number}: expected 'file -> header', got '{text}'")
                continue
            pair = (parts[0], parts[1])
            if pair in allowed:
                problems.append(f"{ALLOWLIST}:{number}: repeats line {allowed[pair]}")
                continue
            allowed[pair] = number
    return allowed


def Circles(edges):
    """Strongly connected sets of more than one unit (Tarjan, iterative), each sorted."""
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
            node, children = work[-1]
            child = next(children, None)
            if child is not None:
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(edges.get(child, ())))))
                elif child in on_stack:
                    low[node] = min(low[node], index[child])
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                members = []
                while True:
                    top = stack.pop()
                    on_stack.discard(top)
                    members.append(top)
                    if top == node:
                        break
                if len(members) > 1:
                    found.append(sorted(members))
    return sorted(found)


def ShortestLoop(edges, members):
    """One shortest loop through the circle's first unit, to show where to cut."""
    inside = set(members)
    start = members[0]
    previous = {start: None}
    queue = collections.deque([start])
    while queue:
        node = queue.popleft()
        for child in sorted(edges.get(node, ())):
            if child not in inside:
                continue
            if child == start:
                path = [node]
                while previous[path[-1]] is not None:
                    path.append(previous[path[-1]])
                return list(reversed(path)) + [start]
            if child not in previous:
                previous[child] = node
                queue.append(child)
    return [start]


def Check(root):
    problems = []
    sources = ReadSources(root)
    allowed = ReadAllowlist(root, problems)
    used = set()
    edges = collections.defaultdict(set)
    checked = 0

    for path, includes in sources.items():
        folder = Folder(path)
        for number, header in includes:
            target = Folder(header)
            if target not in LAYERS:
                continue  # system-style or generated headers are not the layers' business
            checked += 1
            where = f"{path}:{number}"
            if folder == "engine" and target != "engine":
                problems.append(f"{where}: engine includes {header}; the engine knows nothing of the game")
            elif not Goes(path, header):
                how = "its sibling" if LAYERS[target] == LAYERS[folder] else "a higher layer"
                if path.endswith(".h"):
                    problems.append(f"{where}: header includes {header}, {how} ({target} from {folder})")
                elif (path, header) in allowed:
                    used.add((path, header))
                else:
                    problems.append(
                        f"{where}: includes {header}, {how} ({target} from {folder}); "
                        f"not in {ALLOWLIST}")
            if folder in CIRCLE_FOLDERS and target in CIRCLE_FOLDERS:
                a, b = Unit(path), Unit(header)
                if a != b:
                    edges[a].add(b)

    for pair, number in sorted(allowed.items(), key=lambda item: item[1]):
        if pair not in used:
            problems.append(f"{ALLOWLIST}:{number}: '{pair[0]} -> {pair[1]}' is no longer needed; remove it")

    circles = [members for members in Circles(edges) if len({Folder(unit) for unit in members}) > 1]
    for members in circles:
        loop = " -> ".join(ShortestLoop(edges, members))
        problems.append(f"circle of {len(members)} units: {', '.join(members)} (e.g. {loop})")

    return problems, len(sources), checked, len(used)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    problems, files, checked, exceptions = Check(os.path.abspath(root))
    for line in problems:
        print(line)
    if problems:
        print(f"layer check: {len(problems)} problem(s)")
        return 1
    print(f"layer check: {files} files, {checked} includes down the layers "
          f"({exceptions} listed exceptions), no circle across player, battlefield and ui")
    return 0


if __name__ == "__main__":
    sys.exit(main())
