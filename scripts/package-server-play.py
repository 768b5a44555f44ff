#!/usr/bin/env python3
"""Plays one key on an installed pinfall-server as a browser would: once the server answers, signs
a new player up over HTTP, opens the game's WebSocket with the session cookie, waits for the title
menu, sends "1" and checks that the player's journal in the server's data folder kept the key.

Usage: package-server-play.py HOST:PORT DATA_DIR
"""
import asyncio
import http.client
import json
import pathlib
import sys
import time

import websockets

NAME, PASSWORD = "packager", "a long enough password"


def wait_for_health(address):
    host, port = address.rsplit(":", 1)
    end = time.monotonic() + 15
    while time.monotonic() < end:
        try:
            connection = http.client.HTTPConnection(host, int(port), timeout=2)
            connection.request("GET", "/healthz")
            if connection.getresponse().read() == b"ok\n":
                return
        except OSError:
            pass
        time.sleep(0.1)
    raise SystemExit(f"the server on {address} did not answer")


def sign_up(address):
    host, port = address.rsplit(":", 1)
    connection = http.client.HTTPConnection(host, int(port), timeout=10)
    connection.request("POST", "/api/signup", json.dumps({"name": NAME, "password": PASSWORD}),
                       {"Content-Type": "application/json"})
    response = connection.getresponse()
    body = response.read()
    connection.close()
    if response.status != 200:
        raise SystemExit(f"sign-up answered {response.status}: {body!r}")
    return (response.getheader("Set-Cookie") or "").split(";")[0]


async def read_until(ws, text, limit=15.0):
    """The game's output until `text` appears in it."""
    seen = b""
    end = time.monotonic() + limit
    while text not in seen:
        if time.monotonic() > end:
            raise SystemExit(f"the game did not show {text!r}; it sent {seen[-400:]!r}")
        message = await asyncio.wait_for(ws.recv(), end - time.monotonic())
        if isinstance(message, bytes):
            seen += message
    return seen


def journal_keys(data):
    path = pathlib.Path(data, "players", NAME, "current.journal")
    if not path.exists():
        return []
    return [int(line.split()[1]) for line in path.read_text().splitlines() if line.startswith("k ")]


async def play_one_key(address, data):
    wait_for_health(address)
    cookie = sign_up(address)
    print(f"signed up {NAME}")
    async with websockets.connect(f"ws://{address}/ws/play", extra_headers={"Cookie": cookie},
                                  origin=f"http://{address}") as ws:
        await ws.send(json.dumps({"resize": [120, 30]}))
        await read_until(ws, b"1:")
        await ws.send(b"1")
        end = time.monotonic() + 10
        while journal_keys(data) != [ord("1")]:
            if time.monotonic() > end:
                raise SystemExit(f"the journal kept {journal_keys(data)}, not the key 1")
            try:
                await asyncio.wait_for(ws.recv(), 0.2)
            except asyncio.TimeoutError:
                pass
    print("played the key 1 over the WebSocket; the journal kept it")


if __name__ == "__main__":
    asyncio.run(play_one_key(sys.argv[1], sys.argv[2]))
