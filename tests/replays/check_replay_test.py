#!/usr/bin/env python3
"""The replay checker's loudness fingerprint on made-up sounds: what it measures per second and
channel, which changes of loudness its comparison lets pass, and how it tells the rest."""

import math
import os
import struct
import sys
import tempfile
import unittest
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_replay  # noqa: E402

RATE = 8000


def write_wave(path, channels):
    """A 16-bit wave file of CHANNELS, each a list of samples in -1..1 of the same length."""
    frames = b"".join(struct.pack(f"<{len(channels)}h", *(round(c[i] * 32767) for c in channels))
                      for i in range(len(channels[0])))
    with wave.open(path, "wb") as f:
        f.setnchannels(len(channels))
        f.setsampwidth(2)
        f.setframerate(RATE)
        f.writeframes(frames)


def tone(seconds, amplitude):
    return [amplitude * math.sin(2 * math.pi * 440 * i / RATE) for i in range(int(seconds * RATE))]


def fingerprint_of(seconds):
    return {"windowMs": 1000, "channels": len(seconds[0]), "seconds": seconds}


class Fingerprint(unittest.TestCase):
    def test_each_second_and_channel_is_measured_and_silence_reads_as_the_floor(self):
        with tempfile.TemporaryDirectory() as work:
            path = os.path.join(work, "sound.wav")
            # Left: a tone at half scale (RMS -9 dB); right: a second of silence, then a tone
            # at a tenth (-23 dB); the last window is half a second long.
            write_wave(path, [tone(2.5, 0.5), [0.0] * RATE + tone(1.5, 0.1)])
            print_ = check_replay.fingerprint(*check_replay.read_wave16(path))
        self.assertEqual(print_["windowMs"], 1000)
        self.assertEqual(print_["channels"], 2)
        self.assertEqual(print_["seconds"], [[-9.0, -90.0], [-9.0, -23.0], [-9.0, -23.0]])

    def test_changes_within_the_tolerance_pass_and_the_rest_are_told_by_second(self):
        golden = [[-20.0, -20.0], [-50.0, -50.0], [-70.0, -90.0], [-20.0, -20.0]]
        cases = [
            ("the same sound", golden, []),
            ("2.5 dB louder everywhere", [[v + 2.5 for v in row] for row in golden], []),
            ("near silence, 5 dB quieter", [[-20.0, -20.0], [-55.0, -55.0], [-70.0, -90.0],
                                            [-20.0, -20.0]], []),
            ("below the quiet level, anything", [[-20.0, -20.0], [-50.0, -50.0],
                                                 [-61.0, -80.0], [-20.0, -20.0]], []),
            ("one channel 4 dB louder in one second",
             [[-20.0, -20.0], [-50.0, -50.0], [-70.0, -90.0], [-20.0, -16.0]],
             ["second 3, channel 1: -16.0 dB, golden -20.0 dB (4.0 dB apart, 3 allowed)"]),
            ("a sound where there was silence",
             [[-20.0, -20.0], [-50.0, -50.0], [-30.0, -90.0], [-20.0, -20.0]],
             ["second 2, channel 0: -30.0 dB, golden -70.0 dB (30.0 dB apart, 6 allowed)"]),
            ("a second short", golden[:3], ["the sound lasts 3 windows, the golden one 4"]),
        ]
        for name, actual, expected in cases:
            with self.subTest(name):
                self.assertEqual(check_replay.fingerprint_differences(
                    fingerprint_of(golden), fingerprint_of(actual)), expected)
        self.assertEqual(check_replay.fingerprint_differences(
            fingerprint_of(golden), fingerprint_of([row[:1] for row in golden])),
            ["the sound has 1 channels in windows of 1000 ms, the golden one 2 in 1000 ms"])

    def test_the_golden_file_is_written_on_update_then_compared(self):
        with tempfile.TemporaryDirectory() as work:
            sound = os.path.join(work, "sound.wav")
            golden = os.path.join(work, "sound.audio.json")
            write_wave(sound, [tone(2.0, 0.5)])
            self.assertEqual(check_replay.fingerprint_problems(sound, golden), [
                f"{golden}: no golden fingerprint (VORN_UPDATE_GOLDEN=1 writes it)"])
            self.assertEqual(check_replay.fingerprint_problems(sound, golden, update=True), [])
            self.assertEqual(check_replay.fingerprint_problems(sound, golden), [])

            write_wave(sound, [tone(1.0, 0.5) + tone(1.0, 0.25)])  # the second 6 dB quieter
            self.assertEqual(check_replay.fingerprint_problems(sound, golden), [
                f"the sound's loudness differs from {golden}:",
                "  second 1, channel 0: -15.1 dB, golden -9.0 dB (6.1 dB apart, 3 allowed)"])
            self.assertEqual(check_replay.fingerprint_problems(sound, golden, tolerance_db=7), [])


if __name__ == "__main__":
    unittest.main()
