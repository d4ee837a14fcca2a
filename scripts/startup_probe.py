#!/usr/bin/env python3
"""Start-up to the title, timed in a real X window (used by scripts/startup_time.sh).

Starts the game, then watches the X server as fast as it answers: the moment the game's window
exists, the moment the title's first picture shows (the title's backdrop, whose colours at a few
points it is given, where no logo piece or menu ever covers it) and the moment the menu is live
(the logo's light blue letters and the white E of its first item: the logo builds for 70 frames
first, by the rules, reading no input, and the menu is drawn only then). From the window on it
taps Z (held 20 ms and let go 20 ms, so a frame sees each) until the title's first picture shows:
that skips the opening, and on the title it does nothing while the logo builds.

    startup_probe.py --backdrop X,Y,R,G,B [--backdrop ...] [--timeout S] -- GAME [ARGS]

Prints one line: "window A s, title picture B s, menu live C s", seconds from the game's start.
Talks to libX11 and libXtst through ctypes (xlib_calls.py): no module to install.
"""
import argparse
import ctypes
import subprocess
import sys
import time

from xlib_calls import X11, grab, key, keycode

# A window that goes away between the listing and the read is not an error worth dying for.
ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)


def game_window(display, name):
    root, parent = ctypes.c_ulong(), ctypes.c_ulong()
    children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
    if not X11.XQueryTree(display, X11.XDefaultRootWindow(display), ctypes.byref(root), ctypes.byref(parent),
                          ctypes.byref(children), ctypes.byref(count)):
        return None
    found = None
    for i in range(count.value):
        title = ctypes.c_char_p()
        if X11.XFetchName(display, children[i], ctypes.byref(title)) and title.value:
            if title.value.decode(errors="replace") == name:
                found = children[i]
            X11.XFree(title)
        if found:
            break
    if children:
        X11.XFree(children)
    return found


def pixel(display, window, x, y):
    """(r, g, b) of one pixel of a 24-bit window, or None while it cannot be read."""
    bgr = grab(display, window, x, y, 1, 1)
    return None if bgr is None else (bgr[2], bgr[1], bgr[0])


def near(got, want, tolerance=3):
    return got is not None and all(abs(a - b) <= tolerance for a, b in zip(got, want))


def menu_live(display, window):
    # as scripts/xvfb_game.sh's on_title: the logo's letters, and the stem of the E in NEW GAME
    logo, item = pixel(display, window, 260, 80), pixel(display, window, 281, 290)
    return (logo is not None and item is not None and logo[0] <= 130 and logo[1] >= 160 and logo[2] >= 230
            and min(item) >= 240)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--backdrop", action="append", required=True,
                        help="X,Y,R,G,B: a point of the title's backdrop and its colour")
    parser.add_argument("--timeout", type=float, default=30)
    parser.add_argument("game", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    game = args.game[1:] if args.game[:1] == ["--"] else args.game
    backdrop = [tuple(int(v) for v in b.split(",")) for b in args.backdrop]
    display = X11.XOpenDisplay(None)
    if not display:
        sys.exit("startup_probe: no X display")
    X11.XSetErrorHandler(ctypes.cast(ERROR_HANDLER, ctypes.c_void_p))
    z = keycode(display, "z")

    start = time.perf_counter()
    proc = subprocess.Popen(game, stdout=open("game.out", "w"), stderr=open("game.err", "w"))
    since = lambda: time.perf_counter() - start
    window = None
    try:
        while window is None:
            if since() > args.timeout or proc.poll() is not None:
                sys.exit("startup_probe: no window")
            window = game_window(display, "ZENTRIGON")
            if window is None:
                time.sleep(0.002)
        opened = since()
        # Tap Z until the backdrop shows: held 20 ms, then let go 20 ms, each longer than a frame so
        # that a frame sees each (the opening skips on a fresh press only).
        title = None
        tap_start, down = None, False
        while title is None:
            if since() > args.timeout or proc.poll() is not None:
                sys.exit("startup_probe: the title never showed")
            now = since()
            if tap_start is None or now - tap_start >= 0.04:
                tap_start, down = now, True
                key(display, z, True)
            elif down and now - tap_start >= 0.02:
                down = False
                key(display, z, False)
            if all(near(pixel(display, window, x, y), (r, g, b)) for x, y, r, g, b in backdrop):
                title = since()
        if down:
            key(display, z, False)
        live = None
        while live is None:
            if since() > args.timeout or proc.poll() is not None:
                sys.exit("startup_probe: the menu never woke")
            if menu_live(display, window):
                live = since()
        print(f"window {opened:.3f} s, title picture {title:.3f} s, menu live {live:.3f} s")
    finally:
        proc.terminate()
        try:
            proc.wait(timeout=2)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
