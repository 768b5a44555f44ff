#!/usr/bin/env python3
"""The include-direction check: the source tree passes it, and a copy of the tree with one include
pointing up the layers fails it, naming that include.

Usage: check_layers_test.py CHECK_SCRIPT SOURCE_DIR
"""
import pathlib
import shutil
import subprocess
import sys
import tempfile


def run_check(script, source_dir):
    return subprocess.run([sys.executable, str(script), str(source_dir)], capture_output=True,
                          text=True, check=False)


def main():
    script, source_dir = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    failures = []
    clean = run_check(script, source_dir)
    if clean.returncode != 0:
        failures.append("the source tree fails the check:\n" + clean.stdout)
    with tempfile.TemporaryDirectory() as scratch:
        copy = pathlib.Path(scratch) / "src"
        shutil.copytree(source_dir, copy)
        broken = copy / "model" / "wrestler.h"
        broken.write_text(broken.read_text() + '#include "ui/app.h"\n')
        upward = run_check(script, copy)
        if upward.returncode != 1:
            failures.append(f"an upward include passed the check (status {upward.returncode})")
        if "model/wrestler.h" not in upward.stdout or "model includes ui" not in upward.stdout:
            failures.append("the check did not name the upward include:\n" + upward.stdout)
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
