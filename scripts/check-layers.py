#!/usr/bin/env python3
"""Checks that the includes between the source folders point one way: down the layers, never up.

Layers, lowest first: model (with the game state), mat, actions, opponent, rules, game (the pass),
run (the journal, replay, resume and the run's records),
ui (the terminal and the views drawn on it), app (the program and its entry point). A file may
include headers of its own folder and of the folders below it. Prints every include that points up
and exits with status 1 when there is one.

Usage: check-layers.py [SOURCE_DIR]   (default: the src folder next to this script's folder)
"""
import pathlib
import re
import sys

LAYERS = ["model", "mat", "actions", "opponent", "rules", "game", "run", "ui", "app"]
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)/[^"]+"')


def layer_of(source_dir, path):
    """The layer rank of a file: its folder's, or the top for files directly in the source dir."""
    relative = path.relative_to(source_dir)
    if len(relative.parts) == 1:
        return len(LAYERS) - 1
    return LAYERS.index(relative.parts[0]) if relative.parts[0] in LAYERS else None


def upward_includes(source_dir):
    problems = []
    for path in sorted(source_dir.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        rank = layer_of(source_dir, path)
        if rank is None:
            problems.append(f"{path}: folder is not a known layer")
            continue
        for number, line in enumerate(path.read_text().splitlines(), start=1):
            match = INCLUDE.match(line)
            if not match or match.group(1) not in LAYERS:
                continue
            if LAYERS.index(match.group(1)) > rank:
                problems.append(f"{path}:{number}: {LAYERS[rank]} includes {match.group(1)}: "
                                f"{line.strip()}")
    return problems


def main():
    default = pathlib.Path(__file__).resolve().parent.parent / "src"
    source_dir = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else default
    problems = upward_includes(source_dir)
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) point up the layers: " + " < ".join(LAYERS))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
