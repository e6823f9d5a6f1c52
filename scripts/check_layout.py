#!/usr/bin/env python3
"""Checks that every folder includes only folders below it, and that the program's own code
includes no Qt or libcurl header. Prints each breach; exits 1 when there is one."""
import pathlib
import re
import sys

# Floors from the bottom up; folders on one floor do not include each other.
FLOORS = {
    "runtime": 0,
    "platform": 1, "pictures": 1,
    "kit": 2,
    "windows": 3,
    "web": 4,
    "program": 5,
    "browse": 6, "actions": 6,
    "editor": 7,
    "app": 8,
}
PROGRAM_CODE = {"web", "program", "browse", "actions", "editor", "app"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)
FOREIGN = re.compile(r"^(Q[A-Za-z]+|Qt[A-Za-z]*/.*|curl/.*)$")


def breaches(root):
    for folder, floor in FLOORS.items():
        for source in sorted((root / folder).rglob("*")):
            if source.suffix not in (".h", ".cpp"):
                continue
            name = source.relative_to(root)
            for kind, target in INCLUDE.findall(source.read_text(encoding="utf-8")):
                top = target.split("/", 1)[0]
                if kind == '"' and top in FLOORS and top != folder and FLOORS[top] >= floor:
                    yield f"{name}: includes {target}, which is not below {folder}/"
                if kind == "<" and folder in PROGRAM_CODE and FOREIGN.match(target):
                    yield f"{name}: the program's own code includes <{target}>"


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    found = list(breaches(root))
    for line in found:
        print(line)
    print(f"layout: {len(found)} breach(es)" if found else "layout: every folder includes only folders below it")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
