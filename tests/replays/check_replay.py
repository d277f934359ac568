#!/usr/bin/env python3
"""Plays a replay with `vorntool play --headless` and checks what it gives.

    check_replay.py VORNTOOL REPLAY EXPECT.json WORK_DIR [--golden-dir DIR]

EXPECT.json names the game time of the final dump ("dumpAt"), optionally the level the game
starts at ("startLevel", else the games list's first), the fields that dump must hold
("expect": a JSON value whose objects list the keys to check and whose arrays are checked
element by element), and optionally a picture ("shot": {"at": MS, "golden": NAME.png}) or
several ("shots": [...]), each compared with its golden PNG within a tolerance. The run is made
twice: the two dumps and pictures must be the same bytes. VORN_UPDATE_GOLDEN=1 writes the golden
pictures instead of comparing them. Each run has a registry store of its own, empty, or holding
the lines of "registryBefore" (a list of store lines); "registry" names text values the store
must hold after the run ({"KEY\\PATH": {"NAME": "TEXT"}}).
"""
import json
import os
import struct
import subprocess
import sys
import zlib


def read_png(path):
    """RGBA rows of an 8-bit, non-interlaced RGB or RGBA PNG (what the engine writes)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace != 0:
                raise ValueError(f"{path}: only 8-bit RGB or RGBA pictures are read here")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, offset = [], bytearray(stride), 0
    for _ in range(height):
        kind = raw[offset]
        line = bytearray(raw[offset + 1:offset + 1 + stride])
        offset += 1 + stride
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                predictor = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + predictor) & 0xFF
        rows.append(bytes(line))
        previous = line
    return width, height, channels, rows


def pictures_match(actual, golden, channel=6, bad_fraction=0.002):
    aw, ah, ac, arows = read_png(actual)
    gw, gh, gc, grows = read_png(golden)
    if (aw, ah) != (gw, gh):
        return False, f"size {aw}x{ah}, golden {gw}x{gh}"
    bad = 0
    for arow, grow in zip(arows, grows):
        for x in range(aw):
            a = arow[x * ac:x * ac + 3]
            g = grow[x * gc:x * gc + 3]
            if max(abs(a[k] - g[k]) for k in range(3)) > channel:
                bad += 1
    share = bad / (aw * ah)
    return share <= bad_fraction, f"{bad} pixels ({share:.4%}) differ"


def differences(expected, actual, where="$"):
    """Where ACTUAL does not hold what EXPECTED asks, one line each."""
    if isinstance(expected, dict):
        if not isinstance(actual, dict):
            return [f"{where}: expected an object, got {json.dumps(actual)}"]
        found = []
        for key, value in expected.items():
            if key not in actual:
                found.append(f"{where}.{key}: missing")
            else:
                found += differences(value, actual[key], f"{where}.{key}")
        return found
    if isinstance(expected, list):
        if not isinstance(actual, list) or len(actual) != len(expected):
            return [f"{where}: expected {json.dumps(expected)}, got {json.dumps(actual)}"]
        found = []
        for i, (e, a) in enumerate(zip(expected, actual)):
            found += differences(e, a, f"{where}[{i}]")
        return found
    if expected != actual:
        return [f"{where}: expected {json.dumps(expected)}, got {json.dumps(actual)}"]
    return []


def shots_of(expect):
    """The pictures EXPECT asks for: its "shot", or each of its "shots"."""
    return expect.get("shots", [expect["shot"]] if "shot" in expect else [])


def unescape(text):
    """The bytes of an escaped text of the registry store, as Latin-1 text."""
    out, i = bytearray(), 0
    while i < len(text):
        if text[i] == "%" and i + 2 < len(text):
            out.append(int(text[i + 1:i + 3], 16))
            i += 3
        else:
            out += text[i].encode("latin-1")
            i += 1
    return out.decode("latin-1")


def registry_strings(path):
    """{key path: {value name: text}} of the string values in the store file PATH."""
    values, key = {}, None
    if not os.path.exists(path):
        return values
    with open(path, encoding="latin-1") as f:
        for line in f.read().splitlines():
            if line.startswith("[") and line.endswith("]"):
                key = unescape(line[1:-1])
                values.setdefault(key, {})
            elif key is not None and "=sz:" in line:
                name, data = line.split("=sz:", 1)
                values[key][unescape(name)] = unescape(data)
    return values


def play(vorntool, replay, expect, work, run):
    dump = os.path.join(work, f"run{run}.json")
    args = [vorntool, "play", "--headless", "--replay", replay,
            "--dump", f"{expect['dumpAt']}:{dump}"]
    if "startLevel" in expect:
        args += ["--level", str(expect["startLevel"])]
    shots = []
    for i, shot in enumerate(shots_of(expect)):
        path = os.path.join(work, f"run{run}.png" if i == 0 else f"run{run}_{i}.png")
        args += ["--shot", f"{shot['at']}:{path}"]
        shots.append(path)
    env = dict(os.environ)
    env["VORN_REGISTRY"] = os.path.join(work, f"registry{run}.ini")
    if os.path.exists(env["VORN_REGISTRY"]):
        os.remove(env["VORN_REGISTRY"])
    if "registryBefore" in expect:
        with open(env["VORN_REGISTRY"], "w") as f:
            f.write("".join(line + "\n" for line in expect["registryBefore"]))
    result = subprocess.run(args, env=env, capture_output=True, text=True, timeout=600)
    if result.returncode != 0:
        sys.exit(f"vorntool play failed ({result.returncode}):\n{result.stderr}")
    with open(dump, "rb") as f:
        dumped = f.read()
    dumped_registry = registry_strings(env["VORN_REGISTRY"])
    pictured = []
    for path in shots:
        with open(path, "rb") as f:
            pictured.append(f.read())
    return dumped, pictured, shots, dumped_registry


def main():
    args = sys.argv[1:]
    golden_dir = None
    if "--golden-dir" in args:
        i = args.index("--golden-dir")
        golden_dir = args[i + 1]
        del args[i:i + 2]
    vorntool, replay, expect_path, work = args
    os.makedirs(work, exist_ok=True)
    with open(expect_path) as f:
        expect = json.load(f)

    first_dump, first_shots, shot_paths, registry = play(vorntool, replay, expect, work, 1)
    second_dump, second_shots, _, _ = play(vorntool, replay, expect, work, 2)
    problems = []
    if first_dump != second_dump:
        problems.append("two runs of the replay dumped different states")
    if first_shots != second_shots:
        problems.append("two runs of the replay drew different pictures")
    state = json.loads(first_dump)
    problems += differences(expect["expect"], state)
    problems += [f"registry {line}" for line in
                 differences(expect.get("registry", {}), registry)]

    for shot, path, picture in zip(shots_of(expect), shot_paths, first_shots):
        if not golden_dir:
            break
        golden = os.path.join(golden_dir, shot["golden"])
        if os.environ.get("VORN_UPDATE_GOLDEN", "0") not in ("", "0"):
            with open(golden, "wb") as f:
                f.write(picture)
            print(f"wrote {golden}")
        else:
            same, how = pictures_match(path, golden)
            if not same:
                problems.append(f"the picture at {shot['at']} ms differs from "
                                f"{golden}: {how} (see {path})")
    if problems:
        print("\n".join(problems), file=sys.stderr)
        sys.exit(1)
    print(f"{os.path.basename(replay)}: the state at {expect['dumpAt']} ms holds what it must")


if __name__ == "__main__":
    main()
