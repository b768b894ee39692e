#!/usr/bin/env python3
"""The server's load measurements, as the README quotes them.

Starts mind-nudge-server (SQLite, or PostgreSQL in a cluster of its own made
by tests/server/postgres_cluster.sh; one process or several over one
database), then plays with build/server_load at each number of players, as
fast as the answers come, and once more with 1,000 players each at a
player's rate. For each run it prints the games a second, the latency of the
answered games (p50, p99), and the CPU the server's processes (and
PostgreSQL's) spent per game, against the walk's own cost
(build/seeded_walk_bench). The rate limits are lifted: all the players play
from 127.0.0.1.

  bench/server_measure.py [--database=sqlite|postgresql] [--processes=N]
                          [--players=1,64,1000] [--seconds=10] [--paced-rate=2]
  bench/server_measure.py --http-choice   the same load on cpp-httplib and Boost.Beast
"""

import argparse
import json
import os
import re
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TICKS = os.sysconf("SC_CLK_TCK")
NO_LIMITS = ["--games-per-second=0", "--address-games-per-second=0",
             "--address-requests-per-second=0", "--address-connections=100000"]


def cpu_seconds(pids):
    """The CPU time (user and system, every thread) of the processes."""
    total = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])
        except FileNotFoundError:
            pass
    return total / TICKS


def postgres_pids(cluster):
    """The cluster's postmaster and its children."""
    with open(os.path.join(cluster, "data", "postmaster.pid")) as pid_file:
        postmaster = int(pid_file.readline())
    pids = [postmaster]
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as stat:
                    if int(stat.read().rsplit(")", 1)[1].split()[1]) == postmaster:
                        pids.append(int(entry))
            except (FileNotFoundError, ProcessLookupError):
                pass
    return pids


def start_server(command):
    """Starts a server that prints its address; returns (process, 'host:port')."""
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    line = process.stdout.readline()
    found = re.search(r"(?:serving http://|serving )(\d+\.\d+\.\d+\.\d+:\d+)", line)
    if not found:
        process.kill()
        raise SystemExit(f"the server did not start: {line.strip()}")
    return process, found.group(1)


def run_load(build, addresses, players, seconds, rate=0):
    command = [os.path.join(build, "server_load"), "--servers=" + ",".join(addresses),
               f"--players={players}", f"--seconds={seconds}", "--threads=4"]
    if rate:
        command.append(f"--rate={rate}")
    output = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    return json.loads(output.strip().splitlines()[-1])


def walk_microseconds(build):
    output = subprocess.run([os.path.join(build, "seeded_walk_bench"), "--benchmark_format=json",
                             "--benchmark_min_time=1"], check=True, capture_output=True,
                            text=True).stdout
    bench = json.loads(output)["benchmarks"][0]
    return bench["cpu_time"], bench["steps_a_walk"]


def measure(args):
    build = args.build
    state = tempfile.mkdtemp(prefix="mind-nudge-measure.")
    cluster_state = os.path.join(state, "postgres")
    servers = []
    try:
        if args.database == "postgresql":
            subprocess.run([os.path.join(ROOT, "tests/server/postgres_cluster.sh"), "start",
                            cluster_state], check=True, stdout=subprocess.DEVNULL)
            with open(os.path.join(cluster_state, "url")) as url_file:
                database = url_file.read().strip()
            with open(os.path.join(cluster_state, "cluster")) as cluster_file:
                cluster = cluster_file.read().strip()
        else:
            database = "sqlite:" + os.path.join(state, "games.sqlite")
            cluster = None
        threads = max(2, min(16, (os.cpu_count() or 4) // args.processes))
        for _ in range(args.processes):
            servers.append(start_server([os.path.join(build, "mind-nudge-server"),
                                         "--listen=127.0.0.1:0", "--database=" + database,
                                         f"--threads={threads}"] + NO_LIMITS))
        addresses = [address for _, address in servers]
        pids = [process.pid for process, _ in servers]
        walk_us, steps = walk_microseconds(build)
        print(f"{args.database}, {args.processes} server process(es) of {threads} threads; "
              f"the walk alone: {walk_us:.0f} us of CPU a game ({steps:,.0f} steps); "
              f"load average {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores")
        print("| players | each plays | games a second | p50 | p99 | server CPU a game "
              "| PostgreSQL's CPU a game |")
        print("|---|---|---|---|---|---|---|")
        runs = [(players, 0) for players in args.players]
        if args.paced_rate:
            runs.append((1000, args.paced_rate))
        for players, rate in runs:
            database_pids = postgres_pids(cluster) if cluster else []
            before, before_db = cpu_seconds(pids), cpu_seconds(database_pids)
            report = run_load(build, addresses, players, args.seconds, rate)
            database_pids = postgres_pids(cluster) if cluster else []
            spent = cpu_seconds(pids) - before
            spent_db = cpu_seconds(database_pids) - before_db
            games = max(1, report["answered"])
            pace = f"{rate:g} games a second" if rate else "as fast as answered"
            db_cpu = f"{spent_db / games * 1e6:.0f} us" if cluster else "-"
            refused = {k: v for k, v in report.get("statuses", {}).items() if k != "200"}
            print(f"| {players:,} | {pace} | {report['games_per_second']:,.0f} | "
                  f"{report['p50_ms']:.1f} ms | {report['p99_ms']:.1f} ms | "
                  f"{spent / games * 1e6:.0f} us ({spent / games * 1e6 / walk_us:.1f} x the walk) | "
                  f"{db_cpu} |" + (f" refused: {refused}" if refused else ""))
            sys.stdout.flush()
    finally:
        for process, _ in servers:
            process.terminate()
            process.wait(timeout=30)
        if args.database == "postgresql":
            subprocess.run([os.path.join(ROOT, "tests/server/postgres_cluster.sh"), "stop",
                            cluster_state], check=False)
        subprocess.run(["rm", "-rf", state], check=False)


def http_choice(args):
    """The same load on the server's routes served by cpp-httplib and by Boost.Beast."""
    build = args.build
    state = tempfile.mkdtemp(prefix="mind-nudge-http.")
    print("| library | players | games a second | p50 | p99 | longest |")
    print("|---|---|---|---|---|---|")
    try:
        candidates = [
            ("cpp-httplib (its default pool)", None),
            ("cpp-httplib (a pool of 1,024 threads)", "1024"),
            ("Boost.Beast (the server)", "beast"),
        ]
        for index, (name, variant) in enumerate(candidates):
            database = os.path.join(state, f"games{index}.sqlite")
            if variant == "beast":
                command = [os.path.join(build, "mind-nudge-server"), "--listen=127.0.0.1:0",
                           "--database=sqlite:" + database, "--threads=8"] + NO_LIMITS
                process, address = start_server(command)
            else:
                port = free_port()
                command = [os.path.join(build, "httplib_server"), str(port), database]
                if variant:
                    command.append(variant)
                process, address = start_server(command)
            try:
                for players in args.players:
                    report = run_load(build, [address], players, args.seconds)
                    print(f"| {name} | {players:,} | {report['games_per_second']:,.0f} | "
                          f"{report['p50_ms']:.1f} ms | {report['p99_ms']:.1f} ms | "
                          f"{report['max_ms']:.0f} ms |")
                    sys.stdout.flush()
            finally:
                process.terminate()
                process.wait(timeout=60)
    finally:
        subprocess.run(["rm", "-rf", state], check=False)


def free_port():
    import socket
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--database", choices=["sqlite", "postgresql"], default="sqlite")
    parser.add_argument("--processes", type=int, default=1)
    parser.add_argument("--players", default="1,64,1000",
                        type=lambda text: [int(n) for n in text.split(",")])
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--paced-rate", type=float, default=2)
    parser.add_argument("--http-choice", action="store_true")
    args = parser.parse_args()
    if args.http_choice:
        http_choice(args)
    else:
        measure(args)


if __name__ == "__main__":
    main()
