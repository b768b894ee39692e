#!/usr/bin/env python3
"""Signal-to-exit times of build/mind-nudge in a real window under Xvfb.

For each phase of a game (the title, the ">" prompt, the prompt half a second
after a bell, the walk with the pause before it, the replay question, the
key wait after a break) the game is
started afresh on a pseudo-terminal, brought to that phase with xdotool, and
sent SIGTERM, SIGHUP or SIGINT (SIGINT with standard output on a pipe, where a
break ends without the key wait). The figure is the time from kill() until the
process has ended, as its pidfd reports it: median and worst of the runs.

Usage: bench/measure_signals.py [path/to/mind-nudge] [runs per case]
Needs Xvfb and xdotool (Debian packages xvfb, xdotool).
"""

import os
import pty
import select
import signal
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import measure_process as process  # noqa: E402  (the shared Xvfb and key helpers)

PROGRAM = sys.argv[1] if len(sys.argv) > 1 else "build/mind-nudge"
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 5


def window_shown():
    found = subprocess.run(["xdotool", "search", "--name", "^Mind-Nudge$"],
                           env={**os.environ, "DISPLAY": process.DISPLAY},
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    return found.returncode == 0


# Each phase: the keys and pauses that bring a fresh game there.
def at_title():
    time.sleep(0.3)


def at_prompt():
    time.sleep(0.2)
    process.key("shift")
    time.sleep(0.5)


def after_bell():
    at_prompt()
    process.key("Up")  # only beeps; the audio stops two seconds later
    time.sleep(0.5)


def in_walk():
    at_prompt()
    process.key("d", "Return")
    time.sleep(0.9)  # the second's pause after the answer, then the walk


def at_replay():
    at_prompt()
    process.key("d", "Return")
    time.sleep(1.5)


def at_key_wait():
    at_prompt()
    process.key("ctrl+Pause")
    time.sleep(0.5)


PHASES = [("title", at_title), ("prompt", at_prompt), ("prompt just after a bell", after_bell),
          ("walk", in_walk),
          ("replay question", at_replay), ("key wait", at_key_wait)]


def one_run(reach, number):
    terminal, terminal_side = pty.openpty()
    output = subprocess.PIPE if number == signal.SIGINT else terminal_side
    game = subprocess.Popen([PROGRAM], stdin=terminal_side, stdout=output,
                            env=process.game_environment())
    os.close(terminal_side)
    try:
        if not process.wait_for(window_shown, 10):
            return None
        reach()
        ended = select.poll()
        pidfd = os.pidfd_open(game.pid)
        ended.register(pidfd, select.POLLIN)
        sent = time.monotonic()
        os.kill(game.pid, number)
        ended.poll(10000)
        elapsed = (time.monotonic() - sent) * 1000
        os.close(pidfd)
        game.wait(5)
        return elapsed
    finally:
        if game.poll() is None:
            game.kill()
            game.wait()
        os.close(terminal)


def main():
    xvfb = process.start_xvfb()
    try:
        for name, reach in PHASES:
            for number in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
                if number == signal.SIGINT and name == "key wait":
                    continue  # a break at the key wait is the other stop's business
                times = [t for t in (one_run(reach, number) for _ in range(RUNS)) if t is not None]
                if not times:
                    print(f"{name}, {number.name}: no window")
                    continue
                print(f"{name}, {number.name}: signal to exit {statistics.median(times):.1f} ms "
                      f"median, {max(times):.1f} ms worst over {len(times)} runs")
    finally:
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    main()
