#!/usr/bin/env python3
"""Measures what the game writes to its terminal, key by key, against the naive-redraw build.

Both builds play the same fixed key script on a 120x30 pseudo-terminal (TERM=xterm-256color) with
the same --seed. After each key the meter waits until the game has read the whole key and sits
blocked reading its terminal again, draining the pty all the while, and records the bytes that
arrived, the game's write calls and the time from key to idle. The bytes of each key are then
played into a private tmux server (a pane in raw mode running cat), which serves as the screen: a
title escape after each key's bytes tells when tmux has taken all of them in, and the screens
before and after give the cells the key really changed. The two builds must show the same screen
after every key, and each screen must be the one the key script expects.

Bytes per changed cell are also given apart for the keys within a match, those that start one and
those that lead to or stay on another screen, beside the share of all bytes spent on addressing
the cursor: what a layout's figure is made of.

Also measures the start-up time (exec to the complete title frame, the game idle in its read) and
the peak resident memory over the script (VmHWM just before exit).

  tools/output_meter.py --game B --naive B --keys-tool B [--quick] [--check] [--json FILE]
                        [--startups N] [--size COLSxROWS] [--no-worse-than FILE]

--size plays on a pseudo-terminal of that size instead (80x24 measures the compact layout).
--no-worse-than exits with status 1 when the default build's bytes per changed cell are more than
those of the default build in the figures FILE holds (as --json wrote them at another size).

--check exits with status 1 when the default build writes a full-screen clear after its first
frame, or more than a tenth of the naive build's bytes.
"""

import argparse
import fcntl
import json
import os
import platform
import pty
import re
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

ROWS, COLUMNS = 30, 120
KEY_TIMEOUT = 10.0
# Arrow keys as a terminal sends them in keypad-transmit mode, which curses switches on.
KEY_BYTES = {27: b"\x1b", 258: b"\x1bOB", 259: b"\x1bOA", 260: b"\x1bOD", 261: b"\x1bOC"}
SCREEN_NAMES = {0: "match", 1: "title", 2: "won", 3: "lost", 4: "upgrade", 5: "sleep",
                7: "tournament"}
# Text that shows which screen is up.
SCREEN_MARKS = {0: "STATS", 1: "SELECT WHAT TO DO", 2: "YOU WON", 3: "YOU LOST",
                4: "LIMBS TO UPGRADE", 5: "You slept through the night",
                7: "You won the tournament!"}
# Erase the whole display (ED 2 or 3), or erase to its end right after moving home.
FULL_CLEAR = re.compile(rb"\x1b\[[23]J|\x1b\[(?:1;1)?H\x1b\[0?J")
READ_SYSCALL = {"x86_64": 0, "aarch64": 63, "i686": 3, "i386": 3, "armv7l": 3, "riscv64": 63}
# The game waits for its input and for signals together, in ppoll on one descriptor.
PPOLL_SYSCALL = {"x86_64": 271, "aarch64": 73, "i686": 309, "i386": 309, "armv7l": 336,
                 "riscv64": 73}
# Kernel wait channels of a task blocked waiting for its terminal, where /proc/PID/syscall is
# unusable.
TTY_READ_WCHANS = ("n_tty_read", "wait_woken", "do_sys_poll", "poll_schedule_timeout",
                   "poll_schedule_timeout.constprop.0")


def key_bytes(code):
    if code in KEY_BYTES:
        return KEY_BYTES[code]
    if not 0 < code < 128:
        raise ValueError(f"no bytes for the key code {code}")
    return bytes([code])


def load_script(keys_tool, quick, seed, min_keys):
    command = [keys_tool, "--seed", str(seed), "--min-keys", str(min_keys)]
    if quick:
        command.append("--quick")
    lines = subprocess.run(command, check=True, capture_output=True, text=True).stdout.split("\n")
    script_seed = int(lines[0].split()[1])
    presses = [tuple(int(field) for field in line.split()) for line in lines[1:] if line]
    return script_seed, presses


class Game:
    """The game binary on a pseudo-terminal of our own."""

    def __init__(self, binary, seed, journal_args=("--no-journal",)):
        self.output = bytearray()
        self.eof = False
        self.status = None
        self.started = time.perf_counter()
        pid, fd = pty.fork()
        if pid == 0:
            try:
                fcntl.ioctl(1, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
                env = {"TERM": "xterm-256color", "PATH": os.environ.get("PATH", "/usr/bin:/bin")}
                os.execve(binary, [binary, "--seed", str(seed), *journal_args], env)
            finally:
                os._exit(127)
        self.pid, self.fd = pid, fd
        self.read_nr = READ_SYSCALL.get(platform.machine())
        self.ppoll_nr = PPOLL_SYSCALL.get(platform.machine())

    def drain(self, timeout):
        """Reads what the game has written, waiting at most `timeout` seconds for the first byte."""
        if self.eof:
            return False
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if not ready:
            return False
        try:
            data = os.read(self.fd, 1 << 16)
        except OSError:  # EIO: the game has closed the terminal
            data = b""
        if not data:
            self.eof = True
            return False
        self.output += data
        return True

    def io(self):
        fields = {}
        with open(f"/proc/{self.pid}/io") as io:
            for line in io:
                name, value = line.split(":")
                fields[name] = int(value)
        return fields

    def blocked_in_read(self):
        """True when the game is blocked waiting for its standard input."""
        try:
            with open(f"/proc/{self.pid}/syscall") as syscall:
                fields = syscall.read().split()
            if self.read_nr is not None and len(fields) > 2 and fields[0].isdigit():
                number = int(fields[0])
                if number == self.ppoll_nr:
                    return int(fields[2], 16) == 1
                return number == self.read_nr and int(fields[1], 16) == 0
        except OSError:
            pass
        try:
            with open(f"/proc/{self.pid}/wchan") as wchan:
                return wchan.read().strip() in TTY_READ_WCHANS
        except OSError:
            return False

    def alive(self):
        if self.status is None:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid == self.pid:
                self.status = os.waitstatus_to_exitcode(status)
        return self.status is None

    def wait_idle(self, rchar_target, deadline):
        """Drains the pty until the game has read `rchar_target` bytes and blocks in a read."""
        while time.perf_counter() < deadline:
            self.drain(0.0002)
            if not self.alive():
                return False
            try:
                if self.io()["rchar"] >= rchar_target and self.blocked_in_read():
                    return True
            except OSError:  # ended between the two looks; the next look sees it
                pass
        raise RuntimeError(f"the game did not come back to its read within {KEY_TIMEOUT} s")

    def collect(self, written_target, deadline):
        """Reads until every byte the game has written has arrived; returns the bytes since last."""
        while len(self.output) < written_target and time.perf_counter() < deadline:
            if not self.drain(0.05) and self.eof:
                break
        while self.drain(0):
            pass
        data = bytes(self.output)
        self.output.clear()
        return data

    def peak_memory_kb(self):
        with open(f"/proc/{self.pid}/status") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
        return 0

    def finish(self, deadline):
        while time.perf_counter() < deadline and self.alive():
            self.drain(0.01)
        while self.drain(0.01):
            pass
        if self.alive():
            os.kill(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
        os.close(self.fd)


def play(binary, seed, presses):
    """Plays the script; per key: bytes, write calls and seconds from key to idle."""
    game = Game(binary, seed)
    deadline = time.perf_counter() + KEY_TIMEOUT
    game.wait_idle(0, deadline)
    before = game.io()
    first = game.collect(before["wchar"], deadline)
    keys = []
    peak_kb = 0
    for index, (code, _) in enumerate(presses):
        data = key_bytes(code)
        if index == len(presses) - 1:
            peak_kb = game.peak_memory_kb()
        start = time.perf_counter()
        deadline = start + KEY_TIMEOUT
        os.write(game.fd, data)
        idle = game.wait_idle(before["rchar"] + len(data), deadline)
        elapsed = time.perf_counter() - start
        if idle:
            after = game.io()
            chunk = game.collect(after["wchar"] - before["wchar"], deadline)
        else:  # the game has ended: everything it wrote is still to be read
            after = before
            chunk = game.collect(sys.maxsize, deadline)
        keys.append({"bytes": chunk, "writes": after["syscw"] - before["syscw"],
                     "seconds": elapsed, "escape": code == 27, "exited": not idle})
        before = after
        if not idle:
            break
    game.finish(time.perf_counter() + KEY_TIMEOUT)
    return {"first": first, "keys": keys, "peak_kb": peak_kb, "status": game.status}


class Screen:
    """A 120x30 tmux pane in raw mode that shows whatever bytes it is fed."""

    def __init__(self, workdir, name):
        self.socket = os.path.join(workdir, name + ".sock")
        fifo = os.path.join(workdir, name + ".fifo")
        os.mkfifo(fifo)
        self.env = {k: v for k, v in os.environ.items() if not k.startswith("TMUX")}
        self.tmux("-f", "/dev/null", "new-session", "-d", "-s", "meter", "-x", str(COLUMNS),
                  "-y", str(ROWS), f"stty raw -echo; exec cat {fifo}", ";",
                  "set-option", "-g", "status", "off")
        self.feed_pipe = open(fifo, "wb", buffering=0)
        self.marks = 0
        size = self.tmux("display", "-p", "-t", "meter", "#{pane_width}x#{pane_height}").strip()
        if size != f"{COLUMNS}x{ROWS}":
            raise RuntimeError(f"the tmux pane is {size}, not {COLUMNS}x{ROWS}")

    def tmux(self, *args):
        return subprocess.run(["tmux", "-S", self.socket, *args], check=True, capture_output=True,
                              text=True, env=self.env).stdout

    def feed(self, data):
        """Shows the bytes; returns the screen as rows of COLUMNS cells, colours included."""
        self.marks += 1
        mark = f"pinfall-meter-{self.marks}"
        self.feed_pipe.write(data + f"\x1b]2;{mark}\x07".encode())
        deadline = time.perf_counter() + KEY_TIMEOUT
        while time.perf_counter() < deadline:
            lines = self.tmux("display", "-p", "-t", "meter", "#{pane_title}", ";",
                              "capture-pane", "-p", "-e", "-t", "meter").split("\n")
            if lines[0] == mark:
                rows = lines[1:ROWS + 1]
                rows += [""] * (ROWS - len(rows))
                return cells_of(rows)
        raise RuntimeError("tmux did not show the game's output")

    def close(self):
        self.feed_pipe.close()
        subprocess.run(["tmux", "-S", self.socket, "kill-server"], capture_output=True,
                       env=self.env)


SGR = re.compile(r"\x1b\[([0-9;]*)m")


def apply_sgr(style, params):
    """The style (bold and the like, foreground, background) after one SGR sequence."""
    flags, fg, bg = style
    codes = [int(code) if code else 0 for code in params.split(";")]
    i = 0
    while i < len(codes):
        code = codes[i]
        if code in (38, 48):  # 38;5;N or 38;2;R;G;B
            length = 3 if i + 1 < len(codes) and codes[i + 1] == 5 else 5
            colour = tuple(codes[i:i + length])
            fg, bg = (colour, bg) if code == 38 else (fg, colour)
            i += length
            continue
        if code == 0:
            flags, fg, bg = frozenset(), None, None
        elif 1 <= code <= 9:
            flags = flags | {code}
        elif 21 <= code <= 29:
            flags = flags - ({1, 2} if code == 22 else {code - 20})
        elif 30 <= code <= 37 or 90 <= code <= 97:
            fg = code
        elif code == 39:
            fg = None
        elif 40 <= code <= 47 or 100 <= code <= 107:
            bg = code
        elif code == 49:
            bg = None
        i += 1
    return flags, fg, bg


def cells_of(rows):
    """Rows as tmux's capture-pane -e gives them, as rows of COLUMNS cells (character, style).
    A style runs on from one row into the next."""
    plain = (frozenset(), None, None)
    style = plain
    screen = []
    for row in rows:
        cells = []
        position = 0
        for match in SGR.finditer(row):
            cells += [(char, style) for char in row[position:match.start()]]
            style = apply_sgr(style, match.group(1))
            position = match.end()
        cells += [(char, style) for char in row[position:]]
        screen.append((cells + [(" ", plain)] * COLUMNS)[:COLUMNS])
    return screen


def changed_cells(before, after):
    return sum(a != b for row_a, row_b in zip(before, after) for a, b in zip(row_a, row_b))


def screen_text(screen):
    return "\n".join("".join(char for char, _ in row) for row in screen)


def screens_of(run, workdir, name):
    """The screen before the first key and after every key."""
    screen = Screen(workdir, name)
    try:
        shown = [screen.feed(run["first"])]
        for key in run["keys"]:
            shown.append(screen.feed(key["bytes"]))
        return shown
    finally:
        screen.close()


def percentile(values, fraction):
    ordered = sorted(values)
    if not ordered:
        return 0
    return ordered[min(len(ordered) - 1, max(0, int(round(fraction * len(ordered) + 0.5)) - 1))]


def summary(values):
    return {"median": statistics.median(values) if values else 0,
            "p95": percentile(values, 0.95), "max": max(values, default=0)}


CURSOR_ADDRESS = re.compile(rb"\x1b\[[0-9]*;[0-9]*H")


def key_kinds(presses, count):
    """Each key's kind by the screens before and after it: within a match, starting one, or to or
    on another screen."""
    kinds = []
    for i in range(count):
        before = presses[i - 1][1] if i > 0 else 1  # the game starts on the title menu
        after = presses[i][1]
        kinds.append("in a match" if after == 0 and before == 0
                     else "starting a match" if after == 0 else "to or on other screens")
    return kinds


def cells_by_kind(sizes, cells, kinds):
    """Bytes per changed cell of the keys of each kind."""
    figures = {}
    for kind in ("in a match", "starting a match", "to or on other screens"):
        chosen = [i for i in range(len(kinds)) if kinds[i] == kind]
        figures[kind] = sum(sizes[i] for i in chosen) / max(1, sum(cells[i] for i in chosen))
    return figures


def measure_build(run, shown, presses):
    """Figures of one build over the keys that left the game running (the exit key aside)."""
    keys = [key for key in run["keys"] if not key["exited"]]
    cells = [changed_cells(shown[i], shown[i + 1]) for i in range(len(keys))]
    match = [i for i in range(len(keys)) if presses[i][1] == 0]
    sizes = [len(key["bytes"]) for key in keys]
    clears = sum(len(FULL_CLEAR.findall(key["bytes"])) for key in run["keys"])
    plain = [key["seconds"] * 1000 for key in keys if not key["escape"]]
    return {
        "keys": len(keys),
        "match_keys": len(match),
        "first_frame_bytes": len(run["first"]),
        "first_frame_clears": len(FULL_CLEAR.findall(run["first"])),
        "bytes_per_key": summary(sizes),
        "match_bytes_per_key": summary([sizes[i] for i in match]),
        "bytes_total": sum(sizes),
        "writes_per_key": summary([key["writes"] for key in keys]),
        "changed_cells_total": sum(cells),
        "bytes_per_changed_cell": sum(sizes) / max(1, sum(cells)),
        "bytes_per_changed_cell_by_key": cells_by_kind(sizes, cells, key_kinds(presses, len(keys))),
        "cursor_address_share": sum(len(code) for key in keys
                                    for code in CURSOR_ADDRESS.findall(key["bytes"]))
                                / max(1, sum(sizes)),
        "clears_after_first_frame": clears,
        "key_to_idle_ms": summary(plain),
        "peak_kb": run["peak_kb"],
        "exit_status": run["status"],
    }


def check_screens(presses, shown_default, shown_naive):
    """Problems: screens that differ between the builds or are not the screen the script expects."""
    problems = []
    if SCREEN_MARKS[1] not in screen_text(shown_default[0]):
        problems.append("the first frame is not the title menu")
    for i in range(1, min(len(shown_default), len(shown_naive))):
        if shown_default[i] != shown_naive[i]:
            problems.append(f"after key {i} the two builds show different screens")
    for i, (_, screen) in enumerate(presses[:-1]):
        if i + 1 < len(shown_default):
            if SCREEN_MARKS[screen] not in screen_text(shown_default[i + 1]):
                problems.append(f"after key {i + 1} the {SCREEN_NAMES[screen]} screen is not shown")
    return problems[:10]


def startup_times(binary, count):
    """Milliseconds from fork and exec to the complete title frame with the game idle."""
    times = []
    # Start-up includes creating the state directory and the run's journal.
    state = tempfile.mkdtemp(prefix="pinfall-meter-state-")
    for _ in range(count):
        shutil.rmtree(state, ignore_errors=True)
        game = Game(binary, 1, ("--state-dir", state))
        deadline = game.started + KEY_TIMEOUT
        while True:
            game.drain(0.0001)
            if b"2:Exit" in game.output and game.blocked_in_read():
                break
            if time.perf_counter() > deadline or not game.alive():
                raise RuntimeError("no title frame")
        times.append((time.perf_counter() - game.started) * 1000)
        os.write(game.fd, b"2")
        game.finish(time.perf_counter() + KEY_TIMEOUT)
    shutil.rmtree(state, ignore_errors=True)
    return times


def table(default, naive, startup):
    def ratio(a, b):
        return f"{100.0 * a / b:.1f}%" if b else "-"

    rows = []
    for label, field in (("bytes per key, match screen", "match_bytes_per_key"),
                         ("bytes per key, every screen", "bytes_per_key")):
        for stat in ("median", "p95", "max"):
            a, b = default[field][stat], naive[field][stat]
            rows.append((f"{label}, {stat}", f"{a:g}", f"{b:g}", ratio(a, b)))
    rows.append(("bytes in all, script", str(default["bytes_total"]), str(naive["bytes_total"]),
                 ratio(default["bytes_total"], naive["bytes_total"])))
    rows.append(("write calls per key, median", f"{default['writes_per_key']['median']:g}",
                 f"{naive['writes_per_key']['median']:g}", ""))
    rows.append(("bytes per changed cell", f"{default['bytes_per_changed_cell']:.2f}",
                 f"{naive['bytes_per_changed_cell']:.2f}", ""))
    for kind in default["bytes_per_changed_cell_by_key"]:
        rows.append((f"  keys {kind}", f"{default['bytes_per_changed_cell_by_key'][kind]:.2f}",
                     f"{naive['bytes_per_changed_cell_by_key'][kind]:.2f}", ""))
    rows.append(("cursor addressing, share of bytes",
                 f"{100 * default['cursor_address_share']:.0f}%",
                 f"{100 * naive['cursor_address_share']:.0f}%", ""))
    rows.append(("full-screen clears after first frame", str(default["clears_after_first_frame"]),
                 str(naive["clears_after_first_frame"]), ""))
    rows.append(("first frame bytes", str(default["first_frame_bytes"]),
                 str(naive["first_frame_bytes"]), ""))
    for stat in ("median", "p95"):
        rows.append((f"key to idle ms (Escape aside), {stat}",
                     f"{default['key_to_idle_ms'][stat]:.2f}",
                     f"{naive['key_to_idle_ms'][stat]:.2f}", ""))
    rows.append(("peak resident memory (VmHWM) kB", str(default["peak_kb"]), str(naive["peak_kb"]),
                 ""))
    if startup:
        rows.append((f"start-up to title frame ms, median of {len(startup)}",
                     f"{statistics.median(startup):.2f}", "", ""))
    width = max(len(row[0]) for row in rows)
    lines = [f"{'':{width}}  {'default':>10}  {'naive':>10}  {'default/naive':>13}"]
    lines += [f"{r[0]:{width}}  {r[1]:>10}  {r[2]:>10}  {r[3]:>13}" for r in rows]
    return "\n".join(lines)


def main():
    global ROWS, COLUMNS
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--game", required=True, help="the default build")
    parser.add_argument("--naive", required=True, help="the naive-redraw build")
    parser.add_argument("--keys-tool", required=True, help="pinfall_perf_keys")
    parser.add_argument("--seed", type=int, default=1, help="first seed to try for the script")
    parser.add_argument("--min-keys", type=int, default=300)
    parser.add_argument("--quick", action="store_true", help="a short script of a few dozen keys")
    parser.add_argument("--startups", type=int, default=0, help="start-ups to time (0: none)")
    parser.add_argument("--check", action="store_true", help="fail on a clear or >10%% bytes")
    parser.add_argument("--json", help="write the figures to this file")
    parser.add_argument("--size", default=f"{COLUMNS}x{ROWS}", help="the terminal, COLSxROWS")
    parser.add_argument("--no-worse-than", help="figures to compare bytes per changed cell with")
    args = parser.parse_args()
    COLUMNS, ROWS = (int(part) for part in args.size.split("x"))
    if shutil.which("tmux") is None:
        sys.exit("output_meter: tmux is needed as the screen model")

    seed, presses = load_script(args.keys_tool, args.quick, args.seed, args.min_keys)
    runs = {"default": play(args.game, seed, presses), "naive": play(args.naive, seed, presses)}
    with tempfile.TemporaryDirectory(prefix="pinfall-meter-") as workdir:
        shown = {name: screens_of(run, workdir, name) for name, run in runs.items()}
    figures = {name: measure_build(runs[name], shown[name], presses) for name in runs}
    problems = check_screens(presses, shown["default"], shown["naive"])
    for name, run in runs.items():
        if len(run["keys"]) != len(presses) or run["status"] != 0:
            problems.append(f"the {name} build played {len(run['keys'])} of {len(presses)} keys "
                            f"and ended with status {run['status']}")
    startup = startup_times(args.game, args.startups) if args.startups else []

    default, naive = figures["default"], figures["naive"]
    print(f"seed {seed}, {len(presses)} keys ({default['match_keys']} on the match screen), "
          f"{ROWS}x{COLUMNS} pseudo-terminal, TERM=xterm-256color")
    print(table(default, naive, startup))
    if args.json:
        with open(args.json, "w") as out:
            json.dump({"seed": seed, "keys": len(presses), "size": f"{COLUMNS}x{ROWS}",
                       "default": default, "naive": naive,
                       "startup_ms": startup, "problems": problems}, out, indent=2)

    if args.check:
        if default["clears_after_first_frame"]:
            problems.append(f"the default build cleared the whole screen "
                            f"{default['clears_after_first_frame']} times after its first frame")
        if default["bytes_total"] > naive["bytes_total"] / 10:
            problems.append("the default build wrote more than a tenth of the naive build's bytes")
        if default["match_bytes_per_key"]["median"] > naive["match_bytes_per_key"]["median"] / 10:
            problems.append("the default build's median bytes per match key is more than a tenth "
                            "of the naive build's")
    if args.no_worse_than:
        with open(args.no_worse_than) as other:
            before = json.load(other)
        mine, theirs = default["bytes_per_changed_cell"], before["default"]["bytes_per_changed_cell"]
        print(f"bytes per changed cell: {mine:.2f} at {COLUMNS}x{ROWS}, {theirs:.2f} at "
              f"{before.get('size', 'the other size')}")
        if mine > theirs:
            problems.append(f"more bytes per changed cell at {COLUMNS}x{ROWS} than at "
                            f"{before.get('size', 'the other size')}")
    for problem in problems:
        print("FAIL: " + problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
