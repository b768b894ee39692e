#!/usr/bin/env python3
"""Time and peak memory of build/mind-nudge --stats (and --chart) on long records.

Writes records of N lines (kept in a folder of their own, made once) of two
shapes: practice, paced games of the clock's generator with their replay data;
and sessions, declared sessions of 10 games drawn from seeds, every one played
to its end. Each record is read by `mind-nudge --stats --record=FILE`, and with
`--chart` too; the figures are the wall time and the peak resident memory
(the child's maximum resident set, which the kernel keeps as VmHWM), the best
of the runs.

Usage: bench/measure_stats.py [path/to/mind-nudge] [lines ...]
   (default: build/mind-nudge 1000000 10000000)
The records go to $MIND_NUDGE_RECORDS or /tmp/mind-nudge-records.
"""

import os
import random
import resource
import subprocess
import sys
import time

PROGRAM = sys.argv[1] if len(sys.argv) > 1 else "build/mind-nudge"
SIZES = [int(size) for size in sys.argv[2:]] or [1_000_000, 10_000_000]
FOLDER = os.environ.get("MIND_NUDGE_RECORDS", "/tmp/mind-nudge-records")
RUNS = 3
HEADER = ("version,local_time,kind,chosen,end,verdict,steps,walk_seconds,pace,source,session,"
          "session_length,session_game,start_tick,start_phase,seed_low,rereads,seed,generator\n")


def practice_line(generator):
    chosen = generator.choice(("up", "down"))
    end = generator.choice((200, -200))
    won = (chosen == "up") == (end == 200)
    steps = 200 + 2 * generator.randrange(40000)
    return (f"3,2027-01-02 10:00:00,game,{chosen},{end},{'win' if won else 'lose'},{steps},"
            f"{steps / 9000:.3f},9000,clock,,,,{generator.randrange(1573043)},"
            f"{generator.randrange(9000 * 65536)},{generator.randrange(256)},,,\n")


def session_lines(generator, number):
    session = f"20270102T100000-{number}-{generator.getrandbits(32):08x}"
    lines = [f"3,2027-01-02 10:00:00,session,,,,,,9000,seed,{session},10,,,,,,,chacha20-24\n"]
    for place in range(1, 11):
        chosen = generator.choice(("up", "down"))
        end = generator.choice((200, -200))
        won = (chosen == "up") == (end == 200)
        steps = 200 + 2 * generator.randrange(40000)
        lines.append(f"3,2027-01-02 10:00:05,game,{chosen},{end},{'win' if won else 'lose'},"
                     f"{steps},{steps / 9000:.3f},9000,seed,{session},10,{place},,,"
                     f"{generator.randrange(256)},,{generator.getrandbits(256):064x},"
                     "chacha20-24\n")
    return lines


def record(shape, lines):
    path = os.path.join(FOLDER, f"{shape}-{lines}.csv")
    if os.path.exists(path):
        return path
    os.makedirs(FOLDER, exist_ok=True)
    generator = random.Random(lines)
    with open(path + ".part", "w") as out:
        out.write(HEADER)
        written, batch, number = 1, [], 0
        while written < lines:
            if shape == "practice":
                batch.append(practice_line(generator))
            else:
                batch.extend(session_lines(generator, number))
                number += 1
            if len(batch) >= 100_000:
                out.writelines(batch[: lines - written])
                written += min(len(batch), lines - written)
                batch = []
        out.writelines(batch[: lines - written])
    os.rename(path + ".part", path)
    return path


def measure(arguments):
    """The best wall time and peak memory (MB) of RUNS runs."""
    best_time, best_memory = None, None
    for _ in range(RUNS):
        start = time.monotonic()
        pid = os.fork()
        if pid == 0:
            os.dup2(os.open(os.devnull, os.O_WRONLY), 1)
            os.execv(PROGRAM, [PROGRAM] + arguments)
        _, status, usage = os.wait4(pid, 0)
        seconds = time.monotonic() - start
        if os.waitstatus_to_exitcode(status) != 0:
            sys.exit(f"{PROGRAM} {' '.join(arguments)} failed")
        megabytes = usage.ru_maxrss / 1024
        best_time = seconds if best_time is None else min(best_time, seconds)
        best_memory = megabytes if best_memory is None else min(best_memory, megabytes)
    return best_time, best_memory


def main():
    print(f"{'record':<22} {'lines':>11} {'--stats':>16} {'--stats --chart':>18}")
    for lines in SIZES:
        for shape in ("practice", "sessions"):
            path = record(shape, lines)
            stats = measure(["--stats", f"--record={path}"])
            chart = measure(["--stats", f"--record={path}", f"--chart={path}.png"])
            print(f"{shape:<22} {lines:>11,} {stats[0]:>7.2f} s {stats[1]:>5.1f} MB "
                  f"{chart[0]:>7.2f} s {chart[1]:>5.1f} MB", flush=True)


if __name__ == "__main__":
    main()
