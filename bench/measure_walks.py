#!/usr/bin/env python3
"""Paced walks of build/mind-nudge in a real window under Xvfb: what they cost.

Each game runs on an Xvfb of its own, on a pseudo-terminal, its window moved
to the screen's corner and sized to --window (1280 x 960 by default, k = 2).
It plays whole games, answering "down", and measures each walk from the
field's first picture to the replay question: the whole process's CPU time
and wake-ups (every thread's, from /proc/PID/task/*/schedstat) over the wall
time, the main thread's (the presentation) and the program thread's (the
steps) apart; schedstat counts every time a thread was put on a processor,
preemptions by a busy machine's other work too, so the wake-ups without them
(the threads' voluntary context switches, /proc/PID/task/*/status) come
beside it; and, once the walk is over, the step rate it achieved (the
program's own record of its paced run, read through gdb). At the end: the
peak memory (VmHWM).

With --twin a second game runs at the same time, beside the first, in a
window of the same size with --whole-factors: its picture is the largest
whole factor that fits (1280 x 960 in a 1366 x 1000 or a 1920 x 1080 window),
the whole-factor twin of the first one's filled picture, measured under the
same load. The ratio of the two is printed.

Usage: bench/measure_walks.py [--walks=N] [--window=WIDTHxHEIGHT] [--twin]
                              [path/to/mind-nudge] [GAME OPTION...]
Needs Xvfb, xdotool, gdb and libX11.
"""

import os
import pty
import statistics
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import measure_process as probe  # noqa: E402  (the shared X, /proc and gdb helpers)

WHITE = (255, 255, 255)


def picture_rect(window, fit_whole):
    """Where the 640 x 480 screens are in a window of `window` pixels: (left,
    top, width, height), by the window's rules (platform/picture_layout.cpp)."""
    width, height = window
    k = min(width // 640, height // 480)
    if fit_whole and k >= 1:
        shown = (640 * k, 480 * k)
    else:
        shown_width = max(0, min(width, height * 4 // 3))
        shown = (shown_width, shown_width * 3 // 4)
    return ((width - shown[0]) // 2, (height - shown[1]) // 2, *shown)


class Game:
    """One game in a window of its own, and the figures of its walks."""

    def __init__(self, program, options, window, label, home):
        self.window = window
        self.label = label
        self.whole = "--whole-factors" in options
        self.xvfb = probe.start_xvfb(f"{window[0]}x{window[1]}")
        self.display_name = probe.DISPLAY
        self.display = probe.x11.XOpenDisplay(self.display_name.encode())
        if not self.display:
            self.xvfb.terminate()
            sys.exit(f"cannot connect to the private X server {self.display_name}")
        self.root = probe.x11.XDefaultRootWindow(self.display)
        self.terminal, terminal_side = pty.openpty()
        try:
            # Its settings of its own: none kept from another run or game.
            self.process = subprocess.Popen(
                [program, "--no-record", *options], stdin=terminal_side, stdout=terminal_side,
                env=probe.game_environment(self.display_name, home))
        except OSError:
            self.xvfb.terminate()
            self.xvfb.wait()
            raise
        finally:
            os.close(terminal_side)
        # (wall, cpu, runs, main cpu, program cpu, steps a second, main runs,
        # program runs, sleeps)
        self.walks = []
        self.failure = None

    def command(self, *arguments):
        subprocess.run(arguments, env={**os.environ, "DISPLAY": self.display_name}, check=True,
                       stdout=subprocess.DEVNULL)

    def key(self, *names):
        self.command("xdotool", "key", *names)

    def place_window(self):
        """The window at the screen's corner, `window` pixels large."""
        found = subprocess.run(["xdotool", "search", "--sync", "--name", "^Mind-Nudge"],
                               env={**os.environ, "DISPLAY": self.display_name},
                               capture_output=True, text=True, check=True)
        window = found.stdout.split()[0]
        self.command("xdotool", "windowmove", window, "0", "0")
        self.command("xdotool", "windowsize", window, str(self.window[0]), str(self.window[1]))
        left, top, width, _ = picture_rect(self.window, self.whole)
        self.left, self.top, self.scale = left, top, width / 640

    def at(self, x, y):
        """The window's pixel at the middle of the 640 x 480 screen's (x, y)."""
        return probe.pixel(self.display, self.root, self.left + int((x + 0.5) * self.scale),
                           self.top + int((y + 0.5) * self.scale))

    def cell_has(self, row, column, colour):
        return any(self.at(8 * (column - 1) + dx, 16 * (row - 1) + dy) == colour
                   for dx in range(8) for dy in range(0, 16, 2))

    def field_shown(self):  # the upper mark's middle, row 39
        return self.at(470, 39) == WHITE

    def thread_cpu(self, before, after, tid):
        return (after.get(tid, (0, 0))[0] - before.get(tid, (0, 0))[0]) / 1e9

    def thread_runs(self, before, after, tid):
        return after.get(tid, (0, 0))[1] - before.get(tid, (0, 0))[1]

    def play(self, walks):
        try:
            # The window is placed while the title shows (three seconds).
            time.sleep(0.5)
            self.place_window()
            for _ in range(walks):
                # The instructions' "A" on row 1, then the choice.
                if not probe.wait_for(lambda: self.cell_has(1, 2, WHITE), 10):
                    raise RuntimeError("the instructions never came")
                self.key("d", "Return")
                if not probe.wait_for(self.field_shown, 10):
                    raise RuntimeError("the field never came")
                start, before = time.monotonic(), probe.thread_stats(self.process.pid)
                slept = probe.sleeps(self.process.pid)
                # The replay question's "W" on row 15, looked for 20 times a
                # second: the looks load the X server, not the game.
                if not probe.wait_for(lambda: self.cell_has(15, 1, WHITE), 600, 0.05):
                    raise RuntimeError("the walk never ended")
                wall, after = time.monotonic() - start, probe.thread_stats(self.process.pid)
                woken = probe.sleeps(self.process.pid)
                sleeps = sum(count - slept.get(tid, 0) for tid, count in woken.items())
                cpu = sum(self.thread_cpu(before, after, tid) for tid in after)
                runs = sum(after[tid][1] - before.get(tid, (0, 0))[1] for tid in after)
                # The main thread's id is the process's; the program thread
                # is the one that ran most besides it.
                main = str(self.process.pid)
                program = max((tid for tid in after if tid != main),
                              key=lambda tid: self.thread_cpu(before, after, tid), default=main)
                record = probe.pace_record(self.process.pid)
                rate = (record[0] - 1) / record[1] if record and record[1] > 0 else None
                self.walks.append((wall, cpu, runs, self.thread_cpu(before, after, main),
                                   self.thread_cpu(before, after, program), rate,
                                   self.thread_runs(before, after, main),
                                   self.thread_runs(before, after, program), sleeps))
                self.key("p", "Return")
            self.peak = probe.peak_memory_mb(self.process.pid)
        except (RuntimeError, subprocess.CalledProcessError) as failure:
            self.failure = str(failure)

    def close(self):
        self.process.terminate()
        self.process.wait(5)
        os.close(self.terminal)
        self.xvfb.terminate()
        self.xvfb.wait()

    def summary(self):
        wall = sum(walk[0] for walk in self.walks)
        share = lambda column: sum(walk[column] for walk in self.walks) / wall * 100  # noqa: E731
        rate = lambda column: sum(walk[column] for walk in self.walks) / wall  # noqa: E731
        return wall, share(1), rate(2), share(3), share(4), rate(6), rate(7), rate(8)

    def describe(self):
        left, top, width, height = picture_rect(self.window, self.whole)
        whole = width % 640 == 0 and height % 480 == 0
        return (f"{self.label}: a {self.window[0]} x {self.window[1]} window, the picture "
                f"{width} x {height} ({'nearest' if whole else 'sharp bilinear'})")


def main(arguments):
    walks, window, twin = 5, (1280, 960), False
    while arguments and arguments[0].startswith("--") and arguments[0] != "--":
        option = arguments.pop(0)
        if option.startswith("--walks="):
            walks = int(option[8:])
        elif option.startswith("--window="):
            window = tuple(int(side) for side in option[9:].split("x"))
        elif option == "--twin":
            twin = True
        else:
            arguments.insert(0, option)
            break
    program = arguments.pop(0) if arguments and not arguments[0].startswith("-") else \
        "build/mind-nudge"
    games = []
    try:
        games.append(Game(program, arguments, window, "the game", "game/"))
        if twin:
            games.append(Game(program, [*arguments, "--whole-factors"], window,
                              "its whole-factor twin, at the same time", "twin/"))
        players = [threading.Thread(target=game.play, args=(walks,)) for game in games]
        for player in players:
            player.start()
        for player in players:
            player.join()
    finally:
        for game in games:
            game.close()
    for game in games:
        print(game.describe())
        if game.failure:
            sys.exit(f"  {game.failure}")
        for number, walk in enumerate(game.walks, 1):
            wall, cpu, runs, main_cpu, steps_cpu, rate, main_runs, steps_runs, sleeps = walk
            steps = f"; {rate:.0f} steps a second" if rate else "; no pacing record"
            print(f"  walk {number}: {wall:.2f} s, {cpu / wall * 100:.2f} % of a core "
                  f"(presentation {main_cpu / wall * 100:.2f} %, steps {steps_cpu / wall * 100:.2f} %), "
                  f"{runs / wall:.1f} wake-ups a second (presentation {main_runs / wall:.1f}, "
                  f"steps {steps_runs / wall:.1f}; {sleeps / wall:.1f} without preemptions){steps}")
        wall, cpu, runs, main_cpu, steps_cpu, main_runs, steps_runs, sleeps = game.summary()
        shares = [walk[1] / walk[0] * 100 for walk in game.walks]
        print(f"  over {len(game.walks)} walks ({wall:.1f} s): {cpu:.2f} % of a core "
              f"(median walk {statistics.median(shares):.2f} %; presentation {main_cpu:.2f} %, "
              f"steps {steps_cpu:.2f} %), {runs:.1f} wake-ups a second (presentation "
              f"{main_runs:.1f}, steps {steps_runs:.1f}; {sleeps:.1f} without preemptions), "
              f"peak memory {game.peak:.1f} MB")
    if twin:
        ratio = games[0].summary()[1] / games[1].summary()[1]
        print(f"CPU of the game over its whole-factor twin: {ratio:.2f}x")


if __name__ == "__main__":
    main(sys.argv[1:])
