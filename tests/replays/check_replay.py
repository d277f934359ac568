#!/usr/bin/env python3
"""Plays a replay with `vorntool play --headless` and checks what it gives.

    check_replay.py VORNTOOL REPLAY EXPECT.json WORK_DIR [--golden-dir DIR] [--once]

EXPECT.json names the game time of the final dump ("dumpAt"), the fields that dump must hold
("expect": a JSON value whose objects list the keys to check and whose arrays are checked
element by element), and optionally a picture ("shot": {"at": MS, "golden": NAME.png}, or a
list of them under "shots") compared with the golden PNG within a tolerance. Optionally:
"startLevel" (or "level"): N starts the game at level N, else at the games list's first;
"dumps": [{"at": MS, "expect": ...}] checks earlier states the same way; "audio": [{"from": MS,
"to": MS, "minDb": X, "maxDb": Y}] writes the sound the mixer mixed (--audio-out) and checks the
loudness (RMS in dB of full scale, both channels) of each window of it: at least minDb where a
sound must be heard, at most maxDb where none may play. The sound's times are those of its
samples, which the mixer mixes while a level is played: the level's game clock, the "time" of
the dumps. Each run has a registry store of its own, empty, or holding the lines of
"registryBefore" (a list of store lines); "registry" names text values the store must hold
after the run ({"KEY\\PATH": {"NAME": "TEXT"}}). The run is made twice: the two dumps, pictures
and sounds must be the same bytes (--once: one run, where another build checks that).
"audioFingerprint": NAME.audio.json names the golden loudness of the whole sound, per second and
channel (RMS in dB, silence at -90), which the sound must match within "audioToleranceDb" (3 dB;
looser near silence, and below -60 dB all is quiet), so a mixer change within it passes.
VORN_UPDATE_GOLDEN=1 writes the golden pictures and fingerprints instead of comparing them.
"""
import array
import collections
import json
import math
import operator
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


def read_wave16(path):
    """The rate, channel count and samples (16-bit, interleaved) of a 16-bit PCM wave file."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError(f"{path}: not a wave file")
    pos, rate, channels, samples = 12, 0, 0, None
    while pos + 8 <= len(data):
        kind, length = struct.unpack("<4sI", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"fmt ":
            _, channels, rate, _, _, bits = struct.unpack("<HHIIHH", body[:16])
            if bits != 16:
                raise ValueError(f"{path}: only 16-bit samples are read here")
        elif kind == b"data":
            samples = array.array("h", body[:len(body) // 2 * 2])
            if sys.byteorder == "big":
                samples.byteswap()
        pos += 8 + length + (length & 1)
    if samples is None or rate == 0 or channels == 0:
        raise ValueError(f"{path}: no format or no samples")
    return rate, channels, samples


def rms_db(samples, floor_db=-200.0):
    """The RMS of 16-bit SAMPLES in dB of full scale, FLOOR_DB for silence or none."""
    if not samples:
        return floor_db
    rms = math.sqrt(sum(map(operator.mul, samples, samples)) / len(samples)) / 32768.0
    return max(20 * math.log10(rms), floor_db) if rms > 0 else floor_db


def loudness_problems(path, windows):
    """Where the sound of PATH is not as loud or as quiet as each window asks, one line each."""
    rate, channels, samples = read_wave16(path)
    found = []
    for w in windows:
        first = int(w["from"] * rate / 1000) * channels
        end = int(w["to"] * rate / 1000) * channels
        part = samples[first:end]
        where = f"the sound from {w['from']} to {w['to']} ms"
        if end > len(samples) or not part:
            found.append(f"{where}: the sound lasts only {len(samples) // channels * 1000 // rate} ms")
            continue
        db = rms_db(part)
        if "minDb" in w and db < w["minDb"]:
            found.append(f"{where}: {db:.1f} dB, quieter than {w['minDb']} dB")
        if "maxDb" in w and db > w["maxDb"]:
            found.append(f"{where}: {db:.1f} dB, louder than {w['maxDb']} dB")
    return found


# The loudness fingerprint of a sound: RMS in dB per second and channel. Silence reads as the
# floor, and below QUIET_DB levels are taken as equal: there the mixer's rounding and a fading
# tail decide the figure, not what is heard. Near silence a level moves more for the same
# change of what is mixed, hence the looser tolerance there.
FINGERPRINT_WINDOW_MS = 1000
FINGERPRINT_FLOOR_DB = -90.0
QUIET_DB = -60.0
NEAR_QUIET_DB = -40.0
TOLERANCE_DB = 3.0
NEAR_QUIET_TOLERANCE_DB = 6.0


def fingerprint(rate, channels, samples):
    """{"windowMs", "channels", "seconds": [[dB of each channel] per window]} of SAMPLES; a last,
    shorter window counts as it is."""
    step = rate * FINGERPRINT_WINDOW_MS // 1000 * channels
    seconds = []
    for first in range(0, len(samples), step):
        part = samples[first:first + step]
        seconds.append([round(rms_db(part[c::channels], FINGERPRINT_FLOOR_DB), 1)
                        for c in range(channels)])
    return {"windowMs": FINGERPRINT_WINDOW_MS, "channels": channels, "seconds": seconds}


def fingerprint_text(print_):
    """The fingerprint as its golden file holds it: one line per second, so a diff shows when."""
    rows = ",\n".join("    " + json.dumps(row) for row in print_["seconds"])
    return (f'{{"windowMs": {print_["windowMs"]}, "channels": {print_["channels"]}, '
            f'"seconds": [\n{rows}\n]}}\n')


def fingerprint_differences(golden, actual, tolerance_db=TOLERANCE_DB):
    """Where ACTUAL's loudness is not GOLDEN's within the tolerance, one line each."""
    found = []
    if (golden["windowMs"], golden["channels"]) != (actual["windowMs"], actual["channels"]):
        return [f"the sound has {actual['channels']} channels in windows of "
                f"{actual['windowMs']} ms, the golden one {golden['channels']} in "
                f"{golden['windowMs']} ms"]
    if len(golden["seconds"]) != len(actual["seconds"]):
        found.append(f"the sound lasts {len(actual['seconds'])} windows, the golden one "
                     f"{len(golden['seconds'])}")
    for second, (g_row, a_row) in enumerate(zip(golden["seconds"], actual["seconds"])):
        for channel, (g, a) in enumerate(zip(g_row, a_row)):
            allowed = tolerance_db
            if min(g, a) < NEAR_QUIET_DB:
                allowed = max(tolerance_db, NEAR_QUIET_TOLERANCE_DB)
            apart = abs(max(a, QUIET_DB) - max(g, QUIET_DB))
            if apart > allowed:
                found.append(f"second {second}, channel {channel}: {a:.1f} dB, golden {g:.1f} "
                             f"dB ({apart:.1f} dB apart, {allowed:g} allowed)")
    return found


def fingerprint_problems(sound_path, golden_path, tolerance_db=TOLERANCE_DB, update=False):
    """Compares the fingerprint of the wave file SOUND_PATH with GOLDEN_PATH's, or writes it
    there when UPDATE; the differences, one line each."""
    actual = fingerprint(*read_wave16(sound_path))
    if update:
        with open(golden_path, "w") as f:
            f.write(fingerprint_text(actual))
        print(f"wrote {golden_path}")
        return []
    if not os.path.exists(golden_path):
        return [f"{golden_path}: no golden fingerprint (VORN_UPDATE_GOLDEN=1 writes it)"]
    with open(golden_path) as f:
        golden = json.load(f)
    found = fingerprint_differences(golden, actual, tolerance_db)
    if len(found) > 12:
        found = found[:12] + [f"... and {len(found) - 12} more"]
    if not found:
        return []
    return [f"the sound's loudness differs from {golden_path}:"] + ["  " + line for line in found]


def shots_of(expect):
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


# What one run gave: the bytes of its dumps (the final one first), pictures and sound (or None),
# where the pictures and the sound were written, and the text values of its registry store.
Run = collections.namedtuple("Run", "dumps pictures sound picture_paths sound_path registry")


def play(vorntool, replay, expect, work, run):
    dump_times = [expect["dumpAt"]] + [d["at"] for d in expect.get("dumps", [])]
    dumps = [os.path.join(work, f"run{run}_{i}.json") for i in range(len(dump_times))]
    args = [vorntool, "play", "--headless", "--replay", replay]
    start_level = expect.get("startLevel", expect.get("level"))
    if start_level is not None:
        args += ["--level", str(start_level)]
    for at, dump in zip(dump_times, dumps):
        args += ["--dump", f"{at}:{dump}"]
    shots = [os.path.join(work, f"run{run}_{i}.png") for i in range(len(shots_of(expect)))]
    for shot, path in zip(shots_of(expect), shots):
        args += ["--shot", f"{shot['at']}:{path}"]
    sound = None
    if "audio" in expect or "audioFingerprint" in expect:
        sound = os.path.join(work, f"run{run}.wav")
        args += ["--audio-out", sound]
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

    def read(path):
        with open(path, "rb") as f:
            return f.read()
    return Run([read(d) for d in dumps], [read(s) for s in shots],
               read(sound) if sound else None, shots, sound,
               registry_strings(env["VORN_REGISTRY"]))


def main():
    args = sys.argv[1:]
    golden_dir = None
    if "--golden-dir" in args:
        i = args.index("--golden-dir")
        golden_dir = args[i + 1]
        del args[i:i + 2]
    once = "--once" in args
    if once:
        args.remove("--once")
    vorntool, replay, expect_path, work = args
    os.makedirs(work, exist_ok=True)
    with open(expect_path) as f:
        expect = json.load(f)

    first = play(vorntool, replay, expect, work, 1)
    problems = []
    if not once:
        second = play(vorntool, replay, expect, work, 2)
        if first.dumps != second.dumps:
            problems.append("two runs of the replay dumped different states")
        if first.pictures != second.pictures:
            problems.append("two runs of the replay drew different pictures")
        if first.sound != second.sound:
            problems.append("two runs of the replay mixed different sounds")
    problems += differences(expect["expect"], json.loads(first.dumps[0]))
    for i, earlier in enumerate(expect.get("dumps", [])):
        problems += differences(earlier["expect"], json.loads(first.dumps[i + 1]),
                                f"$@{earlier['at']}")
    problems += [f"registry {line}" for line in
                 differences(expect.get("registry", {}), first.registry)]
    update = os.environ.get("VORN_UPDATE_GOLDEN", "0") not in ("", "0")
    if first.sound_path:
        problems += loudness_problems(first.sound_path, expect.get("audio", []))
    if first.sound_path and golden_dir and "audioFingerprint" in expect:
        problems += fingerprint_problems(
            first.sound_path, os.path.join(golden_dir, expect["audioFingerprint"]),
            expect.get("audioToleranceDb", TOLERANCE_DB), update)

    for shot, shot_path, pictured in zip(shots_of(expect), first.picture_paths, first.pictures):
        if not golden_dir:
            break
        golden = os.path.join(golden_dir, shot["golden"])
        if update:
            with open(golden, "wb") as f:
                f.write(pictured)
            print(f"wrote {golden}")
        elif not os.path.exists(golden):
            problems.append(f"{golden}: no golden picture (VORN_UPDATE_GOLDEN=1 writes it)")
        else:
            same, how = pictures_match(shot_path, golden)
            if not same:
                problems.append(f"the picture at {shot['at']} ms differs from "
                                f"{golden}: {how} (see {shot_path})")
    if problems:
        print("\n".join(problems), file=sys.stderr)
        sys.exit(1)
    print(f"{os.path.basename(replay)}: the state at {expect['dumpAt']} ms holds what it must")


if __name__ == "__main__":
    main()
