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
Talks to libX11 and libXtst through ctypes: no module to install.
"""
import argparse
import ctypes
import random
import sys
import time

X11 = ctypes.CDLL("libX11.so.6")
XTST = ctypes.CDLL("libXtst.so.6")
ALL_PLANES = (1 << 64) - 1
Z_PIXMAP = 2


class XImage(ctypes.Structure):
    # Only the leading fields are read; the structure is always Xlib's own.
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int)]


X11.XOpenDisplay.restype = ctypes.c_void_p
X11.XOpenDisplay.argtypes = [ctypes.c_char_p]
X11.XGetImage.restype = ctypes.POINTER(XImage)
X11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                          ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
X11.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
X11.XStringToKeysym.restype = ctypes.c_ulong
X11.XStringToKeysym.argtypes = [ctypes.c_char_p]
X11.XKeysymToKeycode.restype = ctypes.c_ubyte
X11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
X11.XFlush.argtypes = [ctypes.c_void_p]
X11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
XTST.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]


def grab(display, window, x, y, w, h):
    image = X11.XGetImage(display, window, x, y, w, h, ALL_PLANES, Z_PIXMAP)
    if not image:
        sys.exit("key_latency: the window could not be read")
    pixels = ctypes.string_at(image.contents.data, image.contents.bytes_per_line * h)
    X11.XDestroyImage(image)
    return pixels


def key(display, code, down):
    XTST.XTestFakeKeyEvent(display, code, 1 if down else 0, 0)
    X11.XFlush(display)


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
    codes = [X11.XKeysymToKeycode(display, X11.XStringToKeysym(k.encode())) for k in args.keys.split(",")]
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
