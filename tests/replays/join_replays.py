#!/usr/bin/env python3
"""Joins replays into one run: a first replay played as it stands, then parts that each play
one level, every part's times shifted to when its level starts in the joined run.

    join_replays.py VORNTOOL OUT.replay FIRST.replay PART.replay:LEVEL[:FROM_MS][:WHERE=X,Y]...
        ... [--expect OUT.expect.json]

A part is a replay that plays LEVEL (its events from FROM_MS on, all by default), played on its
own from the start level its expect file NAME.expect.json names ("startLevel"), else from the
games list's first. Where its level starts is found in both runs the same way: the first frame
whose dump shows LEVEL as the current level. The loading, the wait on the loading screen and
the level itself then go frame by frame alike, so the part's events land on the same frames of
its level. What the level finds otherwise in the joined run, the inventory carried in from the
levels before, may ask for a click elsewhere: WHERE=X,Y puts the part's events at the position
WHERE ("X,Y"), or its event at its time WHERE ("MS"), at X,Y instead.

FIRST may be the joined replay itself: what it held before its first joined part is kept and
the parts are joined anew. Run from the repository's top (vorntool play takes its paths from
there); prints each part's shift. With --expect, the joined run's expect file gets the checks of
each part's expect file (its dumps, final state and pictures, the same golden pictures) at its
shifted times, marked with the part's name, and the last part's final state as its own; the
rest of that file is left as it stands.
"""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile

FRAME_MS = 20
# How long after the previous part's last event the next level may start loading: the level's
# end countdown, its fade and the characters' walk out.
SEARCH_MS = 60000

JOIN_MARK = "# joined: "
EVENT = re.compile(r"^(\s*)(\d+)(\s.*)?$")
POSITION = re.compile(r"^(\s+\w+\s+)(\d+)(\s+)(\d+)(.*)$")


def events_of(path):
    """The lines of the replay PATH as (time or None for comments and blank lines, line)."""
    lines = []
    with open(path) as f:
        for line in f.read().splitlines():
            match = EVENT.match(line)
            lines.append((int(match.group(2)) if match else None, line))
    return lines


def last_time(lines):
    times = [t for t, _ in lines if t is not None]
    return max(times) if times else 0


def first_frame_at_level(vorntool, replay_lines, level, start_level, search_from, search_to,
                         work):
    """The game time of the first frame of the run of REPLAY_LINES (from START_LEVEL, or the
    games list's first when None) whose state shows LEVEL as the current level, searched from
    SEARCH_FROM to SEARCH_TO, and that frame's state; None when it does not come."""
    replay = os.path.join(work, "prefix.replay")
    with open(replay, "w") as f:
        f.write("".join(line + "\n" for _, line in replay_lines))
    # On frame times only: a dump is taken at the first frame at or after its time.
    search_from = max(-(-search_from // FRAME_MS) * FRAME_MS, FRAME_MS)
    until = max(search_to, search_from + FRAME_MS)
    times = list(range(search_from, until, FRAME_MS))
    args = [vorntool, "play", "--headless", "--replay", replay, "--until", str(until)]
    if start_level is not None:
        args += ["--level", str(start_level)]
    for at in times:
        args += ["--dump", f"{at}:{os.path.join(work, f'at{at}.json')}"]
    env = dict(os.environ, VORN_REGISTRY=os.path.join(work, "registry.ini"))
    if os.path.exists(env["VORN_REGISTRY"]):
        os.remove(env["VORN_REGISTRY"])
    subprocess.run(args, env=env, capture_output=True, text=True, timeout=1200)
    for at in times:
        path = os.path.join(work, f"at{at}.json")
        if os.path.exists(path):
            with open(path) as f:
                level_now = json.load(f)
            os.remove(path)
            if level_now["level"] == level:
                return at, level_now
    return None, None


def start_level_of(replay):
    expect = replay[:-len(".replay")] + ".expect.json"
    if not os.path.exists(expect):
        return None
    with open(expect) as f:
        data = json.load(f)
    return data.get("startLevel", data.get("level"))


def main():
    parser = argparse.ArgumentParser(description="Joins replays that each play one level.")
    parser.add_argument("vorntool")
    parser.add_argument("out", metavar="OUT.replay")
    parser.add_argument("first", metavar="FIRST.replay")
    parser.add_argument("parts", metavar="PART.replay:LEVEL[:FROM_MS][:WHERE=X,Y]", nargs="+")
    parser.add_argument("--expect", metavar="OUT.expect.json")
    args = parser.parse_args()
    vorntool, out, first, parts, expect_out = (args.vorntool, args.out, args.first, args.parts,
                                               args.expect)
    joined = events_of(first)
    # A joined replay given as the first is joined anew from what it held before its parts.
    cut = next((i for i, (_, line) in enumerate(joined) if line.startswith(JOIN_MARK)),
               len(joined))
    joined = joined[:cut]
    while joined and not joined[-1][1].strip():
        joined.pop()
    shifts = {}
    checks = []
    with tempfile.TemporaryDirectory() as work:
        for part_arg in parts:
            fields = [f for f in part_arg.split(":") if "=" not in f]
            moves = [f for f in part_arg.split(":") if "=" in f]
            if len(fields) not in (2, 3):
                sys.exit(f"{part_arg}: a part is REPLAY:LEVEL[:FROM_MS][:WHERE=X,Y]...")
            path, level = fields[0], int(fields[1])
            start_from = int(fields[2]) if len(fields) == 3 else 0
            moved = dict(move.split("=") for move in moves)
            part = events_of(path)
            # The part's opening comments tell the part on its own; the join's line names it.
            opening = next((i for i, (t, _) in enumerate(part) if t is not None), len(part))
            kept = [(t, line) for t, line in part[opening:] if t is None or t >= start_from]
            first_kept = min((t for t, _ in kept if t is not None), default=0)
            alone, _ = first_frame_at_level(vorntool, part, level, start_level_of(path),
                                         max(first_kept - SEARCH_MS, 0), first_kept, work)
            here, state = first_frame_at_level(vorntool, joined, level, None,
                                        last_time(joined) + FRAME_MS,
                                        last_time(joined) + SEARCH_MS, work)
            if alone is None or here is None:
                sys.exit(f"{path}: level {level} does not start "
                         f"{'on its own' if alone is None else 'after what comes before it'}")
            shift = here - alone
            joined.append((None, ""))
            joined.append((None, f"{JOIN_MARK}{os.path.basename(path)} from {start_from} ms, "
                                 f"level {level}, its times {shift:+d} ms"))
            for t, line in kept:
                if t is None:
                    joined.append((None, line))
                else:
                    match = EVENT.match(line)
                    rest = match.group(3) or ""
                    place = POSITION.match(rest)
                    if place:
                        to = moved.get(str(t), moved.get(f"{place.group(2)},{place.group(4)}"))
                        if to:
                            x, y = to.split(",")
                            rest = f"{place.group(1)}{x}{place.group(3)}{y}{place.group(5)}"
                    joined.append((t + shift, f"{match.group(1)}{t + shift}{rest}"))
            shifts[os.path.basename(path)] = {"level": level, "shift": shift}
            checks.append((path, level, shift, state["inventory"]))
            print(f"{path}: level {level} starts at {alone} ms alone and at {here} ms here: "
                  f"{shift:+d} ms", file=sys.stderr)
    with open(out, "w") as f:
        f.write("".join(line + "\n" for _, line in joined))
    if expect_out:
        join_expect(expect_out, checks)
    print(json.dumps(shifts, indent=2))


def join_expect(path, parts):
    """Writes into the expect file PATH the checks of each part's own expect file at the part's
    shifted times, marked with the part's name (what was marked so before is replaced); the
    last part's final state becomes the joined run's. A part's pictures are the joined run's
    own (NAME_PART_PICTURE.png): what a run draws may hang on the random numbers drawn before
    its level. PARTS: (replay, level, shift, the inventory its level starts with)."""
    joined_name = os.path.basename(path)[:-len(".expect.json")]
    joined = {}
    if os.path.exists(path):
        with open(path) as f:
            joined = json.load(f)
    dumps = [d for d in joined.get("dumps", []) if "part" not in d]
    shots = [s for s in joined.get("shots", []) if "part" not in s]
    for replay, level, shift, carried in parts:
        name = os.path.basename(replay)[:-len(".replay")]
        with open(replay[:-len(".replay")] + ".expect.json") as f:
            own = json.load(f)
        for d in own.get("dumps", []) + [{"at": own["dumpAt"], "expect": own["expect"]}]:
            dumps.append({"part": name, "at": d["at"] + shift,
                          "expect": with_carried(d["expect"], carried, level)})
        for s in own.get("shots", [own["shot"]] if "shot" in own else []):
            shots.append({"part": name, "at": s["at"] + shift,
                          "golden": f"{joined_name}_{s['golden']}"})
        joined["dumpAt"] = own["dumpAt"] + shift
        joined["expect"] = with_carried(own["expect"], carried, level)
    joined["dumps"] = sorted(dumps, key=lambda d: d["at"])
    joined["shots"] = sorted(shots, key=lambda s: s["at"])
    with open(path, "w") as f:
        f.write(json_text(joined) + "\n")


def with_carried(expect, carried, level):
    """EXPECT, a part's check of a state in LEVEL, with the inventory CARRIED into that level:
    the carried objects first, in their order and each with the part's own count added, then
    the part's other objects. A check of another level (the menu, which empties the inventory)
    stands as it is."""
    if (not carried or not isinstance(expect.get("inventory"), list) or
            expect.get("level", level) != level):
        return expect
    own = {entry["object"]: entry["count"] for entry in expect["inventory"]}
    inventory = [{"object": entry["object"], "count": entry["count"] + own.pop(entry["object"], 0)}
                 for entry in carried]
    inventory += [entry for entry in expect["inventory"] if entry["object"] in own]
    return dict(expect, inventory=inventory)


def json_text(value, indent=0, width=100):
    """VALUE as JSON, each object or array on one line where it fits in WIDTH, else one member
    a line."""
    flat = json.dumps(value, ensure_ascii=False)
    if len(flat) + indent <= width or not isinstance(value, (dict, list)) or not value:
        return flat
    inner = " " * (indent + 2)
    if isinstance(value, dict):
        members = []
        for k, v in value.items():
            head = f"{inner}{json.dumps(k)}: "
            flat_member = json.dumps(v, ensure_ascii=False)
            members.append(head + (flat_member if len(head) + len(flat_member) <= width
                                   else json_text(v, indent + 2, width)))
        return "{\n" + ",\n".join(members) + "\n" + " " * indent + "}"
    members = [inner + json_text(v, indent + 2, width) for v in value]
    return "[\n" + ",\n".join(members) + "\n" + " " * indent + "]"


if __name__ == "__main__":
    main()
