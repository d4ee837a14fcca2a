#!/usr/bin/env python3
"""How the effects sit over the music at the default settings.

Reads the baked data/ and the effect catalogue (file and volume of every effect) from the
sound source, and prints the loudness (K-weighted, in LUFS, as broadcast meters measure it) of
every music track and of every effect over its own length at its catalogue volume, and how far
each effect stands above the music of a stage. Usage:

    scripts/mix_loudness.py [DATA_DIR]      # default build/release/data

Needs sox (with its Ogg format) to decode the music; scripts/install-deps.sh does not install it:
    apt-get install sox libsox-fmt-ogg
"""
import math
import os
import re
import struct
import subprocess
import sys
import wave
from array import array

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def catalogue():
    """(file, volume) of every effect, in the catalogue's order."""
    for name in ("src/core/sound.cpp", "src/platform/sound.cpp"):
        path = os.path.join(ROOT, name)
        if os.path.exists(path):
            text = open(path).read()
            rows = re.findall(r'\{"data/([\w.]+\.wav)",\s*(\d+),', text)
            if rows:
                return [(f, int(v)) for f, v in rows]
    sys.exit("mix_loudness: no effect catalogue found")


def read_wav(path):
    """Mono float samples and the rate of a 16-bit WAV (stereo is averaged)."""
    with wave.open(path) as w:
        rate, ch, n = w.getframerate(), w.getnchannels(), w.getnframes()
        raw = array("h", w.readframes(n))
    if sys.byteorder == "big":
        raw.byteswap()
    if ch == 1:
        return [s / 32768.0 for s in raw], rate
    return [(raw[i] + raw[i + 1]) / 65536.0 for i in range(0, len(raw) - 1, 2)], rate


def read_ogg(path):
    out = subprocess.run(["sox", path, "-t", "wav", "-b", "16", "-c", "1", "-"], capture_output=True, check=True).stdout
    tmp = path + ".mix_loudness.wav"
    try:
        with open(tmp, "wb") as f:
            f.write(out)
        return read_wav(tmp)
    finally:
        os.remove(tmp)


def biquad(x, b, a):
    y = [0.0] * len(x)
    x1 = x2 = y1 = y2 = 0.0
    b0, b1, b2 = b
    _, a1, a2 = a
    for i, v in enumerate(x):
        o = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, v, y1, o
        y[i] = o
    return y


def k_weighting(rate):
    """The two filters of the loudness meter (a high shelf and a high pass) at this rate."""
    f0, g, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = math.tan(math.pi * f0 / rate)
    vh = 10 ** (g / 20)
    vb = vh ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    shelf = ((vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0), (1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)
    f0, q = 38.13547087602444, 0.5003270373238773
    k = math.tan(math.pi * f0 / rate)
    a0 = 1 + k / q + k * k
    high = (1, -2, 1), (1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)
    return shelf, high


def loudness(x, rate, gain_db=0.0):
    """Loudness in LUFS of mono samples (ungated, over the whole length) after a gain."""
    (sb, sa), (hb, ha) = k_weighting(rate)
    y = biquad(biquad(x, sb, sa), hb, ha)
    ms = sum(v * v for v in y) / max(1, len(y))
    if ms <= 0:
        return -120.0
    # a mono signal is heard in both channels: +3 dB over one channel's mean square
    return -0.691 + 10 * math.log10(2 * ms) + gain_db


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "release", "data")
    music = {}
    for name in ("stage1.ogg", "stage4.ogg", "boss1.ogg", "title.ogg"):
        x, rate = read_ogg(os.path.join(data, name))
        music[name] = loudness(x, rate)
        print(f"music  {name:18s} {music[name]:7.1f} LUFS")
    stage = music["stage1.ogg"]
    print(f"\neffect (catalogue volume)      LUFS   over stage1.ogg")
    rows = []
    for f, vol in catalogue():
        x, rate = read_wav(os.path.join(data, f))
        l = loudness(x, rate, (vol - 10000) / 100.0)
        rows.append((l - stage, f, vol, l))
        print(f"{f:20s} {vol:6d}  {l:7.1f}   {l - stage:+6.1f} dB")
    rows.sort()
    print(f"\nquietest over the music: {rows[0][1]} {rows[0][0]:+.1f} dB; median "
          f"{rows[len(rows) // 2][0]:+.1f} dB; loudest {rows[-1][1]} {rows[-1][0]:+.1f} dB")


if __name__ == "__main__":
    main()
