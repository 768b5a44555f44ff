#!/usr/bin/env python3
"""The page in a real browser: headless Chromium (driven by Selenium) opens the page of a
pinfall-server on a free port of 127.0.0.1 and reads the terminal's rows from the widget's own
buffer. It signs up with the keyboard alone and plays; sees a watcher come and go; fits the game
at several window sizes and refits on a resize; continues the run after a reload; shows what
happened when another tab takes the game over, when a watcher stops watching and when another tab
signs out; copies a selection with Ctrl-C while the game goes on; reconnects after the server
restarts, and stops trying once the session has ended; and runs axe-core on the signed-out,
playing and watching pages. A screenshot of the page is kept beside the test as server-page.png.

Usage: server_browser_test.py PINFALL_SERVER PINFALL SCREENSHOT
"""
import os
import shutil
import socket
import sys
import tempfile
import time
import urllib.request

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from server_integration_test import Server, upgrade_request

SERVER, GAME, SCREENSHOT = sys.argv[1], sys.argv[2], sys.argv[3]
AXE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web", "node_modules",
                   "axe-core", "axe.min.js")
SIZE_NOTICE = "pinfall needs a terminal of"

ROWS_SCRIPT = """
const term = pinfall.term, buffer = term.buffer.active;
const rows = [];
for (let y = 0; y < term.rows; ++y) rows.push(buffer.getLine(buffer.viewportY + y).translateToString(true));
return rows.join("\\n");
"""
SIZE_SCRIPT = "return [pinfall.term.cols, pinfall.term.rows, pinfall.term.options.fontSize]"
# What tells the two layouts of the match screen apart: the classic one heads its awareness panel
# and spells out each limb's fatigue; the compact one shows one limb list at a time, with the key
# that flips it, and the help and coach hints on one row below the mat.
CLASSIC_MARKS = ("BODY AWARENESS", "Fatigue:")
COMPACT_MARKS = ("STATS (you)  w flips", "ACTIONS", "? help  Tab coach", "Current Turn:")
OVERLAY_SCRIPT = """
const overlay = document.getElementById('overlay');
return overlay.hidden ? '' : overlay.innerText;
"""


def poll(read, done, limit, what):
    end = time.monotonic() + limit
    value = None
    while time.monotonic() < end:
        value = read()
        if done(value):
            return value
        time.sleep(0.2)
    raise AssertionError(f"{what}: still {value!r}")


def wait_for(browser, *texts, limit=15):
    """The terminal's rows once they show every one of `texts`: a screen arrives in several frames,
    so one text of it can show while the rest is still the screen before."""
    return poll(lambda: browser.execute_script(ROWS_SCRIPT),
                lambda rows: all(text in rows for text in texts), limit,
                f"the terminal never showed {texts!r}")


def wait_until(browser, script, expected, limit=10):
    poll(lambda: browser.execute_script(script), lambda value: value == expected, limit, script)


def wait_overlay(browser, *texts, limit=15):
    return poll(lambda: browser.execute_script(OVERLAY_SCRIPT),
                lambda text: all(t in text for t in texts), limit,
                f"the overlay never said {texts!r}")


def open_browser(profile, width=1400, height=900):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ["--headless=new", "--no-sandbox", "--disable-gpu", f"--window-size={width},{height}",
                 f"--user-data-dir={profile}"]:
        options.add_argument(flag)
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


def set_viewport(browser, width, height):
    """The window's inner size to `width` x `height` (headless windows have no frame, but say so
    exactly rather than assume it)."""
    inner = "return [innerWidth, innerHeight]"
    outer = browser.get_window_size()
    now = browser.execute_script(inner)
    frame = [outer["width"] - now[0], outer["height"] - now[1]]
    browser.set_window_size(width + frame[0], height + frame[1])
    poll(lambda: browser.execute_script(inner), lambda size: size == [width, height], 5,
         f"the window is not {width}x{height}")


def join_as_watcher(port, name):
    """A watcher's WebSocket, opened by hand: it counts from the handshake on."""
    raw = socket.create_connection(("127.0.0.1", port), timeout=5)
    raw.sendall(upgrade_request(f"127.0.0.1:{port}", f"/ws/watch/{name}"))
    assert raw.recv(4096).startswith(b"HTTP/1.1 101"), "the watcher was not let in"
    return raw


def serious_violations(browser):
    """axe-core's serious and critical findings on the page as it is now."""
    if not browser.execute_script("return !!window.axe"):
        browser.execute_script(open(AXE).read())
    results = browser.execute_async_script(
        "const done = arguments[0]; axe.run(document).then((r) => done(r.violations), "
        "(e) => done([{id: 'axe failed', impact: 'critical', help: String(e), nodes: []}]));")
    return [f"{v['id']} ({v['impact']}): {v['help']} at "
            f"{[n.get('target') for n in v.get('nodes', [])][:3]}"
            for v in results if v.get("impact") in ("serious", "critical")]


WATCHERS = "return document.getElementById('watchers').textContent"


class Checks:
    def __init__(self, port, data):
        self.port, self.data = port, data
        self.url = f"http://127.0.0.1:{port}/"
        self.failures = []

    def accessible(self, browser, page):
        found = serious_violations(browser)
        assert not found, f"axe-core on the {page} page:\n  " + "\n  ".join(found)

    def sign_up_with_the_keyboard(self, browser):
        browser.get(self.url)
        wait_overlay(browser, "Sign in or create an account")
        focused = browser.switch_to.active_element
        assert focused.get_attribute("id") == "name", "the focus does not start in the name field"
        self.accessible(browser, "signed-out")
        # Shift+Tab back to the mode buttons, Space picks "New account", Tab to the name again.
        focused.send_keys(Keys.SHIFT, Keys.TAB)
        browser.switch_to.active_element.send_keys(Keys.SPACE)
        assert browser.execute_script(
            "return document.getElementById('password').autocomplete") == "new-password"
        browser.switch_to.active_element.send_keys(Keys.TAB, "carla", Keys.TAB, "a long password",
                                                   Keys.ENTER)
        wait_for(browser, "1:")
        assert browser.title == "pinfall: playing", browser.title
        focused = browser.switch_to.active_element
        assert "xterm" in (focused.get_attribute("class") or ""), "the keys go to the terminal"
        focused.send_keys("1")
        wait_for(browser, "STATS", "@", "&")
        self.accessible(browser, "playing")
        browser.save_screenshot(SCREENSHOT)

    def a_watcher_comes_and_goes(self, browser):
        watcher = join_as_watcher(self.port, "carla")
        wait_until(browser, WATCHERS, "1 watching")
        watcher.close()
        wait_until(browser, WATCHERS, "")

    def the_game_fits_every_window(self, browser):
        for width, height in [(1920, 1080), (1366, 768), (1280, 720), (1024, 768)]:
            set_viewport(browser, width, height)
            cols, rows, font = poll(lambda: browser.execute_script(SIZE_SCRIPT),
                                    lambda size: size[0] >= 120 and size[1] >= 30, 5,
                                    f"the classic screen does not fit {width}x{height}")
            assert font >= 11, f"{width}x{height} fits at a font of {font} px"
            print(f"{width}x{height}: a terminal of {cols}x{rows} at {font} px")
            self.shows_the_match(browser, CLASSIC_MARKS, COMPACT_MARKS[0], f"{width}x{height}")
        # A phone on its side: the page asks for the compact screen at a readable size, and the
        # game draws its compact layout there.
        set_viewport(browser, 844, 390)
        cols, rows, font = poll(lambda: browser.execute_script(SIZE_SCRIPT),
                                lambda size: size[0] >= 80 and size[1] >= 24 and size[1] < 30, 5,
                                "the compact screen is not asked for at 844x390")
        assert font >= 11, f"844x390 fits at a font of {font} px"
        print(f"844x390: a terminal of {cols}x{rows} at {font} px")
        self.shows_the_match(browser, COMPACT_MARKS, CLASSIC_MARKS[1], "844x390")
        # A phone upright: too narrow to play, and the page says what playing needs.
        set_viewport(browser, 390, 844)
        wait_overlay(browser, "Playing needs", "landscape")
        # From 1366x768 to 1280x720 and back: refitted without a reload.
        for width, height in [(1366, 768), (1280, 720), (1366, 768)]:
            set_viewport(browser, width, height)
            poll(lambda: browser.execute_script(SIZE_SCRIPT), lambda s: s[0] >= 120 and s[1] >= 30,
                 5, f"no refit at {width}x{height}")
            self.shows_the_match(browser, CLASSIC_MARKS, COMPACT_MARKS[0], f"{width}x{height}")
            assert not browser.execute_script(OVERLAY_SCRIPT), "the terminal stays dimmed"
        set_viewport(browser, 1400, 900)

    @staticmethod
    def shows_the_match(browser, marks, other_layout_mark, size):
        """The match screen drawn in the layout `marks` tell, once the game has redrawn at the new
        size (the other layout's mark is gone), with no size notice."""
        screen = poll(lambda: browser.execute_script(ROWS_SCRIPT),
                      lambda rows: all(mark in rows for mark in ("@", "&", *marks)) and
                      other_layout_mark not in rows, 15,
                      f"the match screen in the layout for {size} is not drawn")
        assert SIZE_NOTICE not in screen, size

    def ctrl_c_copies_a_selection(self, browser):
        browser.execute_cdp_cmd("Browser.grantPermissions", {
            "origin": self.url.rstrip("/"),
            "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        browser.execute_script("pinfall.term.selectLines(0, 2)")
        selected = browser.execute_script("return pinfall.term.getSelection()")
        browser.switch_to.active_element.send_keys(Keys.CONTROL, "c")
        copied = browser.execute_async_script(
            "navigator.clipboard.readText().then(arguments[0], (e) => arguments[0]('! ' + e))")
        assert copied.strip() == selected.strip() and copied.strip(), (copied, selected)
        time.sleep(0.5)
        wait_for(browser, "STATS", "@", "&")  # Ctrl-C did not reach the game

    def reload_continues(self, browser):
        browser.refresh()
        wait_for(browser, "AN UNFINISHED RUN WAS FOUND")
        browser.switch_to.active_element.send_keys("1")
        wait_for(browser, "STATS", "@", "&")

    def an_ended_session_stops_reconnecting(self, browser, server):
        """The session ends behind the page's back (signed out from elsewhere) while the server
        restarts: the page stops trying and asks to sign in; signing in continues the run."""
        cookie = next(c for c in browser.get_cookies() if c["name"] == "pinfall_session")
        request = urllib.request.Request(self.url + "api/signout", data=b"{}", method="POST",
                                         headers={"Cookie": f"pinfall_session={cookie['value']}",
                                                  "Content-Type": "application/json"})
        urllib.request.urlopen(request, timeout=5)
        assert server.stop() == 0
        server = Server(self.data, port=self.port)
        wait_overlay(browser, "Your session has ended", limit=30)
        time.sleep(3)
        assert "trying again" not in browser.execute_script(OVERLAY_SCRIPT), "still reconnecting"
        assert browser.switch_to.active_element.get_attribute("id") == "name"
        browser.switch_to.active_element.send_keys("carla", Keys.TAB, "a long password", Keys.ENTER)
        wait_for(browser, "AN UNFINISHED RUN WAS FOUND")
        browser.switch_to.active_element.send_keys("1")
        wait_for(browser, "STATS", "@", "&")
        return server

    def another_tab_takes_over_then_signs_out(self, browser):
        first = browser.current_window_handle
        browser.switch_to.new_window("tab")
        browser.get(self.url)
        wait_for(browser, "STATS", "@", "&")  # the live game, repainted for the new tab
        second = browser.current_window_handle
        browser.switch_to.window(first)
        wait_overlay(browser, "taken over by another tab", "Play here")
        assert browser.title == "pinfall: taken over", browser.title
        browser.switch_to.window(second)
        browser.find_element(By.ID, "signout").click()
        browser.switch_to.window(first)
        wait_overlay(browser, "signed out in another tab")
        assert browser.find_element(By.ID, "account").is_displayed(), "no sign-in form"
        browser.switch_to.window(second)
        browser.close()
        browser.switch_to.window(first)

    def a_watcher_stops_watching(self, browser, profile):
        watcher = open_browser(profile)
        try:
            watcher.get(self.url)
            button = poll(lambda: watcher.find_elements(By.CSS_SELECTOR, "button[aria-label='Watch carla']"),
                          bool, 10, "no Watch carla button")[0]
            # The list is refreshed in place: the button under the keyboard stays focused.
            watcher.execute_script("arguments[0].focus()", button)
            time.sleep(6)
            assert watcher.execute_script("return document.activeElement === arguments[0]", button), \
                "the refresh took the focus away"
            button.click()
            wait_for(watcher, "STATS", "@", "&")
            bar = watcher.find_element(By.ID, "watch-bar").text
            assert bar == "Watching carla · live · Stop", bar
            assert watcher.title == "pinfall: watching carla", watcher.title
            self.accessible(watcher, "watching")
            # Watching works on a phone upright too: the whole screen, in a small font.
            set_viewport(watcher, 390, 844)
            poll(lambda: watcher.execute_script(SIZE_SCRIPT), lambda s: s[0] >= 120 and s[1] >= 30,
                 5, "the watcher's terminal does not hold 120x30 at 390x844")
            wait_for(watcher, "STATS", "@", "&")
            watcher.switch_to.active_element.send_keys(Keys.ESCAPE)
            wait_overlay(watcher, "You stopped watching carla.", "Watch again")
        finally:
            watcher.quit()

    def own_run_has_no_watch_button(self, browser):
        poll(lambda: browser.execute_script(
            "return document.querySelector('#games tr[data-key=carla]') !== null"), bool, 10,
            "carla's run is not listed")
        assert not browser.find_elements(By.CSS_SELECTOR, "button[aria-label='Watch carla']")

    def restart_reconnects(self, browser, server):
        assert server.stop() == 0
        wait_overlay(browser, "trying again")
        assert browser.title == "pinfall: reconnecting", browser.title
        server = Server(self.data, port=self.port)
        wait_for(browser, "AN UNFINISHED RUN WAS FOUND", limit=30)
        browser.switch_to.active_element.send_keys("1")
        wait_for(browser, "STATS", "@", "&")
        return server


def main():
    data = tempfile.mkdtemp(prefix="pinfall-browser-test-")
    server = Server(data)
    browser = None
    checks = Checks(server.port, data)
    try:
        browser = open_browser(f"{data}/browser")
        checks.sign_up_with_the_keyboard(browser)
        checks.a_watcher_comes_and_goes(browser)
        checks.own_run_has_no_watch_button(browser)
        checks.the_game_fits_every_window(browser)
        checks.ctrl_c_copies_a_selection(browser)
        checks.a_watcher_stops_watching(browser, f"{data}/watcher")
        checks.reload_continues(browser)
        server = checks.restart_reconnects(browser, server)
        server = checks.an_ended_session_stops_reconnecting(browser, server)
        checks.another_tab_takes_over_then_signs_out(browser)
        print("1 passed, 0 failed")
        return 0
    except Exception as error:  # noqa: BLE001 - reported with the server's log
        print(f"FAIL {type(error).__name__}: {error}")
        if browser:
            browser.save_screenshot(SCREENSHOT.replace(".png", "-failed.png"))
        print(open(os.path.join(data, "server.log")).read()[-2000:])
        print("0 passed, 1 failed")
        return 1
    finally:
        if browser:
            browser.quit()
        server.stop()
        shutil.rmtree(data, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
