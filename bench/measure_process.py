#!/usr/bin/env python3
"""Whole-process measurements of build/mind-nudge in a real window under Xvfb.

Reports: the time from start until the title is on screen; the CPU the whole
process uses while it waits, as CPU seconds over wall seconds, and its
wake-ups (every thread's times on a processor) a second: the whole
three-second title pause, twenty seconds at the ">" prompt (with each
thread's share), five seconds of the hold and five seconds of the key wait
after Ctrl+Break; the time from a key
press until the typed character is on screen; and the process's peak memory.
The game runs on a pseudo-terminal, as when started from a terminal, so that
the key wait after the break is part of the run.

With --walk it measures paced walks instead (bench/measure_walks.py, which
takes the options after it): by default in a 1280 x 960 window (k = 2), the
CPU and wake-ups of the whole process from the field's first picture to the
replay question, over several whole walks, and the step rate each walk
achieved.

Usage: bench/measure_process.py [path/to/mind-nudge]
       bench/measure_process.py --walk [--walks=N] [--window=WxH] [--twin]
                                [path/to/mind-nudge] [GAME OPTION...]
Needs Xvfb and xdotool (Debian packages xvfb, xdotool) and libX11; --walk
also needs gdb.
"""

import atexit
import ctypes
import ctypes.util
import glob
import os
import pty
import shutil
import subprocess
import sys
import tempfile
import time

WALK = "--walk" in sys.argv[1:2]
ARGUMENTS = [] if WALK else sys.argv[1:]
PROGRAM = ARGUMENTS[0] if ARGUMENTS and not ARGUMENTS[0].startswith("-") else "build/mind-nudge"

# The game's record and window settings in a directory of the measurement's
# own: no measurement reads or keeps those of the user running it.
HOMES = tempfile.mkdtemp(prefix="mind_nudge_measure_")
atexit.register(shutil.rmtree, HOMES, True)


def game_environment(display=None, home=""):
    """The game's environment on `display` (the private Xvfb's by default),
    its record and settings under HOMES (in `home` below it)."""
    return {**os.environ, "DISPLAY": display or DISPLAY,
            "XDG_STATE_HOME": f"{HOMES}/{home}state", "XDG_CONFIG_HOME": f"{HOMES}/{home}config"}


DISPLAY = None  # the private Xvfb's, once it has chosen a free number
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


def thread_stats(pid):
    """Each thread's (CPU nanoseconds, times run on a processor) by thread id,
    from its schedstat: every wake-up, and every preemption, is one more run."""
    stats = {}
    for schedstat in glob.glob(f"/proc/{pid}/task/*/schedstat"):
        try:
            with open(schedstat) as stat:
                fields = stat.read().split()
        except (FileNotFoundError, ProcessLookupError):
            continue  # a thread that just ended
        stats[schedstat.split("/")[4]] = (int(fields[0]), int(fields[2]))
    return stats


def sleeps(pid):
    """Each thread's voluntary context switches by thread id: the times it went
    to sleep and was woken, preemptions left out."""
    counts = {}
    for status in glob.glob(f"/proc/{pid}/task/*/status"):
        try:
            with open(status) as lines:
                for line in lines:
                    if line.startswith("voluntary_ctxt_switches:"):
                        counts[status.split("/")[4]] = int(line.split()[1])
        except (FileNotFoundError, ProcessLookupError):
            continue
    return counts


def cpu_seconds(pid):
    """CPU time of all the process's threads, in seconds, to the nanosecond."""
    return sum(cpu for cpu, _ in thread_stats(pid).values()) / 1e9


def thread_name(pid, tid):
    try:
        with open(f"/proc/{pid}/task/{tid}/comm") as comm:
            return comm.read().strip()
    except (FileNotFoundError, ProcessLookupError):
        return "(ended)"


class Idle:
    """The process's CPU and wake-ups over a stretch of waiting."""

    def __init__(self, pid):
        self.pid = pid
        self.started = time.monotonic()
        self.before = thread_stats(pid)

    def report(self, what, per_thread=False):
        wall = time.monotonic() - self.started
        after = thread_stats(self.pid)
        changes = {tid: (cpu - self.before.get(tid, (0, 0))[0],
                         runs - self.before.get(tid, (0, 0))[1])
                   for tid, (cpu, runs) in after.items()}
        cpu = sum(change[0] for change in changes.values()) / 1e9
        runs = sum(change[1] for change in changes.values())
        report_idle(what, cpu, wall, runs)
        if per_thread:
            for tid, (thread_cpu, thread_runs) in sorted(changes.items(), key=lambda c: int(c[0])):
                print(f"  thread {thread_name(self.pid, tid)} ({tid}): {thread_cpu / 1e6:.2f} ms, "
                      f"{thread_runs / wall:.2f} wake-ups a second")


def peak_memory_mb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return 0.0


def wait_for(condition, limit, interval=0.001):
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(interval)
    return False


def report_idle(what, cpu, wall, runs=None):
    wakes = f", {runs / wall:.2f} wake-ups a second" if runs is not None else ""
    print(f"CPU {what}: {cpu * 1000:.1f} ms over {wall:.2f} s = {cpu / wall * 100:.3f} % "
          f"of a core{wakes}")


def key(*names):
    subprocess.run(["xdotool", "key", *names], env={**os.environ, "DISPLAY": DISPLAY},
                   check=True)


def start_xvfb(screen="1024x768"):
    """A private Xvfb with a screen of `screen` (WIDTHxHEIGHT) on a free display
    number; sets DISPLAY once it accepts connections. Returns its process."""
    global DISPLAY
    number_read, number_write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(number_write), "-screen", "0",
                             screen + "x24", "-nolisten", "tcp"], pass_fds=[number_write],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(number_write)
    with os.fdopen(number_read) as numbers:
        DISPLAY = ":" + numbers.readline().strip()
    return xvfb


def pace_record(pid):
    """The program's record of its last run of paced steps: (steps, seconds from the first
    step to the last), read through gdb."""
    result = subprocess.run(["gdb", "-p", str(pid), "-batch", "-nx",
                             "-ex", "print clock_random::the_pace_run"],
                            capture_output=True, text=True, check=False)
    fields = {}
    for part in result.stdout.replace("{", ",").replace("}", ",").split(","):
        if "=" in part:
            name, value = part.split("=", 1)
            fields[name.strip()] = value.strip()
    try:
        steps = int(fields["steps"])
        return steps, (int(fields["last_step"]) - int(fields["start"])) / 1e9
    except (KeyError, ValueError):
        return None


def main():
    global DISPLAY
    number_read, number_write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(number_write), "-screen", "0", "1024x768x24",
                             "-nolisten", "tcp"], pass_fds=[number_write],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(number_write)
    try:
        with os.fdopen(number_read) as numbers:
            DISPLAY = ":" + numbers.readline().strip()
        # Xvfb names its display once it accepts connections.
        display = x11.XOpenDisplay(DISPLAY.encode())
        if not display:
            sys.exit(f"cannot connect to the private X server {DISPLAY}")
        root = x11.XDefaultRootWindow(display)
        # On a 1024 x 768 screen the picture is 640 x 480 at (192, 144). The
        # "M" of the title (row 10, column 4) has ink at its cell's left edge.
        title_probe = [(192 + 48 + dx * 2, 144 + 9 * 19 + dy * 2) for dx in range(8)
                       for dy in range(9)]

        # Row 1 of the instructions: "A" in column 2, white.
        instructions_probe = [(192 + 8 + dx, 144 + dy) for dx in range(8) for dy in range(16)]
        terminal, terminal_side = pty.openpty()

        started = time.monotonic()
        # No measurement adds games to the record of the user running it.
        game = subprocess.Popen([PROGRAM, "--no-record"], stdin=terminal_side,
                                stdout=terminal_side, env=game_environment())
        os.close(terminal_side)
        shown = wait_for(lambda: any(pixel(display, root, x, y) == MAGENTA
                                     for x, y in title_probe), 5)
        title_ms = (time.monotonic() - started) * 1000
        print(f"title on screen after {title_ms:.0f} ms" if shown else "title never shown")

        # The whole title pause: from the title on screen to the instructions.
        pause = Idle(game.pid)
        wait_for(lambda: any(pixel(display, root, x, y) == WHITE for x, y in instructions_probe),
                 6)
        pause.report("during the title pause")
        time.sleep(0.2)
        prompt = Idle(game.pid)
        time.sleep(20.0)
        prompt.report("while the prompt waits, 20 s", per_thread=True)

        # ">" is at row 3, column 1: the typed character lands in column 2.
        cell = [(192 + 8 + dx, 144 + 32 + dy) for dx in range(8) for dy in range(16)]
        pressed = time.monotonic()
        key("w")
        echoed = wait_for(lambda: any(pixel(display, root, x, y) == WHITE for x, y in cell), 2)
        if echoed:
            print(f"typed key on screen after {(time.monotonic() - pressed) * 1000:.1f} ms "
                  "(key sent through xdotool included)")
        key("Pause")
        time.sleep(0.5)
        hold = Idle(game.pid)
        time.sleep(5.0)
        hold.report("while held")
        key("q")  # ends the hold and is swallowed
        time.sleep(0.2)
        key("ctrl+Pause")  # Ctrl+Break: "*Break*", then the key wait
        time.sleep(1.0)
        os.set_blocking(terminal, False)
        try:
            written = os.read(terminal, 65536).decode("latin-1")
        except BlockingIOError:
            written = ""
        if "Hit any key to return to system" not in written:
            print("the key wait did not come: the figure below is not of it")
        key_wait = Idle(game.pid)
        time.sleep(5.0)
        key_wait.report("during the key wait")
        print(f"peak memory: {peak_memory_mb(game.pid):.1f} MB")
        key("x")
        try:
            game.wait(5)
        except subprocess.TimeoutExpired:
            game.terminate()
            game.wait(5)
        print(f"exit code after the key wait: {game.returncode}")
        os.close(terminal)
    finally:
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    if WALK:
        import measure_walks  # noqa: E402  (beside this file)
        measure_walks.main(sys.argv[2:])
    else:
        main()
