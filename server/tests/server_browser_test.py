#!/usr/bin/env python3
"""The page in a real browser: headless Chromium (driven by Selenium) opens the page of a
pinfall-server on a free port of 127.0.0.1, signs up, plays keys in the terminal widget and reads
its rows from the widget's own buffer: the title menu, then a match. A screenshot of the page is
kept beside the test as server-page.png.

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


def wait_for(browser, text, limit=15):
    end = time.monotonic() + limit
    rows = ""
    while time.monotonic() < end:
        rows = browser.execute_script(ROWS_SCRIPT)
        if text in rows:
            return rows
        time.sleep(0.2)
    raise AssertionError(f"the terminal never showed {text!r}:\n{rows}")


def main():
    data = tempfile.mkdtemp(prefix="pinfall-browser-test-")
    port = free_port()
    args = [SERVER, "--listen", f"127.0.0.1:{port}", "--data", data, "--game", GAME]
    if os.geteuid() == 0:
        args.append("--allow-root")
    server = subprocess.Popen(args, stderr=open(os.path.join(data, "server.log"), "wb"))
    browser = None
    try:
        for _ in range(100):
            try:
                urllib.request.urlopen(f"http://127.0.0.1:{port}/healthz", timeout=2)
                break
            except OSError:
                time.sleep(0.05)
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
        rows = wait_for(browser, "STATS")
        assert "@" in rows and "&" in rows, rows
        browser.save_screenshot(SCREENSHOT)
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
