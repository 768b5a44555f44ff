#!/usr/bin/env python3
"""The include check: the source tree passes it; a small clean tree passes it, and each rule fails
on one include planted in a copy of that tree, naming the include.

Usage: check_layers_test.py CHECK_SCRIPT SOURCE_DIR
"""
import pathlib
import subprocess
import sys
import tempfile

# A small tree with a file in each kind of folder, every include pointing down, in order and
# used.
CLEAN_TREE = {
    "src/store/files.h": "#pragma once\nbool readSmallFile(const char* path);\n",
    "src/store/files.cpp": '#include "store/files.h"\n',
    "src/model/limb.h": ("#pragma once\nenum LimbId { Neck, Core };\nenum class Side { Player };\n"
                         "struct Limb {\n    int fatigue = 0;\n};\n"),
    "src/model/game_state.h": ('#pragma once\n#include "model/limb.h"\n'
                               "struct Game {\n    LimbId limb;\n    int turn = 0;\n};\n"),
    "src/model/game_state.cpp": '#include "model/game_state.h"\n',
    "src/mat/mat.h": '#pragma once\n#include "model/game_state.h"\nbool inReach(const Game&);\n',
    "src/game/game.h": '#pragma once\n#include "model/game_state.h"\nvoid runPass(Game& game);\n',
    "src/game/screens.h": ('#pragma once\n#include "model/game_state.h"\n'
                           "const char* screenText(const Game& game);\n"),
    "src/game/game.cpp": '#include "game/game.h"\n#include "mat/mat.h"\n',
    "src/run/journal.h": ('#pragma once\n#include "game/game.h"\n#include "store/files.h"\n'
                          "inline void replay(Game& game) { runPass(game); }\n"
                          'inline bool saved() { return readSmallFile("journal"); }\n'),
    "src/ui/terminal/windows.h": "#pragma once\ninline constexpr int kScreenRows = 30;\n",
    "src/ui/views/match_view.h": ('#pragma once\n#include "model/game_state.h"\n'
                                  '#include "ui/terminal/windows.h"\n'
                                  "void drawMat(const Game& game, int rows = kScreenRows);\n"),
    "src/app/main.cpp": '#include "run/journal.h"\n#include "ui/views/match_view.h"\n',
    "server/accounts.h": "#pragma once\nstruct Accounts {};\n",
    "server/server.h": "#pragma once\nstruct Server {};\n",
    "server/server.cpp": '#include "server.h"\n#include "run/journal.h"\n',
}
CLEAN_ORDER = """[store]
files
[model]
limb
game_state
[mat]
mat
[game]
game
screens
[run]
journal
[ui/terminal]
windows
[ui/views]
match_view
[app]
main
[server]
accounts
server
"""

# (what is planted, file, line appended to it (or the order file's new text), what the check
# says: a piece of its report, or None where the tree still passes).
CASES = [
    ("an include up the layers", "src/model/limb.h", '#include "mat/mat.h"',
     "src/model/limb.h:7: model includes mat, which is above it"),
    ("an include of a folder of no layer", "src/mat/mat.h", '#include "extra/thing.h"',
     "mat includes extra, which is not a known layer"),
    ("a file in a folder of no layer", "src/extra/thing.cpp", '#include "model/limb.h"',
     "folder extra is not a known layer"),
    ("a file directly in the terminal layer's folder", "src/ui/thing.cpp",
     '#include "ui/terminal/windows.h"', "folder ui is not a known layer"),
    ("the model on the file system", "src/model/game_state.cpp", '#include "store/files.h"',
     "model includes store: the model knows no file system"),
    ("the store on the model", "src/store/files.cpp", '#include "model/limb.h"',
     "store includes model, which is above it"),
    ("a view on the pass", "src/ui/views/match_view.h", '#include "game/game.h"',
     "ui/views includes game: views draw"),
    ("a view on the screen table's texts", "src/ui/views/match_view.cpp",
     '#include "game/screens.h"', None),
    ("a view on the run's record", "src/ui/views/match_view.h", '#include "run/journal.h"',
     "ui/views includes run: views draw"),
    ("a view on the file system", "src/ui/views/match_view.h", '#include "store/files.h"',
     "ui/views includes store: views draw"),
    ("the terminal on the game", "src/ui/terminal/windows.h", '#include "model/game_state.h"',
     "ui/terminal includes model: the terminal knows nothing of the game"),
    ("the terminal on a view", "src/ui/terminal/windows.h", '#include "ui/views/match_view.h"',
     "ui/terminal includes ui/views, which is above it"),
    ("the server on a view", "server/server.cpp", '#include "ui/views/match_view.h"',
     "server includes ui/views: the server links no terminal code"),
    ("the program on the server", "src/app/main.cpp", '#include "server/server.h"',
     "app includes server, which is not a known layer"),
    ("an include of a file higher in its folder", "src/model/limb.h",
     '#include "model/game_state.h"', "src/model/limb.h:7: limb includes game_state, which is "
     "not lower in the order of [model]"),
    ("a server file including one higher in its folder", "server/accounts.h",
     '#include "server.h"', "accounts includes server, which is not lower in the order of "
     "[server]"),
    ("a file missing from the order", "src/model/dice.h", "#pragma once",
     "src/model/dice: missing from the order of [model]"),
    ("a name in the order without a file", "ORDER", CLEAN_ORDER.replace("limb\n", "limb\ndice\n"),
     "[model] lists dice, which has no file"),
    ("a folder in the order without files", "ORDER", CLEAN_ORDER + "[rules]\nturn_clock\n",
     "[rules] is a folder without files"),
    ("an include passed through", "src/game/game.h", '#include "mat/mat.h"',
     "src/game/game.h:4: uses no name of mat/mat.h"),
    ("an include used only in a comment", "src/game/game.h",
     '#include "store/files.h"\n// readSmallFile(path)', "uses no name of store/files.h"),
    ("a name used only in a literal", "src/game/game.h",
     '#include "store/files.h"\ninline const char* kName = "readSmallFile";',
     "uses no name of store/files.h"),
    ("a name declared inside a class only", "src/run/journal.h",
     '#include "model/limb.h"\ninline int fatigueOf(int fatigue) { return fatigue; }',
     "uses no name of model/limb.h"),
    ("an enumerator of an unscoped enum", "src/game/game.h",
     '#include "model/limb.h"\ninline constexpr int kFirst = Neck;', None),
    ("an enumerator of a scoped enum alone", "src/game/game.h",
     '#include "model/limb.h"\ninline constexpr int Player = 0;', "uses no name of model/limb.h"),
    ("a function of the included header", "src/mat/mat.h",
     '#include "store/files.h"\ninline bool loaded() { return readSmallFile("x"); }', None),
]


def plant(root, file, text):
    if file == "ORDER":
        (root / f"{file.lower()}.txt").write_text(text)
        return
    path = root / file
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text((path.read_text() if path.exists() else "") + text + "\n")


def make_tree(root):
    for file, text in CLEAN_TREE.items():
        plant(root, file, text.rstrip("\n"))
    plant(root, "ORDER", CLEAN_ORDER)


def run_check(script, source_dir, root=None):
    command = [sys.executable, str(script), str(source_dir)]
    if root is not None:
        command += ["--order", str(root / "order.txt")]
    return subprocess.run(command, capture_output=True, text=True, check=False)


def case_failures(script):
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        clean = pathlib.Path(scratch) / "clean"
        make_tree(clean)
        result = run_check(script, clean / "src", clean)
        if result.returncode != 0:
            failures.append("the clean tree fails the check:\n" + result.stdout + result.stderr)
    for name, file, text, expected in CASES:
        with tempfile.TemporaryDirectory() as scratch:
            root = pathlib.Path(scratch)
            make_tree(root)
            for planted_file, planted_text in (file if isinstance(file, list) else [(file, text)]):
                plant(root, planted_file, planted_text)
            result = run_check(script, root / "src", root)
            wanted = 0 if expected is None else 1
            if result.returncode != wanted or (expected and expected not in result.stdout):
                failures.append(f"{name}: status {result.returncode}, wanted {wanted}"
                                f"{'' if expected is None else ' saying ' + repr(expected)}:\n"
                                f"{result.stdout}{result.stderr}")
    return failures


def main():
    script, source_dir = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    failures = case_failures(script)
    tree = run_check(script, source_dir)
    if tree.returncode != 0:
        failures.append("the source tree fails the check:\n" + tree.stdout + tree.stderr)
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
