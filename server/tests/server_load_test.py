#!/usr/bin/env python3
"""pinfall-server under load from one client: none can stall the others. A server on a free port
of 127.0.0.1 with a private data directory, as in server_integration_test.py (whose helpers are
used): bursts of sign-ins and of watchers, sign-ins under every case of a name, floods of refused
frames, the records kept as runs end, the server out of descriptors and a game that reads its keys
late.

Usage: server_load_test.py PINFALL_SERVER PINFALL
"""
import asyncio
import concurrent.futures
import http.client
import json
import os
import pathlib
import resource
import socket
import sys
import tempfile
import time

import websockets

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import server_integration_test as base  # noqa: E402 - the helpers, with the same arguments

Checks, Screen, Server, connect, open_terminal, settle = (base.Checks, base.Screen, base.Server,
                                                          base.connect, base.open_terminal, base.settle)
PASSWORD = "a long password"


def sign(server, kind, name, password, address="127.0.0.1"):
    """One sign-in or sign-up from a loopback address of its own: the status."""
    connection = http.client.HTTPConnection("127.0.0.1", server.port, timeout=60,
                                            source_address=(address, 0))
    connection.request("POST", f"/api/{kind}", json.dumps({"name": name, "password": password}),
                       {"Content-Type": "application/json"})
    response = connection.getresponse()
    response.read()
    connection.close()
    return response.status


def cpu_seconds(pid):
    fields = pathlib.Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def log_lines(server, text):
    return [line for line in pathlib.Path(server.data, "server.log").read_text().splitlines()
            if text in line]


async def a_burst_of_sign_ins_is_refused_past_the_queue(server):
    """Sixty wrong passwords at once, from addresses and names within their limits: those past the
    queue of hashes are answered 503 at once, the others 401, and none waits for all of them."""
    loop = asyncio.get_running_loop()
    pool = concurrent.futures.ThreadPoolExecutor(60)
    attempts = [loop.run_in_executor(pool, sign, server, "signin", f"burst{i}", "a wrong password",
                                     f"127.0.1.{i // 3 + 1}") for i in range(60)]
    statuses = await asyncio.gather(*attempts)
    pool.shutdown()
    assert set(statuses) <= {401, 503}, statuses
    assert statuses.count(503) > 0, statuses


async def a_name_in_any_case_shares_its_limit(server):
    """Five attempts per name (the sign-up among them), counted on the name as the accounts find
    it."""
    assert sign(server, "signup", "Ann", PASSWORD, "127.0.2.1") == 200
    variants = ["ann", "ANN", "aNn", "AnN", "anN", "ANn", "Ann"]
    statuses = [sign(server, "signin", name, "a wrong password", f"127.0.2.{i + 2}")
                for i, name in enumerate(variants)]
    assert statuses[:4] == [401] * 4, statuses
    assert set(statuses[4:]) == {429}, statuses


async def a_burst_of_watchers_stops_at_the_most(server):
    """--max-watchers 3: of twelve upgrades arriving at once, three are let in."""
    upgrade = base.upgrade_request(server.host, "/ws/watch/ann")
    sockets = [socket.create_connection(("127.0.0.1", server.port), timeout=5) for _ in range(12)]
    try:
        await asyncio.sleep(0.3)  # every connection accepted and waiting for its request
        for raw in sockets:
            raw.sendall(upgrade)
        answers = [raw.recv(4096).split(b"\r\n", 1)[0] for raw in sockets]
        let_in = sum(b" 101 " in answer for answer in answers)
        assert let_in == 3, answers
        assert all(b" 101 " in answer or b" 503 " in answer for answer in answers), answers
    finally:
        for raw in sockets:
            raw.close()


async def refused_frames_are_summarised(server):
    """Two hundred over-long frames on as many sockets: a few log lines, not one each."""
    for _ in range(200):
        for _ in range(50):  # the last socket's watcher may still be counted for a moment
            try:
                ws = await connect(server, "/ws/watch/ann")
                break
            except websockets.exceptions.InvalidStatusCode:
                await asyncio.sleep(0.02)
        await ws.send(b"1" * 5000)
        try:
            await asyncio.wait_for(ws.recv(), 5)
        except websockets.exceptions.ConnectionClosed:
            pass
    lines = log_lines(server, "over-long frame")
    assert 1 <= len(lines) <= 5, lines


async def finished_runs_are_in_the_records(server):
    """The records come from the index of finished runs: a run that ends is listed, a summary
    planted in a folder while the server runs is not read by the requests."""
    planted = pathlib.Path(server.data, "players", "zed", "runs")
    planted.mkdir(parents=True)
    (planted / "20260101T000000Z-1.journal.summary").write_text("tournaments=99\n")
    status = sign(server, "signup", "dan", PASSWORD, "127.0.3.1")
    assert status == 200
    _, cookie, _ = server.sign("signin", "dan", PASSWORD)
    ws = await open_terminal(server, "/ws/play", cookie)
    screen = Screen()
    await settle(ws, screen, until="2:")
    await ws.send(b"2")  # Exit on the title menu ends the run
    try:
        await settle(ws, screen, limit=5)
    except websockets.exceptions.ConnectionClosed:
        pass
    for _ in range(50):
        records = json.loads(server.get("/api/records")[1])
        if records:
            break
        await asyncio.sleep(0.1)
    assert [record["name"] for record in records] == ["dan"], records


async def out_of_descriptors(data):
    """A server whose descriptors run out: it refuses the next connection at once, does not spin,
    and serves again once descriptors are free."""
    server = Server(data)
    checks = Checks()
    clients = []
    try:
        async def refuses_politely_without_spinning():
            pid = server.process.pid
            used = len(os.listdir(f"/proc/{pid}/fd"))
            resource.prlimit(pid, resource.RLIMIT_NOFILE, (used + 8, used + 8))
            for _ in range(20):
                clients.append(socket.create_connection(("127.0.0.1", server.port)))
            await asyncio.sleep(0.5)
            before = cpu_seconds(pid)
            await asyncio.sleep(1.0)
            spent = cpu_seconds(pid) - before
            assert spent < 0.2, f"{spent:.2f} s of CPU in a second out of descriptors"
            connection = http.client.HTTPConnection("127.0.0.1", server.port, timeout=5)
            connection.request("GET", "/healthz")
            response = connection.getresponse()
            assert response.status == 503, response.status
            assert json.loads(response.read())["error"], "said why"
            connection.close()

        async def serves_again_once_descriptors_are_free():
            for client in clients:
                client.close()
            clients.clear()
            for _ in range(50):
                await asyncio.sleep(0.1)
                try:
                    if server.get("/healthz") == (200, b"ok\n"):
                        return
                except OSError:
                    pass
            raise AssertionError("the server did not serve again")

        await checks.run("out of descriptors: refused at once, no spinning", refuses_politely_without_spinning)
        await checks.run("out of descriptors: serving again", serves_again_once_descriptors_are_free)
    finally:
        for client in clients:
            client.close()
        checks.stop(server)
        if checks.failed:
            print(pathlib.Path(data, "server.log").read_text()[-4000:])
    return checks


# A stand-in for a game that reads its keys late: in raw mode it says it is ready, waits two
# seconds, then counts every byte that comes until none has come for two seconds, says how many
# and stays until it is hung up.
SLOW_GAME = """#!/usr/bin/python3 -I
import os, select, termios, time, tty
tty.setraw(0, termios.TCSANOW)
print("ready", flush=True)
time.sleep(2)
total = 0
while select.select([0], [], [], 2)[0]:
    total += len(os.read(0, 65536))
print(f"read {total} bytes", flush=True)
time.sleep(60)
"""


async def keys_wait_for_a_slow_game(data):
    """A client sends 100,000 key bytes at once to a game that reads them late: the server reads
    the socket only as fast as the game takes the keys, and the game gets every one."""
    slow = pathlib.Path(data, "slow-game")
    slow.write_text(SLOW_GAME)
    slow.chmod(0o755)
    server = Server(data, str(slow))
    checks = Checks()
    try:
        async def every_key_reaches_the_game():
            _, cookie, _ = server.sign("signup", "fay", PASSWORD)
            ws = await open_terminal(server, "/ws/play", cookie)
            screen = Screen()
            await settle(ws, screen, until="ready")
            for _ in range(100):
                await ws.send(b"x" * 1000)
            await settle(ws, screen, until="read ", limit=60)
            assert "read 100000 bytes" in screen.text(), screen.text()
            await ws.close()

        await checks.run("keys wait for a slow game, none dropped", every_key_reaches_the_game)
    finally:
        checks.stop(server)
    return checks


async def main():
    checks = Checks()
    with tempfile.TemporaryDirectory(prefix="pinfall-server-load-", ignore_cleanup_errors=True) as data:
        server = Server(data, options=["--max-watchers", "3"])
        try:
            for name, check in [
                ("a burst of sign-ins is refused past the queue", a_burst_of_sign_ins_is_refused_past_the_queue),
                ("a name in any case shares its limit", a_name_in_any_case_shares_its_limit),
                ("a burst of watchers stops at the most", a_burst_of_watchers_stops_at_the_most),
                ("refused frames are summarised in the log", refused_frames_are_summarised),
                ("finished runs are in the records", finished_runs_are_in_the_records),
            ]:
                await checks.run(name, check, server)
        finally:
            checks.stop(server)
            if checks.failed:
                print(pathlib.Path(data, "server.log").read_text()[-6000:])
    # Each on a server of its own.
    for prefix, run in [("pinfall-server-fds-", out_of_descriptors),
                        ("pinfall-server-slow-", keys_wait_for_a_slow_game)]:
        with tempfile.TemporaryDirectory(prefix=prefix, ignore_cleanup_errors=True) as data:
            own = await run(data)
        checks.passed, checks.failed = checks.passed + own.passed, checks.failed + own.failed
    print(f"{checks.passed} passed, {checks.failed} failed")
    return 1 if checks.failed else 0


if __name__ == "__main__":
    sys.exit(asyncio.run(main()))
