#!/usr/bin/env python3
"""Checks the includes between the source files: they point down the layers and down the order of
the files within a folder, and a header includes only what it uses itself.

- direction: the folders are layers, LAYERS lowest first; a subfolder listed there is a layer of
  its own, one not listed belongs to its parent's. A file includes headers of its own layer and of
  the layers below it, never above; files directly in the source folder are the program's (app).
  The server (the server folder next to the source folder) is above them all.
- FORBIDDEN: a layer that must not include another although it lies lower (the model knows no
  file system; the views draw from the model alone; the terminal knows no game; the server runs
  the game without linking the terminal's code); QUERIES, the headers of such a layer it may
  include all the same.
- order: the files of each folder have a declared order, lowest first (file-order.txt next to
  this script; a name stands for its .h and its .cpp). A file includes a file of its own folder
  only when that one is lower in the order (a .cpp its own .h too), so two files of one folder
  never call each other back. A file missing from the order, and a name in the order without a
  file, are reported.
- own use: for each #include "x/y.h" in a header, one of the names y.h declares appears in the
  including header outside comments, literals and include lines. An include passed through for
  the files that include the header is reported: they include y.h themselves.
Prints every problem with its file and line and exits with status 1 when there is one.

The names a header declares come from a simple scan, not a compiler: with the comments, literals
and the insides of every brace but a namespace's (a class's members, a function's body, an
initialiser) left out, it takes what is declared at namespace scope (classes, structs, unions,
enums and the enumerators of unscoped ones, aliases, typedefs, concepts, functions, variables and
constants) and the macros the header defines. A class's members count through the class's name;
a namespace's name does not count (every header opens the same one); operators are not seen, so a
header included only for an operator is reported; names made by macros are not seen either.

Usage: check-layers.py [--order FILE] [SOURCE_DIR]
(defaults: the src folder next to this script's folder, the order file next to this script)
"""
import argparse
import pathlib
import re
import sys

LAYERS = [
    "store", "model", "mat", "actions", "opponent", "rules", "game", "run", "ui/terminal", "ui/views",
    "app"
]
SERVER = "server"
CORE = ("store", "model", "mat", "actions", "opponent", "rules", "game", "run")
# (layer, included layer): why the layer may not include it although it lies lower.
FORBIDDEN = {
    ("model", "store"): "the model knows no file system",
    **{("ui/views", layer): "views draw from the model and read-only queries alone"
       for layer in ("store", "game", "run")},
    **{("ui/terminal", layer): "the terminal knows nothing of the game" for layer in CORE},
    **{(SERVER, layer): "the server links no terminal code"
       for layer in ("ui/terminal", "ui/views", "app")},
}
# Headers of a FORBIDDEN layer that a layer includes all the same: read-only queries it may ask.
QUERIES = {
    # The screen table stays with the pass; the views read its texts, names and key labels.
    ("ui/views", "game/screens.h"),
    # The key codes the game understands, which the terminal hands over.
    ("ui/terminal", "model/keys.h"),
}
ORDER_FILE = pathlib.Path(__file__).resolve().parent / "file-order.txt"
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".cpp")


def read_order(path):
    """The declared order of each folder: {folder: [name, ...]} from `[folder]` sections."""
    orders, folder = {}, None
    for number, line in enumerate(path.read_text().splitlines(), start=1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        section = re.fullmatch(r"\[([\w/.]+)\]", line)
        if section:
            folder = section.group(1)
            orders.setdefault(folder, [])
        elif folder is None or not re.fullmatch(r"\w+", line):
            raise ValueError(f"{path}:{number}: expected [folder] or a file name: {line}")
        else:
            orders[folder].append(line)
    return orders


class Tree:
    """The source files to check by folder: {folder: [path, ...]}, a folder named from the source
    folder ("." for the files directly in it), the server's files under SERVER."""

    def __init__(self, source_dir, server_dir):
        self.source_dir, self.server_dir = source_dir, server_dir
        self.folders = {}
        for path in sorted(source_dir.rglob("*")):
            if path.suffix in SOURCE_SUFFIXES and path.is_file():
                folder = path.parent.relative_to(source_dir).as_posix()
                self.folders.setdefault(folder, []).append(path)
        if server_dir is not None:
            for path in sorted(server_dir.glob("*")):
                if path.suffix in SOURCE_SUFFIXES and path.is_file():
                    self.folders.setdefault(SERVER, []).append(path)

    def files(self):
        for folder, paths in self.folders.items():
            for path in paths:
                yield folder, path

    def resolve(self, folder, include):
        """The folder and file an include names: "x/y.h" from the source folder, "y.h" from the
        including file's own folder. None for a file outside the tree."""
        if "/" in include:
            target = self.source_dir / include
            target_folder = pathlib.PurePosixPath(include).parent.as_posix()
        else:
            base = self.server_dir if folder == SERVER else self.source_dir / folder
            target, target_folder = base / include, folder
        return (target_folder, target) if target.is_file() else (target_folder, None)


def includes_of(path):
    for number, line in enumerate(path.read_text().splitlines(), start=1):
        match = INCLUDE.match(line)
        if match:
            yield number, match.group(1), line.strip()


def layer_of(folder):
    """The layer of a folder: the longest of LAYERS that is the folder or a folder above it;
    None for a folder of no layer."""
    if folder in (".", SERVER):
        return "app" if folder == "." else SERVER
    parts = folder.split("/")
    for length in range(len(parts), 0, -1):
        if "/".join(parts[:length]) in LAYERS:
            return "/".join(parts[:length])
    return None


def rank(layer):
    return len(LAYERS) if layer == SERVER else LAYERS.index(layer)


def direction_problems(tree):
    problems = []
    for folder, path in tree.files():
        layer = layer_of(folder)
        if layer is None:
            problems.append(f"{path}: folder {folder} is not a known layer")
            continue
        for number, include, line in includes_of(path):
            target_folder, _ = tree.resolve(folder, include)
            target = layer_of(target_folder)
            if target == layer:
                continue
            where = f"{path}:{number}: {layer} includes {target or target_folder}"
            if target is None or target == SERVER:
                problems.append(f"{where}, which is not a known layer: {line}")
            elif rank(target) > rank(layer):
                problems.append(f"{where}, which is above it: {line}")
            elif (layer, target) in FORBIDDEN and (layer, include) not in QUERIES:
                problems.append(f"{where}: {FORBIDDEN[(layer, target)]}: {line}")
    return problems


def unlisted_problems(tree, orders, order_file):
    """A file of the tree missing from the order (once for its .h and .cpp), a name or a folder of
    the order without files."""
    problems = [f"{order_file}: [{folder}] is a folder without files"
                for folder in sorted(set(orders) - set(tree.folders))]
    for folder, paths in tree.folders.items():
        order, names = orders.get(folder, []), sorted({path.with_suffix("") for path in paths})
        problems += [f"{order_file}: [{folder}] lists {name}, which has no file"
                     for name in order if name not in {path.name for path in names}]
        problems += [f"{name}: missing from the order of [{folder}] in {order_file}"
                     for name in names if name.name not in order]
    return problems


def order_problems(tree, order_file):
    orders = read_order(order_file)
    problems = unlisted_problems(tree, orders, order_file)
    for folder, path in tree.files():
        order = orders.get(folder, [])
        if path.stem not in order:
            continue
        for number, include, line in includes_of(path):
            target_folder, target = tree.resolve(folder, include)
            if target_folder != folder or target is None or target.stem not in order:
                continue
            own_header = target.stem == path.stem and path.suffix == ".cpp"
            if (not own_header and order.index(target.stem) >= order.index(path.stem)):
                problems.append(f"{path}:{number}: {path.stem} includes {target.stem}, which is "
                                f"not lower in the order of [{folder}]: {line}")
    return problems


COMMENT_OR_LITERAL = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'',
                                re.S)
KEYWORDS = set("""alignas alignof auto bool break case catch char char8_t char16_t char32_t class
    concept const consteval constexpr constinit continue decltype default delete do double else enum
    explicit export extern false final float for friend goto if inline int long mutable namespace
    new noexcept nullptr operator override private protected public register requires return short
    signed sizeof static static_assert struct switch template this thread_local throw true try
    typedef typename union unsigned using virtual void volatile while""".split())


def blank_comments_and_literals(text):
    """The text with comments and the contents of literals blanked, line breaks kept."""
    return COMMENT_OR_LITERAL.sub(lambda match: re.sub(r"[^\n]", " ", match.group(0)), text)


def namespace_scope(text):
    """The text of a header at namespace scope, and the bodies of its unscoped enums: the body of
    a namespace or of an extern "C" block is kept; the contents of any other braces are left out
    (a class's members, a function's body, an initialiser) and the braces become ';'. The text
    has its literals blanked: extern "C" reads as a bare extern."""
    kept, enums, stack, start = [], [], [], 0
    for brace in re.finditer(r"[{}]", text):
        segment, start = text[start:brace.start()], brace.end()
        if all(opened == "scope" for opened in stack):
            kept.append(segment + ";")
        elif stack[-1] == "enum" and all(opened == "scope" for opened in stack[:-1]):
            enums.append(segment)
        if brace.group() == "}":
            if stack:
                stack.pop()
            continue
        head = re.split(r"[;{}]", segment)[-1]
        if re.search(r"\bnamespace\b|\bextern\s*$", head):
            stack.append("scope")
        elif re.search(r"\benum\b(?!\s+(?:class|struct)\b)", head):
            stack.append("enum")
        else:
            stack.append("other")
    kept.append(text[start:])
    return "".join(kept), enums


DECLARATIONS = [
    re.compile(r"\b(?:class|struct|union|enum(?:\s+class|\s+struct)?|concept)\s+(\w+)"),
    re.compile(r"\busing\s+(\w+)\s*="),
    re.compile(r"\btypedef\b[^;]*?(\w+)\s*(?:\[[^;]*)?;"),
    # A function or a variable: a name after a type (a name, '>', '*' or '&') and before '(',
    # '=', '[' or ';' (the braces of an initialiser became ';').
    re.compile(r"(?:\w|>|\*|&)\s+[*&]*\s*([A-Za-z_]\w*)\s*(?:\(|=|\[|;)"),
]


def declared_names(path):
    """The names a header declares at namespace scope and the macros it defines."""
    text = blank_comments_and_literals(path.read_text())
    macros = set(re.findall(r"^\s*#\s*define\s+(\w+)", text, re.M))
    code = re.sub(r"^\s*#[^\n]*(?:\\\n[^\n]*)*", "", text, flags=re.M)
    scope, enums = namespace_scope(code)
    scope = re.sub(r"\btemplate\s*<[^;]*?>", " ", scope)
    while re.search(r"\([^()]*[^()\s][^()]*\)", scope):  # leave out the parameters
        scope = re.sub(r"\([^()]*\)", "()", scope)
    names = set(macros)
    scope = re.sub(r"\bnamespace\s+[\w:]+", " ", scope)
    for pattern in DECLARATIONS:
        names.update(pattern.findall(scope))
    for body in enums:
        names.update(re.findall(r"(?:^|,)\s*([A-Za-z_]\w*)", body))
    return names - KEYWORDS


def used_names(path):
    text = blank_comments_and_literals(path.read_text())
    text = re.sub(r"^\s*#\s*include[^\n]*", "", text, flags=re.M)
    return set(re.findall(r"\w+", text))


def own_use_problems(tree):
    problems, declared = [], {}
    for folder, path in tree.files():
        if path.suffix != ".h":
            continue
        used = used_names(path)
        for number, include, line in includes_of(path):
            _, target = tree.resolve(folder, include)
            if target is None:
                continue
            if target not in declared:
                declared[target] = declared_names(target)
            if not declared[target] & used:
                problems.append(f"{path}:{number}: uses no name of {include}, the files that "
                                f"need it include it themselves: {line}")
    return problems


def main():
    arguments = argparse.ArgumentParser(description="Checks the includes between source files.")
    arguments.add_argument("source_dir", nargs="?", type=pathlib.Path,
                           default=pathlib.Path(__file__).resolve().parent.parent / "src")
    arguments.add_argument("--order", type=pathlib.Path, default=ORDER_FILE,
                           help="the declared order of the files within each folder")
    options = arguments.parse_args()
    server_dir = options.source_dir.resolve().parent / SERVER
    tree = Tree(options.source_dir, server_dir if server_dir.is_dir() else None)
    problems = (direction_problems(tree) + order_problems(tree, options.order) +
                own_use_problems(tree))
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include problem(s); the layers, lowest first: " +
              " < ".join(LAYERS + [SERVER]))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
