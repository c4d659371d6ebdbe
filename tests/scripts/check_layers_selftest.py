#!/usr/bin/env python3
"""The layer check must pass a tree whose includes go downward and fail, naming the file and the
include, when a lower layer includes a higher one."""
import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "check-layers.py")


def write(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(text)


def run(root):
    return subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)


def main():
    failures = []
    with tempfile.TemporaryDirectory() as root:
        write(root, "foundation/a.h", '#pragma once\n#include "gfx/surface.h"\n#include <vector>\n')
        write(root, "idml/package/b.cpp", '#include "svgscene/core/node.h"\n#include "idml/x.h"\n')
        write(root, "gfx/c.cpp", '#include "platform/atomic_write.h"\n')
        write(root, "tests/foundation/t.cpp", '#include "idml/package/b.h"\n')
        ok = run(root)
        if ok.returncode != 0:
            failures.append("a downward tree was refused:\n" + ok.stdout + ok.stderr)
        write(root, "svgscene/core/bad.cpp", '#include "svgscene/core/node.h"\n'
                                            '  #  include "idml/package/package_scene.h"\n')
        bad = run(root)
        expected = 'svgscene/core/bad.cpp:2: includes "idml/package/package_scene.h"'
        if bad.returncode != 1 or expected not in bad.stdout:
            failures.append("an upward include was not reported:\n" + bad.stdout + bad.stderr)
    for f in failures:
        print("FAIL:", f)
    print(f"{2 - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
