#!/usr/bin/env python3
"""Synthesises the two scan sounds into assets/sounds/ (16-bit mono PCM, 22050 Hz).

ok.wav: two short rising tones; error.wav: a low buzz of three pulses. Run from the
repository root; the output is committed, so this only runs when a sound changes.
"""
import math
import os
import struct
import wave

RATE = 22050


def tone(freq, ms, volume=0.5, square=False):
    n = int(RATE * ms / 1000)
    fade = max(1, int(RATE * 0.004))  # 4 ms ramps avoid clicks
    out = []
    for i in range(n):
        s = math.sin(2 * math.pi * freq * i / RATE)
        if square:
            s = 1.0 if s >= 0 else -1.0
        env = min(1.0, i / fade, (n - 1 - i) / fade)
        out.append(volume * env * s)
    return out


def silence(ms):
    return [0.0] * int(RATE * ms / 1000)


def write(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))


def main():
    out_dir = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sounds")
    os.makedirs(out_dir, exist_ok=True)
    write(os.path.join(out_dir, "ok.wav"), tone(1320, 70) + silence(20) + tone(1760, 110))
    error = []
    for _ in range(3):
        error += tone(220, 90, volume=0.35, square=True) + silence(40)
    write(os.path.join(out_dir, "error.wav"), error)


if __name__ == "__main__":
    main()
