#!/usr/bin/env python3
"""pinfall-server's HTTP and WebSocket edges against real clients: HEAD answers, the headers of
every answer, oversized headers, JSON-only bodies, the public origins it answers to, watching a
name in any case, signing out and SIGTERM closing the sockets. Servers on free ports of 127.0.0.1
with private data directories.

Usage: server_protocol_test.py PINFALL_SERVER PINFALL
"""
import asyncio
import http.client
import json
import os
import pathlib
import socket
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from server_integration_test import (Checks, Screen, Server, messages_until_closed,  # noqa: E402
                                     open_terminal, refused, settle, upgrade_request)

PASSWORD = "a long password"
SAFETY_HEADERS = {
    "Referrer-Policy": "no-referrer",
    "Permissions-Policy": "camera=(), microphone=(), geolocation=(), payment=()",
    "Cross-Origin-Opener-Policy": "same-origin",
    "Server": "pinfall-server",
}


def raw_exchange(server, request, quiet=1.0):
    """Sends raw bytes on a new connection and returns all the server answers until it closes or
    stays quiet for `quiet` seconds."""
    with socket.create_connection(("127.0.0.1", server.port), timeout=quiet) as raw:
        raw.sendall(request)
        answer = b""
        try:
            while chunk := raw.recv(65536):
                answer += chunk
        except socket.timeout:
            pass
        return answer


def headers_of(answer):
    head = answer.split(b"\r\n\r\n", 1)[0].decode()
    lines = head.split("\r\n")
    return lines[0], {name: value.strip() for name, value in (line.split(":", 1) for line in lines[1:])}


async def play(server, cookie):
    ws = await open_terminal(server, "/ws/play", cookie)
    screen = Screen()
    await settle(ws, screen, until="1:")
    return ws, screen


async def head_answers_carry_no_body(server, state):
    connection = http.client.HTTPConnection("127.0.0.1", server.port, timeout=5)
    for path in ["/", "/healthz", "/api/records", "/no-such-page"]:
        connection.request("GET", path)
        got = connection.getresponse()
        body = got.read()
        connection.request("HEAD", path)
        head = connection.getresponse()
        assert head.status == got.status, (path, head.status, got.status)
        assert head.getheader("Content-Length") == str(len(body)), (path, head.getheaders())
        head.read()
    # After every HEAD on this kept-alive connection the next answer is read from its first byte.
    connection.request("GET", "/healthz")
    answer = connection.getresponse()
    assert (answer.status, answer.read()) == (200, b"ok\n")
    connection.close()
    # On the wire: the HEAD answer's header, then the GET's whole answer and nothing between.
    wire = raw_exchange(server, f"HEAD /healthz HTTP/1.1\r\nHost: {server.host}\r\n\r\n"
                                f"GET /healthz HTTP/1.1\r\nHost: {server.host}\r\n"
                                "Connection: close\r\n\r\n".encode())
    first, second = wire.split(b"\r\n\r\n", 1)
    assert second.startswith(b"HTTP/1.1 200"), wire


async def every_answer_carries_the_safety_headers(server, state):
    answers = {
        "page": server.request("GET", "/")[0],
        "interface": server.request("GET", "/api/records")[0],
        "error": server.request("GET", "/api/me")[0],
    }
    for what, response in answers.items():
        for name, value in SAFETY_HEADERS.items():
            assert response.getheader(name) == value, (what, name, response.getheaders())
        assert response.getheader("Strict-Transport-Security") is None, what
    # The WebSocket handshake names no library.
    status, headers = headers_of(raw_exchange(server, upgrade_request(server.host, "/ws/watch/nobody")))
    assert status.startswith("HTTP/1.1 101"), status
    assert headers.get("Server") == "pinfall-server", headers


async def oversized_headers(server, state):
    for request, status in [
        (f"GET / HTTP/1.1\r\nHost: {server.host}\r\nX: {'b' * 10000}\r\n\r\n", 431),
        (f"GET /{'a' * 9000} HTTP/1.1\r\nHost: {server.host}\r\n\r\n", 431),
    ]:
        line, _ = headers_of(raw_exchange(server, request.encode()))
        assert line.startswith(f"HTTP/1.1 {status} "), (line, request[:40])


async def post_bodies_only_as_json(server, state):
    body = json.dumps({"name": "ann", "password": PASSWORD})
    for kind in ["signup", "signin", "signout"]:
        for content_type in [None, "text/plain", "application/x-www-form-urlencoded",
                             "multipart/form-data; boundary=x"]:
            headers = {"Content-Type": content_type} if content_type else {}
            response, data = server.request("POST", f"/api/{kind}", body, headers)
            assert response.status == 415, (kind, content_type, response.status)
            assert "application/json" in json.loads(data)["error"]
    response, _ = server.request("POST", "/api/signup", body,
                                 {"Content-Type": "application/json; charset=utf-8"})
    assert response.status == 200, response.status


async def a_name_is_watched_in_any_case(server, state):
    status, cookie, _ = server.sign("signup", "Carla", PASSWORD)
    assert status == 200
    ws, screen = await play(server, cookie)
    for name in ["carla", "CARLA", "Carla"]:
        watcher = await open_terminal(server, f"/ws/watch/{name}")
        seen = Screen()
        await settle(watcher, seen, until="1:")
        assert {"watchers": 1} in await settle(ws, screen), name
        await watcher.close()
        await settle(ws, screen)
    state["carla"] = ws


async def signing_out_ends_the_sessions_sockets(server, state):
    status, first, _ = server.sign("signup", "dana", PASSWORD)
    assert status == 200
    status, second, _ = server.sign("signin", "dana", PASSWORD)
    assert status == 200
    ws, screen = await play(server, first)
    games = len(server.game_pids())
    out = {"Content-Type": "application/json"}
    assert server.request("POST", "/api/signout", "{}", {**out, "Cookie": second})[0].status == 200
    await settle(ws, screen)  # another session's end leaves this one playing
    assert ws.open
    assert server.request("POST", "/api/signout", "{}", {**out, "Cookie": first})[0].status == 200
    controls, close_frame = await messages_until_closed(ws)
    assert controls == [{"notice": "signed out"}] and close_frame, (controls, close_frame)
    for _ in range(50):
        if len(server.game_pids()) == games - 1:
            break
        await asyncio.sleep(0.1)
    assert len(server.game_pids()) == games - 1, "the game was hung up"
    assert await refused(server, "/ws/play", first) == 401


async def sigterm_closes_every_socket_with_a_notice(server, state):
    watcher = await open_terminal(server, "/ws/watch/carla")
    await settle(watcher, Screen(), until="1:")
    server.process.send_signal(15)
    for ws in [state["carla"], watcher]:
        controls, close_frame = await messages_until_closed(ws)
        assert controls[-1] == {"notice": "the server is restarting; your run is saved",
                                "reconnect": True}, controls
        assert close_frame is not None and close_frame.code == 1000, close_frame
    assert server.process.wait(timeout=20) == 0


async def only_the_public_origins_are_answered(data, checks):
    """A server told its public origin: a name of another site pointed at it (DNS rebinding) gets
    nothing, its own name gets the page with HSTS and Secure cookies."""
    server = Server(data, options=["--origin", "https://pinfall.example"])
    failed = checks.failed

    def ask(method, path, host, origin=None, body=None):
        headers = {"Host": host, **({"Origin": origin} if origin else {}),
                   **({"Content-Type": "application/json"} if body else {})}
        return server.request(method, path, body, headers)[0]

    async def a_rebound_name_gets_nothing():
        for host in ["rebound.example", server.host, f"rebound.example:{server.port}"]:
            assert ask("GET", "/", host).status == 421, host
            assert ask("GET", "/api/records", host).status == 421, host
        assert ask("GET", "/healthz", "rebound.example").status == 200, "the health check stays"
        line, _ = headers_of(raw_exchange(server, upgrade_request(f"rebound.example:{server.port}",
                                                                  "/ws/watch/ann")))
        assert line.startswith("HTTP/1.1 421 "), line

    async def its_own_name_is_served_over_tls_only():
        page = ask("GET", "/", "pinfall.example")
        assert page.status == 200, page.status
        assert page.getheader("Strict-Transport-Security") == "max-age=31536000"
        body = json.dumps({"name": "ann", "password": PASSWORD})
        assert ask("POST", "/api/signup", "pinfall.example", "http://rebound.example", body).status == 403
        assert ask("POST", "/api/signup", "pinfall.example", "http://pinfall.example", body).status == 403
        answer = ask("POST", "/api/signup", "Pinfall.Example", "https://pinfall.example", body)
        assert answer.status == 200, answer.status
        assert "; Secure" in answer.getheader("Set-Cookie"), answer.getheader("Set-Cookie")

    try:
        await checks.run("a name of another site gets nothing", a_rebound_name_gets_nothing)
        await checks.run("its own name is served over TLS only", its_own_name_is_served_over_tls_only)
    finally:
        checks.stop(server, "the server with a public origin")
        if checks.failed > failed:
            print(pathlib.Path(data, "server.log").read_text()[-4000:])


async def main():
    checks, state = Checks(), {}
    with tempfile.TemporaryDirectory(prefix="pinfall-server-protocol-") as data:
        server = Server(data)
        try:
            for name, check in [
                ("HEAD answers carry no body", head_answers_carry_no_body),
                ("every answer carries the safety headers", every_answer_carries_the_safety_headers),
                ("431 for oversized headers", oversized_headers),
                ("POST bodies only as JSON", post_bodies_only_as_json),
                ("a name is watched in any case", a_name_is_watched_in_any_case),
                ("signing out ends the session's sockets", signing_out_ends_the_sessions_sockets),
            ]:
                await checks.run(name, check, server, state)
            if "carla" in state:
                await checks.run("SIGTERM closes every socket with a notice",
                                 sigterm_closes_every_socket_with_a_notice, server, state)
        finally:
            server.kill()
            if checks.failed:
                print(pathlib.Path(data, "server.log").read_text()[-6000:])
    with tempfile.TemporaryDirectory(prefix="pinfall-server-origin-") as data:
        await only_the_public_origins_are_answered(data, checks)
    print(f"{checks.passed} passed, {checks.failed} failed")
    return 1 if checks.failed else 0


if __name__ == "__main__":
    sys.exit(asyncio.run(main()))
