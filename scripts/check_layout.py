#!/usr/bin/env python3
"""Checks the house rules of the source tree:

- every top-level folder of sources is in FOLDERS, and includes only from the folders it stands
  on there, so the folders depend on each other in one direction (README.md draws the map);
- no include circle between folders, nor between two modules (a .h/.cpp pair);
- SDL, FFmpeg and Qt headers only in the folders that wrap them (LIBRARY_FOLDERS);
- the rooms of engine/ depend on each other in one direction only (see engine/README.md);
- no source file lies loose in engine/.

Prints one line per fault and exits 1 when there is any."""

import os
import re
import sys

# The tree checked: this repository, or the folder given as the one argument (the checker's own
# test gives it small trees of its own).
ROOT = sys.argv[1] if len(sys.argv) > 1 else \
    os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
INCLUDE = re.compile(r'^\s*#\s*include\s+([<"])([^">]+)[">]', re.M)

# Each top-level folder and the folders it stands on. A folder may include from those and from
# everything they stand on in turn, never from a folder above it.
FOLDERS = {
    # the operating system: files, clocks, INI, registry, processes, the SDL2 window, its
    # input messages and the receivers they go to
    "platform": [],
    "io": ["platform"],
    "engine": ["io"],
    # the game's subsystems
    "gui": ["engine"],
    "navigation": ["engine"],
    "text": ["gui"],
    "level": ["text", "navigation"],
    "video": ["engine"],
    "audio": ["io"],
    "scenario": ["level", "video"],
    "characters": ["scenario"],
    "hud": ["text"],
    # the running game, then the application around it
    "game": ["characters", "hud", "audio"],
    "app": ["game"],
    # VornSetup shares nothing with the game
    "setup": [],
    # above all
    "tools": ["app"],
    "tests": ["tools", "setup"],
    "bench": ["tests"],
    "fuzz": ["tests"],
}

# The third-party libraries whose headers only some folders include: a header matching the
# pattern may be included only under one of the folders, or under the tests of one of them
# (tests/platform for platform/), which check what the folder makes with the library itself.
LIBRARY_FOLDERS = [
    ("SDL", re.compile(r"SDL"), ["platform", "setup"]),
    ("X11", re.compile(r"X11/"), ["platform"]),
    ("FFmpeg", re.compile(r"(libav|libsw)"), ["audio", "video", "tools/demogen"]),
    ("Qt", re.compile(r"Q[A-Za-z]+(/|$)"), ["setup"]),
]

# What each room of the engine, and each folder that uses a room, may include. A room not
# listed as a key may include anything of the engine.
ROOM_ALLOWED = {
    "engine/core": set(),
    "engine/math": set(),
    "engine/pictures": {"engine/core"},
    "engine/render": {"engine/core", "engine/math", "engine/pictures"},
    "engine/render/gl": {"engine/core", "engine/math", "engine/render"},
    "engine/scene": {"engine/core", "engine/math", "engine/pictures", "engine/render"},
    "engine/animation": {"engine/core", "engine/math", "engine/render", "engine/scene"},
    "engine/formats": {"engine/core", "engine/math", "engine/pictures", "engine/render",
                       "engine/scene", "engine/animation"},
    "navigation": {"engine/math"},
}

SKIPPED_DIRS = ("corpus", "fixtures", "golden")


def room_of(path):
    parts = path.split("/")
    if parts[0] != "engine":
        return parts[0]
    if len(parts) >= 4 and parts[1] == "render" and parts[2] == "gl":
        return "engine/render/gl"
    if len(parts) >= 3:
        return "engine/" + parts[1]
    return "engine"


def circles(graph):
    """The strongly connected components of more than one node (Tarjan), each sorted."""
    index, low, stack, on_stack, counter, found = {}, {}, [], set(), [0], []

    def visit(start):
        work = [(start, iter(sorted(graph.get(start, ()))))]
        index[start] = low[start] = counter[0]
        counter[0] += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, edges = work[-1]
            advanced = False
            for nxt in edges:
                if nxt not in graph:
                    continue
                if nxt not in index:
                    index[nxt] = low[nxt] = counter[0]
                    counter[0] += 1
                    stack.append(nxt)
                    on_stack.add(nxt)
                    work.append((nxt, iter(sorted(graph.get(nxt, ())))))
                    advanced = True
                    break
                if nxt in on_stack:
                    low[node] = min(low[node], index[nxt])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                group = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    group.append(member)
                    if member == node:
                        break
                if len(group) > 1:
                    found.append(sorted(group))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return found


def reachable(folder):
    """The folders FOLDER may include from: what it stands on, and what those stand on."""
    seen, todo = set(), list(FOLDERS.get(folder, ()))
    while todo:
        below = todo.pop()
        if below not in seen:
            seen.add(below)
            todo.extend(FOLDERS.get(below, ()))
    seen.discard(folder)
    return seen


def source_folders():
    """Top-level folders holding sources; build trees (a CMakeCache.txt) are not sources."""
    found = []
    for name in sorted(os.listdir(ROOT)):
        path = os.path.join(ROOT, name)
        if name.startswith(".") or not os.path.isdir(path) or \
                os.path.exists(os.path.join(path, "CMakeCache.txt")):
            continue
        for folder, dirs, names in os.walk(path):
            dirs[:] = [d for d in dirs if d not in SKIPPED_DIRS]
            if any(n.endswith((".h", ".cpp")) for n in names):
                found.append(name)
                break
    return found


def library_fault(path, included):
    for library, pattern, folders in LIBRARY_FOLDERS:
        if not pattern.match(included):
            continue
        owners = folders + ["tests/" + folder.split("/")[-1] for folder in folders]
        if not any(path.startswith(owner + "/") for owner in owners):
            return f"{library} is included only in {', '.join(f + '/' for f in folders)}"
    return None


def main():
    faults = []
    for below, folders in sorted(FOLDERS.items()):
        for folder in folders:
            if folder not in FOLDERS:
                faults.append(f"scripts/check_layout.py: {below} stands on {folder}, which is "
                              f"not in the folder table")
    for group in circles({name: set(below) for name, below in FOLDERS.items()}):
        faults.append("scripts/check_layout.py: the folder table goes round: " +
                      " <-> ".join(group))
    allowed = {folder: reachable(folder) for folder in FOLDERS}

    files = []
    for top in source_folders():
        if top not in FOLDERS:
            faults.append(f"{top}/: a folder of sources that is not in the folder table of "
                          f"scripts/check_layout.py; add it where it stands")
        for folder, dirs, names in os.walk(os.path.join(ROOT, top)):
            dirs[:] = [d for d in dirs if d not in SKIPPED_DIRS]
            for name in names:
                if name.endswith((".h", ".cpp")):
                    files.append(os.path.relpath(os.path.join(folder, name), ROOT))

    modules = {}
    folder_graph = {}
    # The first include of each folder edge, to name it when the edge closes a circle.
    folder_edges = {}
    for path in sorted(files):
        if room_of(path) == "engine":
            faults.append(f"{path}: lies loose in engine/; put it in its room")
        module = os.path.splitext(path)[0]
        top = path.split("/")[0]
        folder_graph.setdefault(top, set())
        with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for quote, included in INCLUDE.findall(text):
            if quote == "<":
                fault = library_fault(path, included)
                if fault:
                    faults.append(f"{path}: includes <{included}>: {fault}")
                continue
            if not os.path.exists(os.path.join(ROOT, included)):
                continue
            target_top = included.split("/")[0]
            if target_top != top:
                folder_graph[top].add(target_top)
                folder_edges.setdefault((top, target_top), f"{path} includes {included}")
                if top in FOLDERS and target_top not in allowed[top]:
                    faults.append(f"{path}: includes {included}: {top}/ may not use "
                                  f"{target_top}/, which is not below it")
            target_room = room_of(included)
            room = room_of(path)
            if room in ROOM_ALLOWED and target_room.startswith("engine") \
                    and target_room != room and target_room not in ROOM_ALLOWED[room]:
                faults.append(f"{path}: includes {included}: {room} may not depend on "
                              f"{target_room}")
            target = os.path.splitext(included)[0]
            if target != module:
                modules.setdefault(module, set()).add(target)
        modules.setdefault(module, set())

    for group in circles(folder_graph):
        edges = [folder_edges[(a, b)] for a in group for b in group if (a, b) in folder_edges]
        faults.append("include circle between folders " + " <-> ".join(group) + ": " +
                      "; ".join(edges))
    for group in circles(modules):
        faults.append("include circle: " + " <-> ".join(group))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
