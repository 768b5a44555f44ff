#!/usr/bin/env python3
"""The page's files over HTTP from a real pinfall-server on a free port of 127.0.0.1: a query
string names the same file, a browser that takes gzip gets the build's compressed twin (which
unpacks to the very file), a copy whose tag is still good is answered 304 without a body, and the
page has its icon.

Usage: server_page_files_test.py PINFALL_SERVER PINFALL
"""
import gzip
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from server_integration_test import Server  # noqa: E402


def get(server, path, **headers):
    return server.request("GET", path, headers=headers)


def check(failures, label, condition):
    if not condition:
        failures.append(label)


def query_strings_name_the_same_file(server, failures):
    for plain, queried in [("/", "/?utm_source=x"), ("/", "/#top"), ("/xterm.mjs", "/xterm.mjs?v=2"),
                           ("/favicon.svg", "/favicon.svg?x=1&y=2")]:
        first, second = get(server, plain)[1], get(server, queried)
        check(failures, f"{queried} answers {second[0].status}", second[0].status == 200)
        check(failures, f"{queried} is not {plain}", second[1] == first)
    check(failures, "an unknown file is found", get(server, "/nothing.js?v=1")[0].status == 404)
    check(failures, "a twin is served by its own name", get(server, "/xterm.mjs.gz")[0].status == 404)


def gzip_when_taken(server, failures):
    plain_response, plain = get(server, "/xterm.mjs")
    packed_response, packed = get(server, "/xterm.mjs", **{"Accept-Encoding": "gzip, deflate, br"})
    check(failures, "the plain file is compressed", plain_response.getheader("Content-Encoding") is None)
    check(failures, "gzip is not sent", packed_response.getheader("Content-Encoding") == "gzip")
    check(failures, "the twin is not the file", gzip.decompress(packed) == plain)
    check(failures, f"the twin is {len(packed)} of {len(plain)} bytes", len(packed) * 3 < len(plain))
    check(failures, "no Vary", packed_response.getheader("Vary") == "Accept-Encoding")
    check(failures, "the tags are equal",
          plain_response.getheader("ETag") != packed_response.getheader("ETag"))
    refused = get(server, "/xterm.mjs", **{"Accept-Encoding": "gzip;q=0"})[0]
    check(failures, "gzip;q=0 gets gzip", refused.getheader("Content-Encoding") is None)


def unchanged_copies_are_not_sent_again(server, failures):
    for path, headers in [("/", {}), ("/xterm.mjs", {"Accept-Encoding": "gzip"})]:
        response, _ = get(server, path, **headers)
        tag = response.getheader("ETag")
        check(failures, f"{path} has no tag", tag and tag.startswith('"'))
        check(failures, f"{path} is kept unchecked",
              response.getheader("Cache-Control") == "no-cache")
        again, body = get(server, path, **headers, **{"If-None-Match": tag})
        check(failures, f"{path} with its tag answers {again.status}", again.status == 304)
        check(failures, f"{path}'s 304 has a body", body == b"")
        check(failures, f"{path}'s 304 lost its tag", again.getheader("ETag") == tag)
        stale = get(server, path, **headers, **{"If-None-Match": '"stale"'})[0]
        check(failures, f"{path} with a stale tag answers {stale.status}", stale.status == 200)
    api = get(server, "/api/games")[0]
    check(failures, "the interface is cached", api.getheader("Cache-Control") == "no-store")


def the_page_has_its_icon(server, failures):
    response, body = get(server, "/favicon.svg")
    check(failures, f"the icon answers {response.status}", response.status == 200)
    check(failures, "the icon's type", response.getheader("Content-Type") == "image/svg+xml")
    check(failures, "the icon is no picture", body.lstrip().startswith(b"<svg"))
    page = get(server, "/")[1]
    check(failures, "the page names no icon", b'rel="icon" href="/favicon.svg"' in page)


def main():
    passed = failed = 0
    with tempfile.TemporaryDirectory(prefix="pinfall-page-files-test-") as data:
        server = Server(data)
        try:
            for test in [query_strings_name_the_same_file, gzip_when_taken,
                         unchanged_copies_are_not_sent_again, the_page_has_its_icon]:
                failures = []
                test(server, failures)
                print(("ok   " if not failures else "FAIL ") + test.__name__)
                for failure in failures:
                    print("     " + failure)
                passed, failed = passed + (not failures), failed + bool(failures)
        finally:
            server.stop()
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
