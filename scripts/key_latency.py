#!/usr/bin/env python3
"""Key press to picture, timed in a real X window (used by scripts/input_latency.sh).

Presses a key with XTest, then grabs one rectangle of the window as fast as the X server answers
until its pixels change: the time from the press to the first changed grab is the latency of
that press. The rectangle must hold nothing that moves on its own (a menu's cursor column on a
still screen). Presses alternate between two keys (down, then up: the cursor goes and comes
back), each held 100 ms and started at a random moment of the frame, so the figures average over
where in the frame a press lands.

    key_latency.py WINDOW X Y W H [--presses N] [--keys Down,Up] [--timeout S]

Prints every press in ms on stderr, then one line on stdout:
    presses N mean M ms p50 A ms p99 B ms max C ms missed K
Talks to libX11 and libXtst through ctypes (xlib_calls.py): no module to install.
"""
import argparse
import random
import sys
import time

from xlib_calls import X11, grab as grab_or_none, key, keycode


def grab(display, window, x, y, w, h):
    pixels = grab_or_none(display, window, x, y, w, h)
    if pixels is None:
        sys.exit("key_latency: the window could not be read")
    return pixels


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(len(ordered) * fraction))]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("window", type=lambda s: int(s, 0))
    parser.add_argument("rect", type=int, nargs=4)
    parser.add_argument("--presses", type=int, default=50)
    parser.add_argument("--keys", default="Down,Up")
    parser.add_argument("--timeout", type=float, default=0.5)
    args = parser.parse_args()
    display = X11.XOpenDisplay(None)
    if not display:
        sys.exit("key_latency: no X display")
    codes = [keycode(display, k) for k in args.keys.split(",")]
    x, y, w, h = args.rect
    latencies, missed = [], 0
    for n in range(args.presses):
        code = codes[n % len(codes)]
        time.sleep(0.25 + random.random() / 60)   # a still picture, and a random phase in the frame
        before = grab(display, args.window, x, y, w, h)
        pressed = time.perf_counter()
        key(display, code, True)
        changed = None
        while time.perf_counter() - pressed < args.timeout:
            if grab(display, args.window, x, y, w, h) != before:
                changed = time.perf_counter()
                break
        held = time.perf_counter() - pressed
        if held < 0.1:
            time.sleep(0.1 - held)
        key(display, code, False)
        if changed is None:
            missed += 1
            print(f"press {n + 1}: no change within {args.timeout:.1f} s", file=sys.stderr)
            continue
        latencies.append((changed - pressed) * 1000)
        print(f"press {n + 1}: {latencies[-1]:.2f} ms", file=sys.stderr)
    X11.XSync(display, 0)
    if not latencies:
        sys.exit("key_latency: no press changed the picture")
    mean = sum(latencies) / len(latencies)
    print(f"presses {len(latencies)} mean {mean:.2f} ms p50 {percentile(latencies, 0.5):.2f} ms "
          f"p99 {percentile(latencies, 0.99):.2f} ms max {max(latencies):.2f} ms missed {missed}")
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
