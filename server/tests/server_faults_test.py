#!/usr/bin/env python3
"""pinfall-server when its disk fails it and when a game leaves odd files in its own folder: each
case on a server of its own (a free port of 127.0.0.1, a private data directory), which must go on
serving, keep every account it has and say what it refused.

Usage: server_faults_test.py PINFALL_SERVER PINFALL
"""
import asyncio
import errno
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from server_integration_test import Checks, Server, messages_until_closed, open_terminal  # noqa: E402

PASSWORD = "a long password"


async def start_and_read(server, path, cookie=None):
    ws = await open_terminal(server, path, cookie)
    return (await messages_until_closed(ws))[0]


def log_of(data):
    return pathlib.Path(data, "server.log").read_text()


def me(server, cookie):
    response, body = server.request("GET", "/api/me", headers={"Cookie": cookie})
    return response.status, body


async def planted_files_are_never_followed_nor_waited_on(data):
    """What a game may leave in its own folder (a FIFO, links to a device, out of the folder or to
    themselves) as its live journal or its run summaries: the server reads none of it, waits on
    none of it and goes on."""
    ann = pathlib.Path(data, "players", "ann")
    bob = pathlib.Path(data, "players", "bob")
    for player in (ann, bob):
        (player / "runs").mkdir(parents=True)
    (bob / "current.journal").write_text("bob's live run\n")
    (bob / "runs" / "b.journal").write_text("bob's run\n")
    (bob / "runs" / "b.journal.summary").write_text("won=9 tournaments=9 keys=40\n")
    runs = ann / "runs"
    (runs / "a.journal").write_text("ann's run\n")
    (runs / "a.journal.summary").write_text("won=1 tournaments=1 keys=30\n")
    os.mkfifo(runs / "fifo.journal.summary")
    (runs / "zero.journal.summary").symlink_to("/dev/zero")
    (runs / "bob.journal.summary").symlink_to(bob / "runs" / "b.journal.summary")
    (runs / "large.journal.summary").write_text("keys=5 " * 2000)
    (runs / "out.journal").symlink_to(bob / "runs" / "b.journal")
    cy = pathlib.Path(data, "players", "cy")
    cy.mkdir()
    (cy / "runs").symlink_to(bob / "runs")  # a whole folder of another player's runs
    server = Server(data)  # the runs are indexed soon after the start
    try:
        for _ in range(50):
            response, body = server.request("GET", "/api/records")
            assert response.status == 200, response.status
            listed = sorted((record["name"], record["run"]) for record in json.loads(body))
            if listed:
                break
            await asyncio.sleep(0.1)
        assert listed == [("ann", "a.journal"), ("bob", "b.journal")], listed
        controls = await start_and_read(server, "/ws/watch/ann/out.journal")
        assert controls == [{"error": "no such run"}], controls

        journal = ann / "current.journal"
        plants = {
            "a link to itself": lambda: journal.symlink_to(journal.name),
            "a FIFO": lambda: os.mkfifo(journal),
            "a link to /dev/zero": lambda: journal.symlink_to("/dev/zero"),
            "a link to another player's journal": lambda: journal.symlink_to(bob / "current.journal"),
        }
        for what, plant in plants.items():
            plant()
            controls = await start_and_read(server, "/ws/watch/ann")
            assert controls == [{"error": "no live run"}], (what, controls)
            assert server.get("/healthz") == (200, b"ok\n"), what
            journal.unlink()
        assert server.stop() == 0, "the server did not stop cleanly"
    finally:
        server.kill()


async def a_deleted_database_refuses_writes(data):
    """accounts.db deleted under the running server: sign-ups and sign-ins are refused and logged
    instead of being stored in a file no next start will find; a session in hand stays."""
    server = Server(data)
    try:
        status, cookie, _ = server.sign("signup", "ann", PASSWORD)
        assert status == 200, status
        os.remove(os.path.join(data, "accounts.db"))
        status, _, header = server.sign("signup", "bob", PASSWORD)
        assert (status, header) == (503, ""), (status, header)
        status, _, header = server.sign("signin", "ann", PASSWORD, cookie)
        assert (status, header) == (503, ""), (status, header)
        assert me(server, cookie) == (200, b'{"name":"ann"}')
        log = log_of(data)
        assert "cannot store the account of bob: the database file was deleted" in log, log
        assert "cannot store a session of ann: the database file was deleted" in log, log
        assert server.stop() == 0, "the server did not stop cleanly"
    finally:
        server.kill()


def private_tmpfs(mount_point, size, inodes):
    """A command line that runs the rest on a small tmpfs of its own at `mount_point`, in a mount
    namespace of its own (a user namespace too when not root): nothing else sees it."""
    mount = (f'mount -t tmpfs -o size={size},nr_inodes={inodes},mode=0700 pinfall-test "$0"'
             ' && exec "$@"')
    user = [] if os.geteuid() == 0 else ["--map-root-user"]
    return ["unshare", "--mount", *user, "--propagation", "private", "sh", "-c", mount, mount_point]


def fill(folder, what):
    """Fills the disk under `folder` with one file ("space") or with empty files ("inodes")."""
    folder.mkdir(exist_ok=True)
    try:
        if what == "space":
            with open(folder / "space", "wb") as out:
                while True:
                    out.write(b"\0" * 65536)
                    out.flush()
        for number in range(100000):
            (folder / f"inode{number}").touch()
    except OSError as error:
        assert error.errno == errno.ENOSPC, error
        return
    raise AssertionError("the disk did not fill")


async def a_full_disk_loses_nothing(data):
    """No space and no inode left: a new player's game is refused, a sign-in keeps the session the
    browser has, a sign-up is refused, all said in the log; with space again, all works."""
    mount = os.path.join(data, "disk")
    os.mkdir(mount)
    os.chmod(data, 0o711)  # a server started as root checks that its games' user gets through
    if subprocess.run(private_tmpfs(mount, "1m", 64) + ["true"], capture_output=True).returncode:
        print("skip a full disk: this system lets no test mount a tmpfs of its own")
        return
    server = Server(data, options=["--data", mount], wrapper=private_tmpfs(mount, "1m", 64))
    try:
        status, cookie, _ = server.sign("signup", "ann", PASSWORD)
        assert status == 200, status
        seen = pathlib.Path(f"/proc/{server.process.pid}/root{mount}")
        fill(seen / "filler", "space")
        fill(seen / "filler", "inodes")
        controls = await start_and_read(server, "/ws/play", cookie)
        assert controls == [{"error": "the game cannot start: the server cannot store it now"}], controls
        status, _, header = server.sign("signin", "ann", PASSWORD, cookie)
        assert (status, header) == (503, ""), (status, header)
        assert me(server, cookie) == (200, b'{"name":"ann"}')
        assert server.sign("signup", "bob", PASSWORD)[0] == 503
        log = log_of(data)
        for line in ["game of ann failed to start: its folder cannot be made: No space left",
                     "cannot store a session of ann: database or disk is full",
                     "cannot store the account of bob: database or disk is full"]:
            assert line in log, log
        shutil.rmtree(seen / "filler")
        assert server.sign("signup", "bob", PASSWORD)[0] == 200
        assert server.sign("signin", "ann", PASSWORD)[0] == 200
        assert server.stop() == 0, "the server did not stop cleanly"
    finally:
        server.kill()


async def main():
    checks = Checks()
    for name, check in [
        ("planted files are never followed nor waited on", planted_files_are_never_followed_nor_waited_on),
        ("a deleted database refuses writes", a_deleted_database_refuses_writes),
        ("a full disk loses nothing", a_full_disk_loses_nothing),
    ]:
        data = tempfile.mkdtemp(prefix="pinfall-server-faults-")
        failed = checks.failed
        try:
            await checks.run(name, check, data)
            if checks.failed > failed:
                print(log_of(data)[-4000:])
        finally:
            shutil.rmtree(data, ignore_errors=True)
    print(f"{checks.passed} passed, {checks.failed} failed")
    return 1 if checks.failed else 0


if __name__ == "__main__":
    sys.exit(asyncio.run(main()))
