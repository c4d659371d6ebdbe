#!/usr/bin/env python3
"""Wording check: sources, build files and scripts speak as this system's own, in their own
words. They never point at outside design documents, by section number or file name; a comment
says why, not where a rule came from.

Usage: check-wording.py [repository root]. Prints one line per offending line and exits 1 when
there is any."""
import os
import re
import sys

FOLDERS = ["platform", "gfx", "foundation", "svgscene", "idml", "document_ops", "text",
           "projection", "render", "editing", "import", "commands", "io", "canvas", "app", "ui",
           "automation", "services", "assets", "tests", "bench", "fuzz", "scripts", "cmake"]
TOP_FILES = ["CMakeLists.txt", "ARCHITECTURE.md", "README.md", "Makefile"]
ENDINGS = (".h", ".hpp", ".c", ".cc", ".cpp", ".py", ".sh", ".cmake", ".txt", ".md", ".json")
WORDING = re.compile(r"\bParts? [0-9]+\.[0-9]+|\bPart-level\b|(?i:\bper (the )?spec\b)|\bpiece-[0-9]+")
SELF = os.path.abspath(__file__)


def files(root):
    for name in TOP_FILES:
        path = os.path.join(root, name)
        if os.path.isfile(path):
            yield path
    for top in FOLDERS:
        for folder, dirs, names in os.walk(os.path.join(root, top)):
            dirs[:] = sorted(d for d in dirs if not d.startswith("."))
            for name in sorted(names):
                if name.endswith(ENDINGS) or name == "CMakeLists.txt":
                    yield os.path.join(folder, name)


def offences(root):
    for path in files(root):
        if os.path.abspath(path) == SELF:
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                if WORDING.search(line):
                    yield f"{os.path.relpath(path, root)}:{number}: {line.strip()}"


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    found = list(offences(root))
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
