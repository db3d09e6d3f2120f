#!/usr/bin/env python3
"""Keeps the game's folders one-way: no file under src/ includes a folder above its own.

The order below is the one place it is written down (DESIGN.md repeats it). A folder may
include its own headers and those of any folder below it. Exits 1, naming file, line and
include of every breach, when a file reaches up or a folder is not in the order.

    python3 tools/check_layers.py [--root SRC_DIR]
"""
import argparse
import pathlib
import re
import sys

# Lowest first.
LAYERS = ["platform", "state", "widgets", "animals", "weapon", "hunt", "menu", "ads", "app"]

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)/[^"]*"')
SOURCES = {".h", ".hpp", ".cpp", ".cc", ".inl"}


def breaches(root: pathlib.Path):
    """Yields one line of text per breach under `root`, in path order."""
    rank = {name: i for i, name in enumerate(LAYERS)}
    for path in sorted(p for p in root.rglob("*") if p.is_file() and p.suffix in SOURCES):
        rel = path.relative_to(root)
        if len(rel.parts) < 2:
            continue  # files at the top of src/ belong to no folder
        own = rel.parts[0]
        shown = f"{root.name}/{rel.as_posix()}"
        if own not in rank:
            yield f"{shown}: folder '{own}' is not in the layer order of tools/check_layers.py"
            continue
        try:
            lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
        except OSError as e:
            yield f"{shown}: unreadable ({e.strerror})"
            continue
        for number, line in enumerate(lines, start=1):
            m = INCLUDE.match(line)
            if not m or m.group(1) not in rank:
                continue  # system, third-party or generated headers
            target = m.group(1)
            if rank[target] > rank[own]:
                yield f'{shown}:{number}: {own} includes "{line.split(chr(34))[1]}", but {target} is above {own}'


def main(argv=None):
    here = pathlib.Path(__file__).resolve().parent
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--root", type=pathlib.Path, default=here.parent / "src", help="source tree (default: src/)")
    args = ap.parse_args(argv)
    if not args.root.is_dir():
        print(f"check_layers: {args.root} is not a directory", file=sys.stderr)
        return 2
    found = list(breaches(args.root))
    for line in found:
        print(line, file=sys.stderr)
    if found:
        print(f"check_layers: {len(found)} include(s) against the order {' < '.join(LAYERS)}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
