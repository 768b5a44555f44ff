#!/usr/bin/env python3
"""The page in a real browser: headless Chromium (driven by Selenium) opens the page of a
pinfall-server on a free port of 127.0.0.1, signs up, plays keys in the terminal widget and reads
its rows from the widget's own buffer: the title menu, then a match. A watcher joining and leaving
shows in the page; when the server goes away and comes back, the page reconnects by itself and
the game offers to continue. A screenshot of the page is kept beside the test as server-page.png.

Usage: server_browser_test.py PINFALL_SERVER PINFALL SCREENSHOT
"""
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By

SERVER, GAME, SCREENSHOT = sys.argv[1], sys.argv[2], sys.argv[3]

ROWS_SCRIPT = """
const buffer = term.buffer.active;
const rows = [];
for (let y = 0; y < term.rows; ++y) rows.push(buffer.getLine(buffer.viewportY + y).translateToString(true));
return rows.join("\\n");
"""


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_for(browser, *texts, limit=15):
    """The terminal's rows once they show every one of `texts`: a screen arrives in several frames,
    so one text of it can show while the rest is still the screen before."""
    end = time.monotonic() + limit
    rows = ""
    while time.monotonic() < end:
        rows = browser.execute_script(ROWS_SCRIPT)
        if all(text in rows for text in texts):
            return rows
        time.sleep(0.2)
    raise AssertionError(f"the terminal never showed {texts!r}:\n{rows}")


def wait_until(browser, script, expected, limit=10):
    end = time.monotonic() + limit
    value = None
    while time.monotonic() < end:
        value = browser.execute_script(script)
        if value == expected:
            return
        time.sleep(0.1)
    raise AssertionError(f"{script} gave {value!r}, not {expected!r}")


def start_server(port, data):
    args = [SERVER, "--listen", f"127.0.0.1:{port}", "--data", data, "--game", GAME]
    if os.geteuid() == 0:
        args.append("--allow-root")
    server = subprocess.Popen(args, stderr=open(os.path.join(data, "server.log"), "ab"))
    for _ in range(100):
        try:
            urllib.request.urlopen(f"http://127.0.0.1:{port}/healthz", timeout=2)
            break
        except OSError:
            time.sleep(0.05)
    return server


def join_as_watcher(port, name):
    """A watcher's WebSocket, opened by hand: it counts from the handshake on."""
    raw = socket.create_connection(("127.0.0.1", port), timeout=5)
    raw.sendall((f"GET /ws/watch/{name} HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\n"
                 f"Origin: http://127.0.0.1:{port}\r\nUpgrade: websocket\r\n"
                 "Connection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
                 "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n").encode())
    assert raw.recv(4096).startswith(b"HTTP/1.1 101"), "the watcher was not let in"
    return raw


WATCHERS = "return document.getElementById('watchers').textContent"


def main():
    data = tempfile.mkdtemp(prefix="pinfall-browser-test-")
    port = free_port()
    server = start_server(port, data)
    browser = None
    try:
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for flag in ["--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=1400,900",
                     f"--user-data-dir={data}/browser"]:
            options.add_argument(flag)
        browser = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        browser.get(f"http://127.0.0.1:{port}/")
        browser.find_element(By.ID, "name").send_keys("carla")
        browser.find_element(By.ID, "password").send_keys("a long password")
        browser.find_element(By.ID, "signup-button").click()
        wait_for(browser, "1:")
        size = browser.execute_script("return [term.cols, term.rows]")
        assert size[0] >= 120 and size[1] >= 30, f"the window fits a terminal of {size} only"
        focused = browser.switch_to.active_element
        assert "xterm" in (focused.get_attribute("class") or ""), "the keys go to the terminal"
        focused.send_keys("1")
        wait_for(browser, "STATS", "@", "&")
        browser.save_screenshot(SCREENSHOT)
        watcher = join_as_watcher(port, "carla")
        wait_until(browser, WATCHERS, "1 watching")
        watcher.close()
        wait_until(browser, WATCHERS, "")
        # The server goes (every game hung up) and comes back on the same port.
        server.send_signal(signal.SIGTERM)
        assert server.wait(timeout=20) == 0
        server = start_server(port, data)
        wait_for(browser, "AN UNFINISHED RUN WAS FOUND", limit=30)
        browser.switch_to.active_element.send_keys("1")
        wait_for(browser, "STATS", "@", "&")
        print("1 passed, 0 failed")
        return 0
    except Exception as error:  # noqa: BLE001 - reported with the server's log
        print(f"FAIL {type(error).__name__}: {error}")
        print(open(os.path.join(data, "server.log")).read()[-2000:])
        print("0 passed, 1 failed")
        return 1
    finally:
        if browser:
            browser.quit()
        server.send_signal(signal.SIGTERM)
        server.wait(timeout=20)
        shutil.rmtree(data, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
