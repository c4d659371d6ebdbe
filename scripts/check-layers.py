#!/usr/bin/env python3
"""Layer check: a source file may include only its own top-level folder, the folders listed
before it in LAYERS (ARCHITECTURE.md), and the bottom layers platform/ and gfx/, which every
folder may include. Tests, benchmarks and fuzz targets sit outside the layers and are not checked.

Usage: check-layers.py [repository root]. Prints one line per offending include and exits 1
when there is any."""
import os
import re
import sys

# Bottom first; the same order as QV_LAYERS in the root CMakeLists.txt.
LAYERS = ["platform", "gfx", "foundation", "svgscene", "idml", "document_ops", "text",
          "projection", "render", "editing", "import", "commands", "io", "canvas", "app", "ui",
          "automation", "services", "assets"]
ALWAYS_ALLOWED = {"platform", "gfx"}
SOURCE_ENDINGS = (".h", ".hpp", ".c", ".cc", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def offences(root):
    rank = {name: i for i, name in enumerate(LAYERS)}
    for layer in LAYERS:
        top = os.path.join(root, layer)
        for folder, _dirs, files in os.walk(top):
            for name in sorted(files):
                if not name.endswith(SOURCE_ENDINGS):
                    continue
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = m.group(1).split("/", 1)[0]
                        if target not in rank or target in ALWAYS_ALLOWED:
                            continue
                        if rank[target] > rank[layer]:
                            rel = os.path.relpath(path, root)
                            yield (f"{rel}:{number}: includes \"{m.group(1)}\": {target}/ is a "
                                   f"higher layer than {layer}/")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    found = list(offences(root))
    for line in found:
        print(line)
    if found:
        print(f"check-layers: {len(found)} include(s) reach a higher layer", file=sys.stderr)
        return 1
    print("check-layers: every include stays within its layer or below")
    return 0


if __name__ == "__main__":
    sys.exit(main())
