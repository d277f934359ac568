#!/usr/bin/env python3
"""Checks the house rules of the source tree:

- no two modules (a .h/.cpp pair) include each other, directly or through others;
- the rooms of engine/ depend on each other in one direction only (see engine/README.md);
- no source file lies loose in engine/.

Prints one line per fault and exits 1 when there is any."""

import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE_DIRS = ["platform", "io", "app", "game", "engine", "level", "navigation", "text",
               "scenario", "characters", "gui", "audio", "video", "hud", "setup", "tools", "tests", "bench",
               "fuzz"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)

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


def room_of(path):
    parts = path.split("/")
    if parts[0] != "engine":
        return parts[0]
    if len(parts) >= 4 and parts[1] == "render" and parts[2] == "gl":
        return "engine/render/gl"
    if len(parts) >= 3:
        return "engine/" + parts[1]
    return "engine"


def main():
    files = []
    for top in SOURCE_DIRS:
        for folder, dirs, names in os.walk(os.path.join(ROOT, top)):
            dirs[:] = [d for d in dirs if d not in ("corpus", "fixtures", "golden")]
            for name in names:
                if name.endswith((".h", ".cpp")):
                    files.append(os.path.relpath(os.path.join(folder, name), ROOT))
    faults = []
    modules = {}
    for path in files:
        if room_of(path) == "engine":
            faults.append(f"{path}: lies loose in engine/; put it in its room")
        module = os.path.splitext(path)[0]
        with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for included in INCLUDE.findall(text):
            if not os.path.exists(os.path.join(ROOT, included)):
                continue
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

    # Tarjan's strongly connected components over the module graph.
    index, low, stack, on_stack, counter, circles = {}, {}, [], set(), [0], []

    def visit(start):
        work = [(start, iter(sorted(modules.get(start, ()))))]
        index[start] = low[start] = counter[0]
        counter[0] += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, edges = work[-1]
            advanced = False
            for nxt in edges:
                if nxt not in modules:
                    continue
                if nxt not in index:
                    index[nxt] = low[nxt] = counter[0]
                    counter[0] += 1
                    stack.append(nxt)
                    on_stack.add(nxt)
                    work.append((nxt, iter(sorted(modules.get(nxt, ())))))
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
                    circles.append(sorted(group))

    for module in sorted(modules):
        if module not in index:
            visit(module)
    for group in circles:
        faults.append("include circle: " + " <-> ".join(group))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
