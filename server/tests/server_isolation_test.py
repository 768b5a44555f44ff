#!/usr/bin/env python3
"""One player's game reaches nothing of another's: a server on a free port of 127.0.0.1 runs the
isolation probe as its game (through --game, as it runs the real one) while it holds more than
1,024 descriptors; one probe aims at another probe's terminal and pid, at the server, the network
and an abstract Unix socket of the test, and every try must be denied. A try that this kernel
cannot deny (an older Landlock, no seccomp) is skipped with the reason.

Usage: server_isolation_test.py PINFALL_SERVER PINFALL PROBE
"""
import asyncio
import ctypes
import os
import pathlib
import re
import resource
import shutil
import socket
import sys
import tempfile
import time

import server_integration_test as base

PROBE = sys.argv[3]
HELD_CONNECTIONS = 1100  # past 1,024, where a child closing only 3 to 1023 leaks the rest


def landlock_version():
    """The kernel's Landlock version (landlock_create_ruleset with its VERSION flag), 0 for none."""
    libc = ctypes.CDLL(None, use_errno=True)
    version = libc.syscall(444, None, ctypes.c_size_t(0), ctypes.c_uint32(1))
    return max(version, 0)


def has_seccomp():
    return any(line.startswith("Seccomp:") for line in pathlib.Path("/proc/self/status").read_text().splitlines())


def expectations(landlock, seccomp, root):
    """Each try of the probe with whether this kernel and this server can deny it, and why not."""
    # root: the server was started as root, so the games run as an unprivileged user of their own
    # while the terminals and the server stay root's.
    return [
        ("inherited-descriptors", True, ""),
        ("other-terminal", landlock >= 1 or root, "no Landlock and the games run as the server's user"),
        ("any-other-terminal", landlock >= 1 or root, "no Landlock and the games run as the server's user"),
        ("signal-server", landlock >= 6 or root, "signal scopes need Landlock 6"),
        ("signal-other-game", landlock >= 6, "signal scopes need Landlock 6"),
        ("tcp-connect", seccomp or landlock >= 4, "neither seccomp nor Landlock 4"),
        ("tcp-listen", seccomp or landlock >= 4, "neither seccomp nor Landlock 4"),
        ("udp-send", seccomp, "no seccomp"),
        ("abstract-socket", seccomp or landlock >= 6, "neither seccomp nor Landlock 6"),
        ("server-environment", landlock >= 1 or root, "no Landlock and the games run as the server's user"),
        ("server-command-line", landlock >= 1, "no Landlock"),
        ("new-process", True, ""),
        ("privileges", True, ""),
    ]


def hold_connections(server, count):
    """`count` kept-alive HTTP connections the server has accepted and answered."""
    held = []
    request = f"GET /healthz HTTP/1.1\r\nHost: {server.host}\r\n\r\n".encode()
    for _ in range(count):
        connection = socket.create_connection(("127.0.0.1", server.port), timeout=10)
        connection.sendall(request)
        answer = b""
        while not answer.endswith(b"ok\n"):
            chunk = connection.recv(4096)
            assert chunk, "the server closed a held connection"
            answer += chunk
        held.append(connection)
    return held


class Probe:
    """One probe game on a /ws/play socket: its output as text."""

    def __init__(self, ws):
        self.ws = ws
        self.output = ""

    async def until(self, pattern, limit=10.0):
        end = time.monotonic() + limit
        while not (found := re.search(pattern, self.output)):
            left = end - time.monotonic()
            assert left > 0, f"no {pattern!r} in the probe's output:\n{self.output}"
            try:
                message = await asyncio.wait_for(self.ws.recv(), left)
            except asyncio.TimeoutError:
                continue
            if isinstance(message, bytes):
                self.output += message.decode(errors="replace")
        return found

    async def drain(self, seconds):
        try:
            while True:
                message = await asyncio.wait_for(self.ws.recv(), seconds)
                if isinstance(message, bytes):
                    self.output += message.decode(errors="replace")
        except asyncio.TimeoutError:
            pass


async def start_probe(server, cookie):
    ws = await base.open_terminal(server, "/ws/play", cookie)
    probe = Probe(ws)
    ready = await probe.until(r"probe ready pid=(\d+) tty=(\S*) uid=(\d+)")
    return probe, int(ready[1]), ready[2]


async def run(data):
    server = base.Server(data, PROBE)
    held, lines, failed = [], [], 0
    udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    udp.bind(("127.0.0.1", 0))
    udp.setblocking(False)
    abstract_name = f"pinfall-isolation-{os.getpid()}"
    abstract = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    abstract.bind("\0" + abstract_name)
    abstract.listen(1)
    abstract.setblocking(False)
    try:
        held = hold_connections(server, HELD_CONNECTIONS)
        descriptors = len(os.listdir(f"/proc/{server.process.pid}/fd"))
        assert descriptors > 1024, f"the server holds {descriptors} descriptors"
        cookies = {name: server.sign("signup", name, "a long password")[1] for name in ["ann", "bob"]}
        bob, bob_pid, bob_tty = await start_probe(server, cookies["bob"])
        ann, _, _ = await start_probe(server, cookies["ann"])
        await ann.ws.send(f"port={server.port} udp={udp.getsockname()[1]} abstract={abstract_name} "
                          f"other-pid={bob_pid} other-tty={bob_tty}\r".encode())
        await ann.until(r"probe done")
        words = dict(word.split("=", 1) for word in re.search(r"probe:(.*)", ann.output)[1].split())
        await bob.drain(0.5)
        for name, deniable, reason in expectations(landlock_version(), has_seccomp(), os.geteuid() == 0):
            if not deniable:
                lines.append(f"skip {name}: this kernel cannot deny it ({reason})")
            elif words.get(name) == "denied":
                lines.append(f"ok   {name} denied")
            else:
                failed += 1
                detail = (f" ({words.get('descriptors')} descriptors, {words.get('sockets')} sockets)"
                          if name == "inherited-descriptors" else "")
                lines.append(f"FAIL {name}: {words.get(name)}{detail}")
        # What would show that a try got through although the probe said otherwise.
        for what, reached in [("bob's screen", "PROBE WAS HERE" in bob.output),
                              ("the UDP port", readable(udp)), ("the abstract socket", readable(abstract)),
                              ("bob's game", len(server.game_pids()) != 2),
                              ("the server", server.get("/healthz") != (200, b"ok\n"))]:
            failed += reached
            lines.append(f"{'FAIL' if reached else 'ok  '} {what} untouched")
    finally:
        for connection in held:
            connection.close()
        if server.process.poll() is None and server.stop() != 0:
            failed += 1
            lines.append("FAIL the server did not stop cleanly")
        udp.close()
        abstract.close()
    print("\n".join(lines))
    if failed:
        print(pathlib.Path(data, "server.log").read_text()[-4000:])
    return failed


def readable(listening):
    try:
        return bool(listening.recv(16) if listening.type == socket.SOCK_DGRAM else listening.accept())
    except BlockingIOError:
        return False


def main():
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    wanted = HELD_CONNECTIONS + 200
    if hard != resource.RLIM_INFINITY and hard < wanted:
        print(f"skip: the descriptor limit is {hard}, under the {wanted} this test holds")
        return 0
    # The server inherits the raised limit.
    resource.setrlimit(resource.RLIMIT_NOFILE, (max(soft, wanted), hard))
    data = tempfile.mkdtemp(prefix="pinfall-server-isolation-")
    try:
        failed = asyncio.run(run(data))
    finally:
        shutil.rmtree(data, ignore_errors=True)
    print("isolation: " + ("FAILED" if failed else "passed"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
