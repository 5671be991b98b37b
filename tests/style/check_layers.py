#!/usr/bin/env python3
"""Checks the layer rule of the source tree: a file includes only its own
layer and the layers below it, and only the script layers include the Lua C
API. Prints one line per break of the rule and exits 1 when there is any.

usage: check_layers.py [SOURCE_ROOT]
"""

import pathlib
import re
import sys

# The library's layers, lowest first. A folder listed here that does not
# exist yet is a planned one; it has its place in the order already.
LAYERS = [
    "engine/base",
    "engine/platform",
    "engine/jni",
    "engine/core",
    "engine/render",
    "engine/scene",
    "engine/actions",
    "engine/ui",
    "engine/network",
    "engine/script",
    "engine/app",
    "BaseLib",
    "Classes",
]

# Programs on top of the library, lowest first: each sees every layer, itself
# and the programs below it (the API reference tool describes the host's
# script table).
PROGRAMS = ["host", "tools"]

# What a layer may include besides itself, where the order alone is too
# loose: the network library stands on nothing of the engine but its base
# helpers, and the local servers stand alone.
ONLY = {
    "BaseLib": {"BaseLib", "engine/base"},
    "devserver": {"devserver"},
}

# Tests, benchmarks and fuzz targets exercise any layer.
FREE = ["tests", "bench", "fuzz"]

LUA_HEADERS = {"lua.h", "lua.hpp", "lauxlib.h", "lualib.h", "luajit.h", "tolua++.h"}

# The one path between native code and scripts: the engine's script layer,
# the call bridge and the binding module (and the desktop host's own script
# table, tests and benchmarks).
LUA_ALLOWED = ["engine/script/", "Classes/lua/", "Classes/CallLuaFun.", "host/"] + [
    folder + "/" for folder in FREE
]

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_SUFFIXES = {".cpp", ".h", ".c", ".cc", ".hpp"}
SOURCE_FOLDERS = ["engine", "BaseLib", "Classes", "devserver"] + PROGRAMS + FREE


def layer_of(path):
    """The layer or program a tree path belongs to, or None."""
    for layer in sorted(LAYERS + PROGRAMS + FREE + ["devserver"], key=len, reverse=True):
        if path == layer or path.startswith(layer + "/"):
            return layer
    if path.startswith("engine/"):
        return "engine/" + path.split("/")[1]  # a folder with no place in the order
    return None


def allowed(own, target):
    if own in FREE or own == target:
        return True
    if own in ONLY:
        return target in ONLY[own]
    if own in PROGRAMS and target in PROGRAMS:
        return PROGRAMS.index(target) < PROGRAMS.index(own)
    if target in PROGRAMS or target in FREE or target == "devserver":
        return False
    if own in PROGRAMS:
        return target in LAYERS
    if own not in LAYERS or target not in LAYERS:
        return False
    return LAYERS.index(target) <= LAYERS.index(own)


def problems(root):
    for folder in SOURCE_FOLDERS:
        for file in sorted((root / folder).rglob("*")):
            if file.suffix not in SOURCE_SUFFIXES or not file.is_file():
                continue
            path = file.relative_to(root).as_posix()
            own = layer_of(path)
            if own and own.startswith("engine/") and own not in LAYERS:
                yield f"{path}: the folder {own} has no place in the layer order"
                continue
            lines = file.read_text(encoding="utf-8", errors="replace").splitlines()
            for number, line in enumerate(lines, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                bracket, included = match.groups()
                if bracket == "<" and included in LUA_HEADERS:
                    if not any(path.startswith(prefix) for prefix in LUA_ALLOWED):
                        yield (f"{path}:{number}: includes <{included}>: only the script layers "
                               "and the call bridge use the Lua C API")
                    continue
                target = layer_of(included) if bracket == '"' else None
                if target and not allowed(own, target):
                    yield f"{path}:{number}: {own} includes {included} of {target}"


def main(argv):
    if len(argv) > 1 and argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        return 0
    root = pathlib.Path(argv[1] if len(argv) > 1 else pathlib.Path(__file__).parents[2])
    found = list(problems(root.resolve()))
    for problem in found:
        print(problem)
    if found:
        print(f"check_layers: {len(found)} include(s) break the layer rule (see ARCHITECTURE.md)",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
