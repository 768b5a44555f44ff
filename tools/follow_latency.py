#!/usr/bin/env python3
"""Measures watching a run live: from the player's key to the watcher's frame, and whether the
player's game is any slower with a watcher.

  tools/follow_latency.py --game BUILD/pinfall --keys-tool BUILD/tests/perf/pinfall_perf_keys
                          [--keys N] [--json FILE] [--check]

The game plays the output meter's key script on a 120x30 pseudo-terminal of its own, journaling
into a private state directory, first alone and then with `pinfall --replay current.journal
--follow` on a second pseudo-terminal. Per key: the time from writing the key to the game until
the game has read it and sits in its read again (alone and watched), and the time from writing
the key until the last byte of the watcher's frame for it has arrived (the frame is the burst of
output that follows, ended by 20 ms of quiet, which is not counted). --check exits with status 1
when the watcher's p99 is over 50 ms.
"""

import argparse
import json
import os
import pty
import select
import shutil
import signal
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import output_meter  # noqa: E402  (the game on a pty, the key script)

QUIET = 0.020
TARGET_P99_MS = 50.0


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[min(int(fraction * len(ordered)), len(ordered) - 1)]


class Watcher:
    """`pinfall --replay JOURNAL --follow` on a pseudo-terminal of its own."""

    def __init__(self, binary, journal):
        pid, fd = pty.fork()
        if pid == 0:
            try:
                import fcntl
                import struct
                import termios
                fcntl.ioctl(1, termios.TIOCSWINSZ, struct.pack("HHHH", 30, 120, 0, 0))
                env = {"TERM": "xterm-256color", "PATH": os.environ.get("PATH", "/usr/bin:/bin")}
                os.execve(binary, [binary, "--replay", journal, "--follow"], env)
            finally:
                os._exit(127)
        self.pid, self.fd = pid, fd

    def frame_end(self, timeout):
        """The time the last byte of the next burst of output arrived, or None."""
        last = None
        deadline = time.perf_counter() + timeout
        while time.perf_counter() < deadline:
            wait = QUIET if last is not None else deadline - time.perf_counter()
            ready, _, _ = select.select([self.fd], [], [], max(wait, 0))
            if not ready:
                if last is not None:
                    return last
                continue
            try:
                data = os.read(self.fd, 1 << 16)
            except OSError:
                return last
            if not data:
                return last
            last = time.perf_counter()
        return last

    def close(self):
        os.kill(self.pid, signal.SIGTERM)
        os.waitpid(self.pid, 0)
        os.close(self.fd)


def play(binary, seed, presses, watched):
    state = tempfile.mkdtemp(prefix="pinfall-follow-")
    try:
        game = output_meter.Game(binary, seed, ("--state-dir", state))
        deadline = time.perf_counter() + output_meter.KEY_TIMEOUT
        game.wait_idle(0, deadline)
        watcher = None
        if watched:
            watcher = Watcher(binary, os.path.join(state, "current.journal"))
            watcher.frame_end(5.0)
        game_times, watcher_times = [], []
        rchar = game.io()["rchar"]
        for code, _screen in presses:
            data = output_meter.key_bytes(code)
            rchar += len(data)
            start = time.perf_counter()
            os.write(game.fd, data)
            deadline = start + output_meter.KEY_TIMEOUT
            game.wait_idle(rchar, deadline)
            game_times.append(time.perf_counter() - start)
            while game.drain(0):  # its frame (the journal's bytes count in wchar too)
                pass
            if watcher:
                end = watcher.frame_end(2.0)
                if end is None:
                    raise RuntimeError(f"the watcher drew nothing after key {code}")
                watcher_times.append(end - start)
            if not game.alive():
                break
        if watcher:
            watcher.close()
        game.finish(time.perf_counter() + 2)
        return game_times, watcher_times
    finally:
        shutil.rmtree(state, ignore_errors=True)


def figures(values):
    ms = [value * 1000 for value in values]
    return {"p50": percentile(ms, 0.5), "p99": percentile(ms, 0.99), "max": max(ms)}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--game", required=True)
    parser.add_argument("--keys-tool", required=True)
    parser.add_argument("--keys", type=int, default=300, help="keys of the script to play")
    parser.add_argument("--json")
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    seed, presses = output_meter.load_script(args.keys_tool, False, 1, args.keys)
    # The script ends with "2:Exit"; the game must live on while it is watched.
    presses = presses[:-1][:args.keys]
    alone, _ = play(args.game, seed, presses, False)
    watched, watcher = play(args.game, seed, presses, True)
    result = {"keys": len(presses), "game_alone_ms": figures(alone),
              "game_watched_ms": figures(watched), "watcher_ms": figures(watcher)}
    print(f"{len(presses)} keys on seed {seed}")
    for name, label in (("game_alone_ms", "player's key to idle game, alone"),
                        ("game_watched_ms", "player's key to idle game, watched"),
                        ("watcher_ms", "player's key to watcher's frame")):
        f = result[name]
        print(f"{label}: p50 {f['p50']:.2f} ms, p99 {f['p99']:.2f} ms, max {f['max']:.2f} ms")
    if args.json:
        with open(args.json, "w") as out:
            json.dump(result, out, indent=2)
    if args.check and result["watcher_ms"]["p99"] > TARGET_P99_MS:
        print(f"follow: watcher p99 over {TARGET_P99_MS:g} ms", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
