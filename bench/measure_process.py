#!/usr/bin/env python3
"""Whole-process measurements of build/mind-nudge in a real window under Xvfb.

Reports: the time from start until the title is on screen, the CPU the
process uses while it waits (title pause, prompt, hold), the time from a key
press until the typed character is on screen, and the process's peak memory.

Usage: bench/measure_process.py [path/to/mind-nudge]
Needs Xvfb and xdotool (Debian packages xvfb, xdotool) and libX11.
"""

import ctypes
import ctypes.util
import os
import subprocess
import sys
import time

PROGRAM = sys.argv[1] if len(sys.argv) > 1 else "build/mind-nudge"
DISPLAY = ":93"
MAGENTA = (170, 0, 170)
WHITE = (255, 255, 255)

x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XGetImage.restype = ctypes.c_void_p
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                          ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x11.XGetPixel.restype = ctypes.c_ulong
x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
x11.XDestroyImage = None  # a macro in Xlib; images are freed through XFree below
x11.XFree.argtypes = [ctypes.c_void_p]


def pixel(display, root, x, y):
    image = x11.XGetImage(display, root, x, y, 1, 1, 0xFFFFFFFF, 2)  # ZPixmap
    if not image:
        return None
    value = x11.XGetPixel(image, 0, 0)
    # The image's data and the structure: free both (XDestroyImage's work).
    data = ctypes.cast(image + 16, ctypes.POINTER(ctypes.c_void_p)).contents.value
    x11.XFree(data)
    x11.XFree(image)
    return ((value >> 16) & 255, (value >> 8) & 255, value & 255)


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def peak_memory_mb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return 0.0


def wait_for(condition, limit):
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.001)
    return False


def idle_share(pid, seconds):
    before = cpu_seconds(pid)
    time.sleep(seconds)
    return (cpu_seconds(pid) - before) / seconds * 100


def key(*names):
    subprocess.run(["xdotool", "key", *names], env={**os.environ, "DISPLAY": DISPLAY},
                   check=True)


def main():
    xvfb = subprocess.Popen(["Xvfb", DISPLAY, "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        display = None
        wait_for(lambda: bool(x11.XOpenDisplay(DISPLAY.encode())), 5)
        display = x11.XOpenDisplay(DISPLAY.encode())
        root = x11.XDefaultRootWindow(display)
        # On a 1024 x 768 screen the picture is 640 x 480 at (192, 144). The
        # "M" of the title (row 10, column 4) has ink at its cell's left edge.
        title_probe = [(192 + 48 + dx * 2, 144 + 9 * 19 + dy * 2) for dx in range(8)
                       for dy in range(9)]

        started = time.monotonic()
        game = subprocess.Popen([PROGRAM], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                env={**os.environ, "DISPLAY": DISPLAY})
        shown = wait_for(lambda: any(pixel(display, root, x, y) == MAGENTA
                                     for x, y in title_probe), 5)
        title_ms = (time.monotonic() - started) * 1000
        print(f"title on screen after {title_ms:.0f} ms" if shown else "title never shown")

        time.sleep(0.5)
        print(f"CPU while the title pause waits: {idle_share(game.pid, 2.0):.2f} % of a core")
        time.sleep(1.0)  # the title ends; the prompt waits for a key
        print(f"CPU while the prompt waits: {idle_share(game.pid, 5.0):.2f} % of a core")

        # ">" is at row 3, column 1: the typed character lands in column 2.
        cell = [(192 + 8 + dx, 144 + 32 + dy) for dx in range(8) for dy in range(16)]
        pressed = time.monotonic()
        key("w")
        echoed = wait_for(lambda: any(pixel(display, root, x, y) == WHITE for x, y in cell
                                      if pixel(display, root, x, y) is not None), 2)
        if echoed:
            print(f"typed key on screen after {(time.monotonic() - pressed) * 1000:.1f} ms "
                  "(key sent through xdotool included)")
        key("Pause")
        time.sleep(0.5)
        print(f"CPU while held: {idle_share(game.pid, 5.0):.2f} % of a core")
        key("q")  # ends the hold and is swallowed
        print(f"peak memory: {peak_memory_mb(game.pid):.1f} MB")
        game.terminate()
        game.wait(5)
        print(f"exit code after SIGTERM: {game.returncode}")
    finally:
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    main()
