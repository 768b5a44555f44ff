#!/usr/bin/env python3
"""pinfall-server against real clients: a server on a free port of 127.0.0.1 with a private data
directory, HTTP from the standard library, WebSockets from python3-websockets, and the screens the
browser would show rebuilt with python3-pyte.

Usage: server_integration_test.py PINFALL_SERVER PINFALL
"""
import asyncio
import http.client
import json
import os
import pathlib
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

import pyte
import websockets

SERVER, GAME = sys.argv[1], sys.argv[2]
COLS, ROWS = 120, 30
UP, DOWN, RIGHT, LEFT = b"\x1bOA", b"\x1bOB", b"\x1bOC", b"\x1bOD"
# The keys a terminal in keypad mode sends for the arrows, and the codes the journal keeps.
KEY_CODES = {b"1": 49, UP: 259, DOWN: 258, RIGHT: 261, LEFT: 260}


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Server:
    """One pinfall-server process with its own data directory."""

    def __init__(self, data, game=GAME, options=(), wrapper=(), port=None):
        """`wrapper`: a command line that ends by running the server's own (its last words);
        `port`: the one to listen on (a server started again where a page knows it), else a free one."""
        self.data = data
        self.port = port or free_port()
        self.log = open(os.path.join(data, "server.log"), "ab")
        args = [SERVER, "--listen", f"127.0.0.1:{self.port}", "--data", data, "--game", game, *options]
        if os.geteuid() == 0 or wrapper:
            args.append("--allow-root")
        self.process = subprocess.Popen([*wrapper, *args], stderr=self.log)
        for _ in range(100):
            try:
                if self.get("/healthz")[1] == b"ok\n":
                    return
            except OSError:
                time.sleep(0.05)
        raise RuntimeError("the server did not answer")

    @property
    def host(self):
        return f"127.0.0.1:{self.port}"

    def request(self, method, path, body=None, headers=None):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        connection.request(method, path, body=body, headers=headers or {})
        response = connection.getresponse()
        data = response.read()
        connection.close()
        return response, data

    def get(self, path):
        response, data = self.request("GET", path)
        return response.status, data

    def sign(self, kind, name, password, cookie=None):
        headers = {"Content-Type": "application/json", **({"Cookie": cookie} if cookie else {})}
        response, data = self.request("POST", f"/api/{kind}",
                                      json.dumps({"name": name, "password": password}), headers)
        cookie = response.getheader("Set-Cookie") or ""
        return response.status, cookie.split(";")[0], cookie

    def game_pids(self):
        """The server's children: its games and viewers."""
        path = f"/proc/{self.process.pid}/task/{self.process.pid}/children"
        return [int(pid) for pid in pathlib.Path(path).read_text().split()]

    def stop(self):
        self.process.send_signal(signal.SIGTERM)
        return self.process.wait(timeout=20)

    def kill(self):
        """Ends the server at once when it still runs (after a failure)."""
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


class RepeatingScreen(pyte.Screen):
    """pyte's screen with REP (CSI n b: the last character again n times), which the game's
    terminal description has and the browser's terminal widget reads."""

    last = " "

    def draw(self, data):
        if data:
            self.last = data[-1]
        super().draw(data)

    def repeat(self, count=1, **_):
        super().draw(self.last * count)


class RepeatingStream(pyte.ByteStream):
    csi = dict(pyte.ByteStream.csi, b="repeat")


class Screen:
    """A terminal of the browser's size fed with what the server sends."""

    def __init__(self):
        self.screen = RepeatingScreen(COLS, ROWS)
        self.stream = RepeatingStream(self.screen)

    def text(self):
        return "\n".join(line.rstrip() for line in self.screen.display)

    def game_area(self):
        """The screen without the corner where the viewer shows its own status (the bottom
        three rows' first 20 columns, blank in the game)."""
        lines = list(self.screen.display)
        for row in range(ROWS - 3, ROWS):
            lines[row] = " " * 20 + lines[row][20:]
        return "\n".join(line.rstrip() for line in lines)


async def connect(server, path, cookie=None, origin=None):
    headers = {"Cookie": cookie} if cookie else {}
    return await websockets.connect(f"ws://{server.host}{path}", extra_headers=headers,
                                    origin=origin or f"http://{server.host}", max_size=2**20)


async def settle(ws, screen, until=None, quiet=0.4, limit=10.0):
    """Reads output into the screen until `until` shows (when given) and nothing came for a while."""
    end = time.monotonic() + limit
    controls = []
    while time.monotonic() < end:
        try:
            message = await asyncio.wait_for(ws.recv(), quiet)
        except asyncio.TimeoutError:
            if until is None or until in screen.text():
                return controls
            continue
        if isinstance(message, bytes):
            screen.stream.feed(message)
        else:
            controls.append(json.loads(message))
    raise AssertionError(f"the screen did not settle on {until!r}:\n{screen.text()}")


def journal_keys(data, name):
    path = pathlib.Path(data, "players", name, "current.journal")
    return [int(line.split()[1]) for line in path.read_text().splitlines() if line.startswith("k ")]


async def open_terminal(server, path, cookie=None):
    """A socket to play or watch on, told the browser's terminal size as the page tells it first."""
    ws = await connect(server, path, cookie)
    await ws.send(json.dumps({"resize": [COLS, ROWS]}))
    return ws


def upgrade_request(host, path):
    """A WebSocket handshake for `path` from a page of `host`, written out for a raw socket."""
    return (f"GET {path} HTTP/1.1\r\nHost: {host}\r\nOrigin: http://{host}\r\n"
            "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
            "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n").encode()


async def refused(server, path, cookie=None, origin=None):
    try:
        ws = await connect(server, path, cookie, origin)
    except websockets.exceptions.InvalidStatusCode as error:
        return error.status_code
    await ws.close()
    return None


async def messages_until_closed(ws, limit=5.0):
    """The control messages the server sends until it closes the socket, and its close frame (None
    when it sent none)."""
    controls = []
    try:
        while True:
            message = await asyncio.wait_for(ws.recv(), limit)
            if isinstance(message, str):
                controls.append(json.loads(message))
    except websockets.exceptions.ConnectionClosed as closed:
        return controls, closed.rcvd


class Checks:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    async def run(self, name, check, *args):
        try:
            await check(*args)
            self.passed += 1
            print(f"ok   {name}")
        except Exception as error:  # noqa: BLE001 - every failure is reported and counted
            self.failed += 1
            print(f"FAIL {name}: {type(error).__name__}: {error}")

    def stop(self, server, what="the server"):
        """Stops `server`, counting a failure when it does not stop cleanly."""
        if server.stop() != 0:
            self.failed += 1
            print(f"FAIL {what} did not stop cleanly")


async def accounts_and_refusals(server, state):
    status, cookie, header = server.sign("signup", "ann", "a long password")
    assert status == 200 and cookie.startswith("pinfall_session="), (status, header)
    assert "HttpOnly" in header and "SameSite=Strict" in header, header
    assert len(cookie.split("=")[1]) == 64
    assert server.sign("signup", "ANN", "another password")[0] == 409
    assert server.sign("signin", "ann", "a wrong password")[0] == 401
    assert server.sign("signin", "nobody", "a long password")[0] == 401
    for name in ["../etc", "a" * 21, "", "a b"]:
        assert server.sign("signup", name, "a long password")[0] == 400, name
    assert server.sign("signup", "bob", "short")[0] == 400
    status, cookie, _ = server.sign("signin", "Ann", "a long password")
    assert status == 200, status
    state["cookie"] = cookie
    assert await refused(server, "/ws/play") == 401, "no session"
    assert await refused(server, "/ws/play", "pinfall_session=" + "0" * 64) == 401
    assert await refused(server, "/ws/play", cookie, "http://evil.example") == 403
    assert await refused(server, "/ws/watch/ann", None, "http://evil.example") == 403
    assert await refused(server, "/ws/watch/..%2fetc") == 404
    response, _ = server.request("POST", "/api/signin", "x" * 100_000)
    assert response.status == 413, response.status


async def lobby_once(server, ready):
    """The live games once `ready(games)` holds: the lobby's figures follow the journals."""
    for _ in range(50):
        games = json.loads(server.get("/api/games")[1])
        if ready(games):
            break
        await asyncio.sleep(0.1)
    return games


async def play_twenty_keys(server, state):
    ws = await open_terminal(server, "/ws/play", state["cookie"])
    screen = Screen()
    await settle(ws, screen, until="1:")
    keys = [b"1"] + [UP, RIGHT, DOWN, LEFT] * 4 + [UP, RIGHT, UP]
    for key in keys:
        await ws.send(key)
        await asyncio.sleep(0.03)
    await settle(ws, screen)
    expected = [KEY_CODES[key] for key in keys]
    assert len(expected) == 20
    assert journal_keys(server.data, "ann") == expected, journal_keys(server.data, "ann")
    games = await lobby_once(server, lambda games: games and games[0]["opponent"])
    assert [(game["name"], game["opponent"]) for game in games] == [("ann", "classic")], games
    # Tournaments won beside the wins in the current tournament, as the game's corner has them.
    assert (games[0]["tournamentsWon"], games[0]["tournamentWins"]) == (0, 0), games
    state["ws"], state["screen"] = ws, screen


async def the_game_runs_within_its_limits(server, state):
    pids = server.game_pids()
    assert len(pids) == 1, pids
    limits = pathlib.Path(f"/proc/{pids[0]}/limits").read_text()
    for name, value in [("Max cpu time", "3600"), ("Max address space", str(1 << 30)),
                        ("Max open files", "64"), ("Max file size", str(512 << 20)),
                        ("Max core file size", "0")]:
        row = next(line for line in limits.splitlines() if line.startswith(name))
        assert row.split()[len(name.split()):][:2] == [value, value], row
    status = pathlib.Path(f"/proc/{pids[0]}/status").read_text()
    assert "NoNewPrivs:\t1" in status, status


async def watcher_sees_the_game_and_changes_nothing(server, state):
    watcher = await open_terminal(server, "/ws/watch/ann")
    seen = Screen()
    await settle(watcher, seen, until="@")
    assert seen.game_area() == state["screen"].game_area(), "\n" + seen.text() + "\n--\n" + state["screen"].text()
    assert "live" in seen.text().splitlines()[ROWS - 3]
    notices = await settle(state["ws"], state["screen"])
    assert {"watchers": 1} in notices, notices
    before = journal_keys(server.data, "ann")
    for key in [b"1", RIGHT, b"2", b" "]:
        await watcher.send(key)
    await settle(watcher, seen)
    assert journal_keys(server.data, "ann") == before
    # An over-long frame closes the watcher's socket and nothing else.
    await watcher.send(b"1" * 5000)
    try:
        await asyncio.wait_for(settle(watcher, seen, limit=5), 6)
    except websockets.exceptions.ConnectionClosed as closed:
        assert closed.code == 1009, closed.code
    else:
        raise AssertionError("the over-long frame was accepted")
    assert server.get("/healthz") == (200, b"ok\n")


async def malformed_input_leaves_the_server_serving(server, state):
    ws, screen = state["ws"], state["screen"]
    frames = ["", "{", "[]", '{"resize":[0,0]}', '{"resize":"x"}', "\x00" * 10, '{"a":' * 50]
    for i in range(9000):
        await ws.send(frames[i % len(frames)])
    requests = [b"GARBAGE\r\n\r\n", b"GET / HTTP/9.9\r\n\r\n", b"GET /" + b"a" * 9000 + b" HTTP/1.1\r\n\r\n",
                b"POST /api/signin HTTP/1.1\r\nContent-Length: -1\r\n\r\n",
                b"GET / HTTP/1.1\r\nX: " + b"b" * 10000 + b"\r\n\r\n", b"\xff\xfe\r\n\r\n"]
    for i in range(1000):
        with socket.create_connection(("127.0.0.1", server.port), timeout=5) as raw:
            raw.sendall(requests[i % len(requests)])
            raw.recv(4096)
    assert server.get("/healthz") == (200, b"ok\n")
    before = journal_keys(server.data, "ann")
    await ws.send(RIGHT)
    await settle(ws, screen)
    assert journal_keys(server.data, "ann") == before + [261], "the game goes on"


async def reconnect_offers_to_continue(server, state):
    await state["ws"].close()
    left = state["screen"].text()
    ws = await open_terminal(server, "/ws/play", state["cookie"])
    screen = Screen()
    await settle(ws, screen, until="AN UNFINISHED RUN WAS FOUND")
    await ws.send(b"1")
    await settle(ws, screen, until="@")
    assert screen.text() == left, "\n" + screen.text() + "\n--\n" + left
    state["ws"], state["screen"] = ws, screen


async def the_game_names_files_without_the_servers_folders(server, state):
    """A journal that cannot be continued is moved aside, and the game says where: within the
    player's own folder, never at the server's path."""
    status, cookie, _ = server.sign("signup", "eve", "a long password")
    assert status == 200, status
    folder = pathlib.Path(server.data, "players", "eve")
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "current.journal").write_text("not a journal\n")
    ws = await open_terminal(server, "/ws/play", cookie)
    screen = Screen()
    await settle(ws, screen, until="could not be continued")
    await ws.close()
    text = "".join(screen.text().split())
    assert "keptas./current.journal.broken-" in text and server.data not in text, screen.text()
    for _ in range(100):  # the game hangs up before the next check counts the server's children
        if not server.game_pids():
            break
        await asyncio.sleep(0.1)


async def second_tab_takes_the_game_over(server, state):
    second = await open_terminal(server, "/ws/play", state["cookie"])
    screen = Screen()
    await settle(second, screen, until="@")
    try:
        notices = await settle(state["ws"], state["screen"], limit=3)
        raise AssertionError(f"the first tab stayed open: {notices}")
    except websockets.exceptions.ConnectionClosed:
        pass
    assert screen.text() == state["screen"].text()
    before = journal_keys(server.data, "ann")
    await second.send(LEFT)
    await settle(second, screen)
    assert journal_keys(server.data, "ann") == before + [260]
    state["ws"], state["screen"] = second, screen


async def a_finished_run_is_in_the_records_and_can_be_watched(server, state):
    status, cookie, _ = server.sign("signup", "dan", "a long password")
    assert status == 200
    ws = await open_terminal(server, "/ws/play?opponent=strong", cookie)
    screen = Screen()
    await settle(ws, screen, until="2:")
    # The lobby and the records name the opponent the page chose.
    games = await lobby_once(server, lambda games: any(game["opponent"] for game in games
                                                       if game["name"] == "dan"))
    assert {game["name"]: game["opponent"] for game in games}.get("dan") == "strong", games
    await ws.send(b"2")  # Exit on the title menu ends the run
    try:
        notices = await settle(ws, screen, limit=5)
        raise AssertionError(f"the socket stayed open after the game ended: {notices}")
    except websockets.exceptions.ConnectionClosed:
        pass
    for _ in range(50):  # the records follow the index of finished runs, kept as runs end
        records = json.loads(server.get("/api/records")[1])
        runs = [record for record in records if record["name"] == "dan"]
        if runs:
            break
        await asyncio.sleep(0.1)
    assert len(runs) == 1 and runs[0]["ending"] == "exit", records
    assert runs[0]["opponent"] == "strong", runs
    assert runs[0]["run"].endswith(".journal"), runs
    viewer = await open_terminal(server, f"/ws/watch/dan/{runs[0]['run']}")
    shown = Screen()
    try:
        await settle(viewer, shown, until="1:")
    except websockets.exceptions.ConnectionClosed:
        raise AssertionError("closed; screen:\n" + shown.text())
    await viewer.close()
    for bad in ["/ws/watch/dan/..%2f..%2faccounts.db", "/ws/watch/dan/x/y.journal"]:
        assert await refused(server, bad) == 404, bad
    missing = await open_terminal(server, "/ws/watch/dan/19990101T000000Z-1.journal")
    try:
        await settle(missing, Screen(), limit=3)
    except websockets.exceptions.ConnectionClosed:
        pass
    else:
        raise AssertionError("a missing run was shown")


async def sigterm_keeps_the_run(server, state):
    keys = journal_keys(server.data, "ann")
    assert server.stop() == 0
    pids = subprocess.run(["pgrep", "-f", f"--state-dir {server.data}"], capture_output=True, text=True)
    assert pids.stdout == "", "games left running: " + pids.stdout
    journal = pathlib.Path(server.data, "players", "ann", "current.journal")
    check = subprocess.run([GAME, "--replay", str(journal), "--check"], capture_output=True, text=True)
    assert check.returncode == 0, check.stdout + check.stderr
    assert journal_keys(server.data, "ann") == keys
    again = Server(server.data)
    try:
        status, cookie, _ = again.sign("signin", "ann", "a long password")
        assert status == 200
        ws = await open_terminal(again, "/ws/play", cookie)
        await settle(ws, Screen(), until="AN UNFINISHED RUN WAS FOUND")
        await ws.close()
    finally:
        assert again.stop() == 0


# A stand-in for the game that tries the barrier from inside: it runs as the server runs a game
# (with --state-dir), tries another player's folder beside its own, says what it could do and
# stays until it is hung up.
PROBE = """#!/usr/bin/python3 -I
import os, sys
own = sys.argv[sys.argv.index("--state-dir") + 1]
other = os.path.join(os.path.dirname(own), "bob")
def attempt(label, action):
    try:
        action()
        return label + "-allowed"
    except OSError:
        return label + "-denied"
results = [
    attempt("own", lambda: open(os.path.join(own, "mine"), "w").write("x")),
    attempt("other-read", lambda: open(os.path.join(other, "secret")).read()),
    attempt("other-list", lambda: os.listdir(other)),
    attempt("other-write", lambda: open(os.path.join(other, "planted"), "w").write("x")),
]
print(" ".join(results), flush=True)
sys.stdin.read()
"""


async def probe_output(ws):
    screen = Screen()
    await settle(ws, screen, until="other-write")
    return screen.text().split()


async def limits_and_the_barrier(data):
    """A server of two games and one watcher that closes idle connections after a second, running
    the probe as its game: the barrier, every refusal and the idle closing."""
    probe = pathlib.Path(data, "probe")
    probe.write_text(PROBE)
    probe.chmod(0o755)
    server = Server(data, str(probe), ["--max-games", "2", "--max-watchers", "1", "--idle-seconds", "1"])
    checks = Checks()
    sockets = []
    try:
        cookies = {name: server.sign("signup", name, "a long password")[1] for name in ["ann", "bob", "cy"]}
        secret = pathlib.Path(data, "players", "bob", "secret")
        secret.parent.mkdir(parents=True)
        secret.write_text("bob's run")

        async def a_game_reaches_only_its_own_folder():
            ws = await open_terminal(server, "/ws/play", cookies["ann"])
            sockets.append(ws)
            results = await probe_output(ws)
            assert results == ["own-allowed", "other-read-denied", "other-list-denied",
                               "other-write-denied"], results
            assert not pathlib.Path(data, "players", "bob", "planted").exists()

        async def one_game_more_than_the_most_is_refused():
            ws = await open_terminal(server, "/ws/play", cookies["bob"])
            sockets.append(ws)
            await probe_output(ws)
            third = await open_terminal(server, "/ws/play", cookies["cy"])
            controls = []
            try:
                controls = await settle(third, Screen(), limit=3)
            except websockets.exceptions.ConnectionClosed:
                pass
            else:
                raise AssertionError(f"a third game was started: {controls}")
            assert len(server.game_pids()) == 2

        async def one_watcher_more_than_the_most_is_refused():
            first = await connect(server, "/ws/watch/ann")
            assert await refused(server, "/ws/watch/bob") == 503
            await first.close()
            await asyncio.sleep(0.3)
            second = await connect(server, "/ws/watch/bob")
            await second.close()

        async def idle_connections_are_closed():
            await asyncio.sleep(0.3)
            loop = asyncio.get_running_loop()

            async def closed_after(raw):
                """Seconds until the server closes `raw`, reading (and dropping) what it sends."""
                start = time.monotonic()
                raw.setblocking(False)
                while await asyncio.wait_for(loop.sock_recv(raw, 4096), 15):
                    pass
                return time.monotonic() - start

            with socket.create_connection(("127.0.0.1", server.port)) as http_idle:
                took = await closed_after(http_idle)
                assert 0.5 < took < 4, f"an idle HTTP connection closed after {took:.1f} s"
            # A WebSocket whose client never answers the server's pings.
            with socket.create_connection(("127.0.0.1", server.port)) as ws_idle:
                ws_idle.sendall(upgrade_request(server.host, "/ws/watch/ann"))
                took = await closed_after(ws_idle)
                assert 3 < took < 10, f"a silent WebSocket closed after {took:.1f} s"

        await checks.run("a game reaches only its own folder", a_game_reaches_only_its_own_folder)
        await checks.run("one game more than the most is refused", one_game_more_than_the_most_is_refused)
        await checks.run("one watcher more than the most is refused", one_watcher_more_than_the_most_is_refused)
        await checks.run("idle connections are closed", idle_connections_are_closed)
    finally:
        for ws in sockets:
            await ws.close()
        checks.stop(server, "the small server")
        if checks.failed:
            print(pathlib.Path(data, "server.log").read_text()[-4000:])
    return checks


async def main():
    data = tempfile.mkdtemp(prefix="pinfall-server-test-")
    server = Server(data)
    checks, state = Checks(), {}
    try:
        await checks.run("accounts and refusals", accounts_and_refusals, server, state)
        await checks.run("the game names files without the server's folders",
                         the_game_names_files_without_the_servers_folders, server, state)
        await checks.run("twenty keys in the journal", play_twenty_keys, server, state)
        if "ws" in state:
            for name, check in [
                ("the game runs within its limits", the_game_runs_within_its_limits),
                ("a watcher sees the game and changes nothing", watcher_sees_the_game_and_changes_nothing),
                ("malformed frames and requests", malformed_input_leaves_the_server_serving),
                ("a new connection offers to continue", reconnect_offers_to_continue),
                ("a second tab takes the game over", second_tab_takes_the_game_over),
                ("a finished run in the records, watched", a_finished_run_is_in_the_records_and_can_be_watched),
            ]:
                await checks.run(name, check, server, state)
        await checks.run("SIGTERM keeps the run", sigterm_keeps_the_run, server, state)
    finally:
        server.kill()
        if checks.failed:
            print(pathlib.Path(data, "server.log").read_text()[-6000:])
        shutil.rmtree(data, ignore_errors=True)
    small_data = tempfile.mkdtemp(prefix="pinfall-server-limits-")
    try:
        small = await limits_and_the_barrier(small_data)
    finally:
        shutil.rmtree(small_data, ignore_errors=True)
    passed, failed = checks.passed + small.passed, checks.failed + small.failed
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(asyncio.run(main()))
