#!/usr/bin/env python3
"""mind-nudge-server as a process, under load and under faults.

Each case starts the real server (and, for PostgreSQL, uses the test cluster
of postgres_cluster.sh, a database of its own for each case), plays with
build/server_load, and checks the log afterwards through /games.csv and
--check-games. Each prints its counts, which docs/server.md quotes:

  - four servers over one PostgreSQL: every answered game in the one log;
  - killed (-9) under load, started again: every answered game is in the log,
    none twice, the games whose answer was lost answered when sent again;
  - PostgreSQL restarted under load: 503s while it is away, the same server
    answering again after it, no game half-written;
  - a full disk (SQLite on a small tmpfs, in a mount namespace of its own):
    503s, nothing lost, games again once there is room;
  - 10,000 malformed or oversized requests: each answered 4xx, the server
    alive, its memory flat;
  - SIGTERM: the server ends with 0.

  server_process_test.py BUILD_DIR POSTGRES_STATE_DIR [CASE...]
"""

import http.client
import json
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest
import uuid

BUILD = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else "build"
POSTGRES_STATE = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else ""
HERE = os.path.dirname(os.path.abspath(__file__))
SERVER = os.path.join(BUILD, "mind-nudge-server")
LOAD = os.path.join(BUILD, "server_load")
NO_LIMITS = ["--games-per-second=0", "--address-games-per-second=0",
             "--address-requests-per-second=0", "--address-connections=100000"]


class Server:
    """One mind-nudge-server process; its address once it listens."""

    def __init__(self, database, port=0, wrapper=(), extra=()):
        self.command = list(wrapper) + [SERVER, f"--listen=127.0.0.1:{port}",
                                        "--database=" + database] + NO_LIMITS + list(extra)
        self.process = subprocess.Popen(self.command, stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT, text=True)
        line = self.process.stdout.readline()
        found = re.search(r"serving http://(\S+?)/", line)
        if not found:
            self.process.kill()
            raise AssertionError(f"the server did not start: {line}{self.process.stdout.read()}")
        self.address = found.group(1)
        self.port = int(self.address.rsplit(":", 1)[1])

    def get(self, path):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=30)
        connection.request("GET", path)
        response = connection.getresponse()
        body = response.read()
        connection.close()
        return response.status, body

    def memory_kb(self):
        with open(f"/proc/{self.process.pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        return 0

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
        code = self.process.wait(timeout=30)
        self.process.stdout.close()
        return code

    def kill(self):
        self.process.send_signal(signal.SIGKILL)
        self.process.wait(timeout=30)
        self.process.stdout.close()


def start_load(servers, players, seconds, folder, name, resend=None):
    command = [LOAD, "--servers=" + ",".join(s.address for s in servers), f"--players={players}",
               f"--seconds={seconds}", "--threads=2",
               "--answers=" + os.path.join(folder, "answers"),
               "--unanswered=" + os.path.join(folder, name + ".unanswered")]
    if resend:
        command.append("--resend=" + resend)
    return subprocess.Popen(command, stdout=subprocess.PIPE, text=True)


def load_report(process):
    output, _ = process.communicate(timeout=120)
    return json.loads(output.strip().splitlines()[-1])


def answered_games(folder):
    """{(player, game): (number, hash)} of every game answered 200; each game
    answered more than once must have been answered alike."""
    games = {}
    with open(os.path.join(folder, "answers")) as answers:
        for line in answers:
            player, game, number, hash_ = line.split()
            earlier = games.setdefault((player, game), (int(number), hash_))
            assert earlier == (int(number), hash_), f"game {game} answered as two games"
    return games


def log_of(server):
    status, body = server.get("/games.csv")
    assert status == 200, status
    text = body.decode()
    rows = {}
    for line in text.splitlines()[1:]:
        fields = line.split(",")
        rows[int(fields[0])] = fields[-1]
    return text, rows


class ServerCase(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="mind-nudge-server-test.")
        self.servers = []

    def tearDown(self):
        for server in self.servers:
            if server.process.poll() is None:
                server.kill()
        shutil.rmtree(self.folder, ignore_errors=True)

    def start(self, database, **options):
        server = Server(database, **options)
        self.servers.append(server)
        return server

    def sqlite(self):
        return "sqlite:" + os.path.join(self.folder, "games.sqlite")

    def postgresql(self):
        url_file = os.path.join(POSTGRES_STATE, "url")
        if not POSTGRES_STATE or not os.path.exists(url_file):
            self.skipTest("no test cluster")
        with open(url_file) as text:
            url = text.read().strip()
        name = "process_" + uuid.uuid4().hex[:12]
        subprocess.run(["psql", url, "-q", "-c", f"CREATE DATABASE {name}"], check=True)
        self.addCleanup(subprocess.run, ["psql", url, "-q", "-c",
                                         f"DROP DATABASE IF EXISTS {name} WITH (FORCE)"],
                        check=False)
        return url.rsplit("/", 1)[0] + "/" + name

    def check_log(self, server, answered):
        """Every answered game is in the log under its number and hash, the log
        checks, and it holds no game twice; returns the log's rows."""
        text, rows = log_of(server)
        path = os.path.join(self.folder, "games.csv")
        with open(path, "w") as copy:
            copy.write(text)
        checked = subprocess.run([SERVER, f"--check-games={path}"], capture_output=True, text=True)
        self.assertEqual(checked.returncode, 0, checked.stdout[-2000:])
        for (player, game), (number, hash_) in answered.items():
            self.assertEqual(rows.get(number), hash_, f"answered game {number} is not in the log")
        numbers = [number for number, _ in answered.values()]
        self.assertEqual(len(numbers), len(set(numbers)), "two games answered with one number")
        return rows

    def resend_all(self, servers, name):
        """Sends every game whose answer did not come once more, until each has one."""
        unanswered = os.path.join(self.folder, name + ".unanswered")
        for attempt in range(5):
            if not os.path.exists(unanswered) or os.path.getsize(unanswered) == 0:
                return
            pending = unanswered + f".{attempt}"
            os.rename(unanswered, pending)
            with open(pending) as lines:
                count = sum(1 for _ in lines)
            report = load_report(start_load(servers, min(16, count), 60, self.folder, name,
                                             resend=pending))
            self.assertGreaterEqual(report["resent"], count)
        self.fail("games still unanswered after five tries")


class Scale(ServerCase):
    def test_four_servers_over_one_postgresql_keep_one_log(self):
        database = self.postgresql()
        servers = [self.start(database, extra=["--threads=3"]) for _ in range(4)]
        report = load_report(start_load(servers, 64, 4, self.folder, "scale"))
        answered = answered_games(self.folder)
        self.assertEqual(report["unanswered"], 0)
        rows = self.check_log(servers[2], answered)
        self.assertEqual(len(rows), len(answered))
        status, body = servers[1].get("/results.json")
        self.assertEqual(json.loads(body)["games"], len(answered))
        print(f"four servers over one PostgreSQL: {len(answered)} games answered in 4 s "
              f"({report['games_per_second']:.0f} a second), all {len(rows)} in one log, "
              f"its chain whole")


class Faults(ServerCase):
    def kill_under_load(self, database):
        server = self.start(database)
        load = start_load([server], 64, 6, self.folder, "kill")
        time.sleep(2)
        server.kill()
        time.sleep(0.5)
        again = self.start(database, port=server.port)
        report = load_report(load)
        _, rows_before = log_of(again)
        answered_before = len(answered_games(self.folder))
        self.resend_all([again], "kill")
        answered = answered_games(self.folder)
        rows = self.check_log(again, answered)
        self.assertEqual(len(rows), len(answered), "a game is in the log twice, or unanswered")
        lost_answers = len(rows_before) - answered_before
        print(f"killed (-9) under load on {database.split(':')[0]}: {answered_before} games "
              f"answered, {report['unanswered']} sent without an answer, of which "
              f"{lost_answers} had been committed; sent again, all {len(answered)} answered, "
              f"{len(rows)} rows in the log, none twice")

    def test_killed_under_load_on_sqlite(self):
        self.kill_under_load(self.sqlite())

    def test_killed_under_load_on_postgresql(self):
        self.kill_under_load(self.postgresql())

    def test_postgresql_restarted_under_load(self):
        database = self.postgresql()
        server = self.start(database)
        load = start_load([server], 32, 8, self.folder, "restart")
        time.sleep(2)
        head_before = json.loads(server.get("/results.json")[1])["games"]
        subprocess.run([os.path.join(HERE, "postgres_cluster.sh"), "restart", POSTGRES_STATE],
                       check=True)
        head_after_restart = json.loads(server.get("/results.json")[1])["games"]
        report = load_report(load)
        self.assertIsNone(server.process.poll(), "the server ended")
        self.assertGreater(report["statuses"].get("503", 0) + report["broken_connections"], 0)
        final = json.loads(server.get("/results.json")[1])["games"]
        self.assertGreater(final, head_after_restart, "no game after PostgreSQL came back")
        self.resend_all([server], "restart")
        answered = answered_games(self.folder)
        rows = self.check_log(server, answered)
        self.assertEqual(len(rows), len(answered))
        print(f"PostgreSQL restarted under load: {report['statuses'].get('503', 0)} answers 503 "
              f"while it was away, {report['answered']} games answered ({head_before} before the "
              f"restart, {final - head_after_restart} after it, by the same server); the log "
              f"whole, {len(rows)} rows, each answered once")

    def test_full_disk(self):
        if os.geteuid() != 0 or shutil.which("unshare") is None:
            self.skipTest("a tmpfs of its own needs root")
        disk = os.path.join(self.folder, "disk")
        os.mkdir(disk)
        # The server runs in a mount namespace of its own, its database on an
        # 8 MB tmpfs that a filler file nearly fills, to be removed later.
        script = (f"mount -t tmpfs -o size=8m tmpfs {disk} && "
                  f"head -c 7500000 /dev/zero > {disk}/filler && exec \"$@\"")
        server = self.start(f"sqlite:{disk}/games.sqlite",
                            wrapper=["unshare", "-m", "--propagation", "private", "sh", "-c",
                                     script, "sh"])
        load = start_load([server], 16, 6, self.folder, "full")
        report = load_report(load)
        self.assertGreater(report["statuses"].get("503", 0), 0, "the disk never filled")
        self.assertIsNone(server.process.poll(), "the server ended")
        answered = answered_games(self.folder)
        rows = self.check_log(server, answered)
        self.assertEqual(len(rows), len(answered))
        subprocess.run(["nsenter", "-t", str(server.process.pid), "-m", "rm", f"{disk}/filler"],
                       check=True)
        self.resend_all([server], "full")
        after = load_report(start_load([server], 4, 1, self.folder, "full"))
        self.assertGreater(after["answered"], 0)
        answered = answered_games(self.folder)
        rows = self.check_log(server, answered)
        self.assertEqual(len(rows), len(answered))
        print(f"a full disk: {report['answered']} games answered, "
              f"{report['statuses'].get('503', 0)} answers 503 once the disk was full, every "
              f"answered game in the log; with room again the same server answered "
              f"{after['answered']} more and the games refused, sent again; {len(rows)} rows")


def malformed_requests():
    """Ten kinds of request that break HTTP's rules, a bound or the protocol."""
    player = "0123456789abcdef0123456789abcdef"
    game = json.dumps({"player": player, "game": "0" * 32, "choice": "up"})
    post = lambda body, kind="application/json", extra="": (
        f"POST /api/games HTTP/1.1\r\nHost: x\r\nContent-Type: {kind}\r\n{extra}"
        f"Content-Length: {len(body)}\r\n\r\n{body}").encode()
    return [
        b"GARBAGE\r\n\r\n",
        b"GET / HTTP/9.9\r\nHost: x\r\n\r\n",
        b"GET / HTTP/1.1\r\nHost: x\r\nBad Header\r\n\r\n",
        b"GET / HTTP/1.1\r\nHost: x\r\nX-Long: " + b"a" * 9000 + b"\r\n\r\n",
        post("x" * 17000),
        post("{\"player\": 1"),
        post(game, kind="text/plain"),
        post(game.replace("up", "sideways")),
        b"POST /api/games HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\nZZ\r\n",
        b"DELETE /results HTTP/1.1\r\nHost: x\r\n\r\n",
    ]


def status_of(port, request):
    """The status the server answers `request` with; None when none came."""
    answer = b""
    with socket.create_connection(("127.0.0.1", port), timeout=10) as connection:
        try:
            connection.sendall(request)
            connection.shutdown(socket.SHUT_WR)
            while b"\r\n" not in answer:
                piece = connection.recv(4096)
                if not piece:
                    break
                answer += piece
        except ConnectionError:
            pass
    found = re.match(rb"HTTP/1\.[01] (\d{3})", answer)
    return int(found.group(1)) if found else None


class Bounds(ServerCase):
    def test_ten_thousand_malformed_requests_each_answered_4xx(self):
        server = self.start(self.sqlite())
        kinds = malformed_requests()
        statuses = {}
        memory = []
        for round_ in range(2):
            for i in range(5000):
                status = status_of(server.port, kinds[i % len(kinds)])
                statuses[status] = statuses.get(status, 0) + 1
            memory.append(server.memory_kb())
        self.assertIsNone(server.process.poll())
        self.assertTrue(all(status is not None and 400 <= status < 500 for status in statuses),
                        statuses)
        self.assertEqual(sum(statuses.values()), 10000)
        self.assertEqual(server.get("/api/experiment")[0], 200)
        self.assertLess(memory[1] - memory[0], 2048, f"memory grew: {memory} kB")
        self.assertEqual(server.stop(), 0)
        counts = ", ".join(f"{count} x {status}" for status, count in sorted(statuses.items()))
        print(f"10,000 malformed or oversized requests: {counts}; the server alive; memory "
              f"{memory[0]:,} kB after 5,000, {memory[1]:,} kB after 10,000")

    def test_sigterm_ends_the_server_with_zero(self):
        server = self.start(self.sqlite())
        self.assertEqual(server.get("/results")[0], 200)
        self.assertEqual(server.stop(), 0)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)
