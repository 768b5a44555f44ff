#!/usr/bin/python3
"""Load on pinfall-server from 127.0.0.1: for each number of games N, a fresh server on a free
port with a private data directory; N accounts signed up, N games played at once, each sending a
key every 100 ms, and watchers following some of them. Reports the time from a key sent to the
next binary frame (p50, p99), the keys lost (every journal must hold exactly the keys sent), and
the CPU and memory of the server and of each game, read from /proc, and what the lobby (asked once
a second) costs per live game. Then one player sending keys as fast as it can, with 50,000
finished runs in the records, while the lobby and the records are asked: the time /healthz takes.

Usage: bench-server.py SERVER GAME [--games 25,50,100,200] [--seconds 60] [--watchers 0.25]
                       [--clients 2] [--in-step] [--stall-seconds 30] [--finished-runs 50000]
                       [--json FILE]
Debian's python3 with python3-websockets (as the server's tests use).
"""
import argparse
import asyncio
import http.client
import json
import multiprocessing
import multiprocessing.pool
import os
import pathlib
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time

import websockets

UP, DOWN, RIGHT, LEFT = b"\x1bOA", b"\x1bOB", b"\x1bOC", b"\x1bOD"
KEY_CODES = {b"1": 49, UP: 259, DOWN: 258, RIGHT: 261, LEFT: 260}
# After "1" (a match from the title menu), round and round the ring.
MOVES = [UP, RIGHT, DOWN, LEFT]
PASSWORD = "a bench password"
TICKS = os.sysconf("SC_CLK_TCK")
PAGE = os.sysconf("SC_PAGE_SIZE")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def start_server(args, port, data, *options):
    """The server on `port` of 127.0.0.1 with its data and its log in `data`."""
    command = [args.server, "--listen", f"127.0.0.1:{port}", "--data", data, "--game", args.game,
               *options]
    if os.geteuid() == 0:
        command.append("--allow-root")
    return subprocess.Popen(command, stderr=open(os.path.join(data, "server.log"), "wb"))


def source_address(index):
    """Sign-ups come from many loopback addresses, ten each, below the per-address limit."""
    return f"127.0.{index // 10 // 250 + 1}.{index // 10 % 250 + 1}"


def sign_up(port, index):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=60,
                                            source_address=(source_address(index), 0))
    connection.request("POST", "/api/signup", json.dumps({"name": f"p{index}", "password": PASSWORD}),
                       {"Content-Type": "application/json"})
    response = connection.getresponse()
    response.read()
    cookie = (response.getheader("Set-Cookie") or "").split(";")[0]
    connection.close()
    if response.status != 200:
        raise RuntimeError(f"sign-up of p{index}: {response.status}")
    return cookie


async def play(port, cookie, seconds, start_at, result):
    """One player: waits for the title, then a key every 100 ms; each key's latency is the time
    from its sending to the next binary frame (a frame late by more than 100 ms answers the keys
    sent meanwhile too)."""
    ws = await websockets.connect(f"ws://127.0.0.1:{port}/ws/play", extra_headers={"Cookie": cookie},
                                  origin=f"http://127.0.0.1:{port}", max_size=2**22)
    await ws.send(json.dumps({"resize": [120, 30]}))
    pending = []  # the send times of the keys no frame has followed yet
    title = asyncio.get_running_loop().create_future()

    async def receive():
        nonlocal pending
        seen = b""
        async for message in ws:
            if not isinstance(message, bytes):
                continue
            if not title.done():
                seen = (seen + message)[-4096:]
                if b"1:" in seen:
                    title.set_result(True)
            now = time.monotonic()
            result["latencies"] += [now - sent for sent in pending]
            pending.clear()

    reader = asyncio.create_task(receive())
    await asyncio.wait_for(title, 60)
    await asyncio.sleep(max(0.0, start_at - time.monotonic()))
    keys = [b"1"] + [MOVES[i % 4] for i in range(int(seconds * 10) - 1)]
    next_at = time.monotonic()
    for key in keys:
        pending.append(time.monotonic())
        await ws.send(key)
        result["sent"].append(KEY_CODES[key])
        next_at += 0.1
        await asyncio.sleep(max(0.0, next_at - time.monotonic()))
    await asyncio.sleep(1.0)  # the last frames
    result["unanswered"] = len(pending)
    reader.cancel()
    await ws.close()


async def watch(port, name, seconds, result):
    ws = await websockets.connect(f"ws://127.0.0.1:{port}/ws/watch/{name}",
                                  origin=f"http://127.0.0.1:{port}", max_size=2**22)
    await ws.send(json.dumps({"resize": [120, 30]}))
    end = time.monotonic() + seconds
    try:
        while time.monotonic() < end:
            message = await asyncio.wait_for(ws.recv(), max(0.1, end - time.monotonic()))
            if isinstance(message, bytes):
                result["watcher_frames"] += 1
    except (asyncio.TimeoutError, websockets.exceptions.ConnectionClosed):
        pass
    await ws.close()


def client(port, players, watched, seconds, start_at, clients, in_step, queue):
    """One client process: its share of the players and watchers on one event loop."""
    async def run():
        results = {}
        tasks = []
        for index, cookie in players:
            results[index] = {"latencies": [], "sent": [], "unanswered": 0, "watcher_frames": 0}
            # Each game keys at its own phase of the 100 ms: players do not press in step.
            phase = 0.0 if in_step else (index * 0.1 / len(players) / clients) % 0.1
            tasks.append(play(port, cookie, seconds, start_at + phase, results[index]))
        spare = {"latencies": [], "sent": [], "unanswered": 0, "watcher_frames": 0}
        delay = max(0.0, start_at - time.monotonic())
        for index in watched:
            tasks.append(watch_later(port, f"p{index}", delay, seconds, spare))
        outcomes = await asyncio.gather(*tasks, return_exceptions=True)
        errors = [repr(outcome) for outcome in outcomes if isinstance(outcome, Exception)]
        return results, spare["watcher_frames"], errors

    async def watch_later(port, name, delay, seconds, result):
        await asyncio.sleep(delay + 1.0)  # once the games have their journals
        await watch(port, name, seconds - 1.0, result)

    queue.put(asyncio.run(run()))


def process_figures(pid):
    """CPU seconds and memory (RSS and PSS, bytes) of one process, or None when it is gone."""
    try:
        fields = pathlib.Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
        cpu = (int(fields[11]) + int(fields[12])) / TICKS
        rss = int(fields[21]) * PAGE
        pss = 0
        for line in pathlib.Path(f"/proc/{pid}/smaps_rollup").read_text().splitlines():
            if line.startswith("Pss:"):
                pss = int(line.split()[1]) * 1024
        return cpu, rss, pss
    except (OSError, IndexError, ValueError):
        return None


def thread_cpu(pid, name):
    """CPU seconds of the server's thread of that name (the file worker), to the nanosecond, or 0."""
    for task in pathlib.Path(f"/proc/{pid}/task").iterdir():
        try:
            if (task / "comm").read_text().strip() == name:
                return int((task / "schedstat").read_text().split()[0]) / 1e9
        except OSError:
            pass
    return 0.0


def poll(port, path, every, until, times):
    """Asks for `path` every `every` seconds until `until`, noting how long each answer took."""
    while time.monotonic() < until:
        started = time.monotonic()
        try:
            connection = http.client.HTTPConnection("127.0.0.1", port, timeout=30)
            connection.request("GET", path)
            connection.getresponse().read()
            connection.close()
            times.append(time.monotonic() - started)
        except OSError:
            times.append(float("inf"))
        time.sleep(max(0.0, every - (time.monotonic() - started)))


def children(pid):
    return [int(p) for p in pathlib.Path(f"/proc/{pid}/task/{pid}/children").read_text().split()]


def percentile(values, fraction):
    if not values:
        return float("nan")
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(fraction * len(ordered)))]


def journal_keys(data, name):
    """Every key of the player's journals, the finished runs first, in the order played."""
    folder = pathlib.Path(data, "players", name)
    journals = sorted(folder.glob("runs/*.journal")) + [folder / "current.journal"]
    keys = []
    for journal in journals:
        if journal.exists():
            keys += [int(line.split()[1]) for line in journal.read_text().splitlines()
                     if line.startswith("k ")]
    return keys


def one_round(args, games):
    data = tempfile.mkdtemp(prefix="pinfall-server-bench-")
    port = free_port()
    server = start_server(args, port, data, "--max-games", str(games + 10),
                          "--max-watchers", str(games + 10))
    try:
        for _ in range(200):
            try:
                connection = http.client.HTTPConnection("127.0.0.1", port, timeout=2)
                connection.request("GET", "/healthz")
                if connection.getresponse().status == 200:
                    break
            except OSError:
                time.sleep(0.05)
        with multiprocessing.pool.ThreadPool(8) as pool:
            cookies = pool.starmap(sign_up, [(port, i) for i in range(games)])
        watchers = int(games * args.watchers)
        start_at = time.monotonic() + 5 + games * 0.05  # every game at its title by then
        queue = multiprocessing.Queue()
        shares = []
        for c in range(args.clients):
            players = [(i, cookies[i]) for i in range(c, games, args.clients)]
            watched = [i for i in range(c, watchers, args.clients)]
            process = multiprocessing.Process(target=client, args=(port, players, watched,
                                                                   args.seconds, start_at,
                                                                   args.clients, args.in_step,
                                                                   queue))
            process.start()
            shares.append(process)
        # The server's and the games' CPU over the keyed period, their memory in its middle.
        time.sleep(max(0.0, start_at - time.monotonic()) + 2)
        before_server = process_figures(server.pid)
        before_clients = [process_figures(p.pid) for p in shares]
        before_games = {pid: process_figures(pid) for pid in children(server.pid)}
        before_lobby = thread_cpu(server.pid, "pinfall-files")
        load_before = os.getloadavg()[0]
        window = args.seconds - 4
        # The lobby, as a page open on it asks: once a second.
        lobby = threading.Thread(target=poll, args=(port, "/api/games", 1.0,
                                                    time.monotonic() + window, []))
        lobby.start()
        time.sleep(window / 2)
        middle_games = [process_figures(pid) for pid in children(server.pid)]
        time.sleep(window / 2)
        after_server = process_figures(server.pid)
        after_clients = [process_figures(p.pid) for p in shares]
        after_games = {pid: process_figures(pid) for pid in children(server.pid)}
        after_lobby = thread_cpu(server.pid, "pinfall-files")
        load_after = os.getloadavg()[0]
        lobby.join()
        outcomes = [queue.get() for _ in shares]
        for process in shares:
            process.join()
        server.send_signal(signal.SIGTERM)
        status = server.wait(timeout=60)
        results, errors, watcher_frames = {}, [], 0
        for part, frames, part_errors in outcomes:
            results.update(part)
            watcher_frames += frames
            errors += part_errors
        latencies = [l for r in results.values() for l in r["latencies"]]
        sent = sum(len(r["sent"]) for r in results.values())
        journals = {i: journal_keys(data, f"p{i}") for i in results}
        lost = sum(max(0, len(r["sent"]) - len(journals[i])) for i, r in results.items())
        mismatched = sum(journals[i] != r["sent"] for i, r in results.items())
        games_cpu = sum(after_games[pid][0] - before_games[pid][0] for pid in after_games
                        if pid in before_games and after_games[pid] and before_games[pid])
        live = [f for f in middle_games if f]
        return {
            "games": games, "watchers": watchers, "seconds": args.seconds,
            "keys_sent": sent, "frames_answered": len(latencies),
            "unanswered": sum(r["unanswered"] for r in results.values()),
            "p50_ms": percentile(latencies, 0.5) * 1000, "p99_ms": percentile(latencies, 0.99) * 1000,
            "journals_differing": mismatched, "keys_lost": lost,
            "server_cpu_percent": 100 * (after_server[0] - before_server[0]) / window,
            "server_rss_mib": after_server[1] / 2**20,
            "client_cpu_percent": 100 * sum(a[0] - b[0] for a, b in zip(after_clients, before_clients)
                                            if a and b) / window,
            "games_cpu_percent": 100 * games_cpu / window,
            "lobby_us_per_game_second": 1e6 * (after_lobby - before_lobby) / window / games,
            "game_pss_mib": statistics.mean(f[2] for f in live) / 2**20 if live else 0,
            "processes": len(live), "watcher_frames": watcher_frames,
            "load": [round(load_before, 2), round(load_after, 2)],
            "exit_status": status, "errors": errors[:5],
        }
    finally:
        if server.poll() is None:
            server.kill()
            server.wait()
        shutil.rmtree(data, ignore_errors=True)


def plant_finished_runs(data, count):
    """`count` finished runs' summaries, fifty a player, as the game leaves them in runs/."""
    for i in range(count):
        folder = pathlib.Path(data, "players", f"old{i // 50}", "runs")
        if i % 50 == 0:
            folder.mkdir(parents=True)
        (folder / f"20250101T{i % 50:06d}Z-{i}.journal.summary").write_text(
            f"pinfall-summary 1 bytes=900 start=20250101T000000Z seed={i} ending=loss keys=60 "
            f"turns=20 won={i % 7} lost=1 tournaments={i % 3} streak={i % 5} strongest=2 seconds=60\n")


async def fast_player(port, cookie, until, counts):
    """Keys as fast as the socket takes them: frames of 100 arrows, the output read meanwhile."""
    ws = await websockets.connect(f"ws://127.0.0.1:{port}/ws/play", extra_headers={"Cookie": cookie},
                                  origin=f"http://127.0.0.1:{port}", max_size=2**22)
    await ws.send(json.dumps({"resize": [120, 30]}))

    async def drain():
        async for _ in ws:
            pass

    reader = asyncio.create_task(drain())
    await ws.send(b"1")
    while time.monotonic() < until:
        await ws.send(b"".join(MOVES) * 25)
        counts["keys"] += 100
        await asyncio.sleep(0)
    reader.cancel()
    await ws.close()


def fast_client(port, cookie, until, queue):
    """The fast player in a process of its own, so that the clocks of the requests' threads do
    not wait for it."""
    counts = {"keys": 0}
    asyncio.run(fast_player(port, cookie, until, counts))
    queue.put(counts)


def stall_round(args):
    """/healthz while one player keys as fast as it can and 50,000 finished runs exist, with the
    lobby asked ten times a second and the records twice."""
    data = tempfile.mkdtemp(prefix="pinfall-server-stall-")
    port = free_port()
    plant_finished_runs(data, args.finished_runs)
    started = time.monotonic()
    server = start_server(args, port, data)
    try:
        records = []
        while not records:
            try:
                connection = http.client.HTTPConnection("127.0.0.1", port, timeout=2)
                connection.request("GET", "/api/records")
                records = json.loads(connection.getresponse().read())
            except (OSError, ValueError):
                pass
            time.sleep(0.05)
        indexed = time.monotonic() - started
        cookie = sign_up(port, 0)
        # First /healthz alone, for comparison; then with the fast player, the lobby and the records.
        quiet = []
        poll(port, "/healthz", 0.01, time.monotonic() + min(10.0, args.stall_seconds), quiet)
        until = time.monotonic() + args.stall_seconds
        times = {"/healthz": [], "/api/games": [], "/api/records": []}
        pollers = [threading.Thread(target=poll, args=(port, path, every, until, times[path]))
                   for path, every in [("/healthz", 0.01), ("/api/games", 0.1), ("/api/records", 0.5)]]
        for poller in pollers:
            poller.start()
        queue = multiprocessing.Queue()
        player = multiprocessing.Process(target=fast_client, args=(port, cookie, until, queue))
        before = process_figures(server.pid)[0], thread_cpu(server.pid, "pinfall-files")
        player.start()
        counts = queue.get()
        player.join()
        after = process_figures(server.pid)[0], thread_cpu(server.pid, "pinfall-files")
        for poller in pollers:
            poller.join()
        journal = pathlib.Path(data, "players", "p0", "current.journal")
        played = sum(1 for line in journal.read_text().splitlines() if line.startswith("k "))
        server.send_signal(signal.SIGTERM)
        server.wait(timeout=60)
        return {
            "finished_runs": args.finished_runs, "indexed_seconds": indexed,
            "keys_sent": counts["keys"], "keys_played": played, "seconds": args.stall_seconds,
            **{f"{path}_{name}_ms": 1000 * percentile(values, fraction)
               for path, values in times.items()
               for name, fraction in [("p50", 0.5), ("p99", 0.99), ("max", 1.0)]},
            "healthz_answers": len(times["/healthz"]),
            "quiet_healthz_p50_ms": 1000 * percentile(quiet, 0.5),
            "quiet_healthz_p99_ms": 1000 * percentile(quiet, 0.99),
            "server_cpu_percent": 100 * (after[0] - before[0]) / args.stall_seconds,
            "file_worker_cpu_percent": 100 * (after[1] - before[1]) / args.stall_seconds,
            "load": round(os.getloadavg()[0], 2),
        }
    finally:
        if server.poll() is None:
            server.kill()
            server.wait()
        shutil.rmtree(data, ignore_errors=True)


def print_stall(figures):
    print(f"\none player keying as fast as it can for {figures['seconds']:.0f} s "
          f"({figures['keys_played']} keys played of {figures['keys_sent']} sent), "
          f"{figures['finished_runs']} finished runs (indexed {figures['indexed_seconds']:.1f} s after start):")
    print(f"{'request':>12} {'p50 ms':>7} {'p99 ms':>7} {'max ms':>7}")
    for path in ["/healthz", "/api/games", "/api/records"]:
        print(f"{path:>12} {figures[path + '_p50_ms']:>7.1f} {figures[path + '_p99_ms']:>7.1f} "
              f"{figures[path + '_max_ms']:>7.1f}")
    print(f"/healthz alone before: p50 {figures['quiet_healthz_p50_ms']:.1f} ms, "
          f"p99 {figures['quiet_healthz_p99_ms']:.1f} ms; server CPU {figures['server_cpu_percent']:.0f}% "
          f"(file worker {figures['file_worker_cpu_percent']:.0f}%), load {figures['load']}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("server")
    parser.add_argument("game")
    parser.add_argument("--games", default="25,50,100,200", help="the curve: numbers of games")
    parser.add_argument("--seconds", type=float, default=60, help="keyed time of each round")
    parser.add_argument("--watchers", type=float, default=0.25, help="watchers per game")
    parser.add_argument("--clients", type=int, default=2, help="load client processes")
    parser.add_argument("--in-step", action="store_true",
                        help="every game keys at the same instant (the worst case)")
    parser.add_argument("--stall-seconds", type=float, default=30,
                        help="the fast player's time (0: no such round)")
    parser.add_argument("--finished-runs", type=int, default=50000,
                        help="finished runs in the records meanwhile")
    parser.add_argument("--json", help="write the rounds here too")
    args = parser.parse_args()
    rounds = []
    print(f"{'games':>5} {'watch':>5} {'keys':>7} {'p50 ms':>7} {'p99 ms':>7} {'no frame':>8} "
          f"{'lost':>5} {'differ':>6} {'server CPU':>10} {'server MiB':>10} {'game CPU':>8} {'game MiB':>8} "
          f"{'client CPU':>10} {'lobby us':>8} {'load':>11}")
    for games in [int(n) for n in args.games.split(",") if n and n != "0"]:
        figures = one_round(args, games)
        rounds.append(figures)
        print(f"{games:>5} {figures['watchers']:>5} {figures['keys_sent']:>7} "
              f"{figures['p50_ms']:>7.1f} {figures['p99_ms']:>7.1f} {figures['unanswered']:>8} "
              f"{figures['keys_lost']:>5} {figures['journals_differing']:>6} "
              f"{figures['server_cpu_percent']:>9.1f}% {figures['server_rss_mib']:>10.1f} "
              f"{figures['games_cpu_percent'] / games:>7.2f}% {figures['game_pss_mib']:>8.2f} "
              f"{figures['client_cpu_percent']:>9.1f}% {figures['lobby_us_per_game_second']:>8.1f} "
              f"{figures['load'][0]:>5.2f}-{figures['load'][1]:<5.2f}", flush=True)
        for error in figures["errors"]:
            print("   error:", error)
    held = [r["games"] for r in rounds if r["p99_ms"] <= 50 and r["keys_lost"] == 0 and
            r["journals_differing"] == 0 and not r["errors"]]
    print(f"held at p99 <= 50 ms with no key lost: {max(held) if held else 0} games")
    stall = stall_round(args) if args.stall_seconds > 0 else None
    if stall:
        print_stall(stall)
    if args.json:
        pathlib.Path(args.json).write_text(json.dumps({"rounds": rounds, "stall": stall}, indent=2) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
