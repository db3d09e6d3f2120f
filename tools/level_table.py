#!/usr/bin/env python3
"""Prints the README's table of the campaign's levels from two `wildscope validate` runs, the
autoplayer aiming at the heart and aiming as a new player does (--aim body), both with each
level's expected kit:  python3 tools/level_table.py build/release/src/app/wildscope
"""
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def run(binary, aim):
    out = subprocess.run([binary, "validate", "--assets", os.path.join(ROOT, "assets"), "--levels", "1-40", "--aim", aim],
                         capture_output=True, text=True).stdout
    rows = {}
    for line in out.splitlines():
        f = line.split()
        if len(f) >= 13 and f[0].isdigit() and f[1].isdigit():
            rows[int(f[0])] = {"scene": f[1], "kit": f[3], "targets": f[4], "rounds": f[5], "shots": f[6], "hits": f[7],
                               "per_kill": f[8], "left": f[9], "outcome": " ".join(f[12:])}
    if len(rows) != 40:
        sys.exit("level_table.py: the %s run printed %d level rows, not 40:\n%s" % (aim, len(rows), out))
    return rows


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: level_table.py WILDSCOPE_BINARY")
    heart, body = run(sys.argv[1], "heart"), run(sys.argv[1], "body")
    print("| level | scene | kit | targets | rounds | heart: shots per kill | heart: rounds left "
          "| body: shots per kill | body: rounds left |")
    print("|---|---|---|---|---|---|---|---|---|")
    for level in range(1, 41):
        h, b = heart[level], body[level]

        def cell(r, key):
            return r[key] if r["outcome"] == "completed" else r["outcome"]
        print("| %d | %s | %s | %s | %s | %s | %s | %s | %s |" % (level, h["scene"], h["kit"], h["targets"], h["rounds"],
                                                                cell(h, "per_kill"), cell(h, "left"),
                                                                cell(b, "per_kill"), cell(b, "left")))


if __name__ == "__main__":
    main()
