#!/usr/bin/env bash
# Configures (once) and builds one build tree. Usage: build.sh [dir] [cmake options...]
# Extra cmake options only take effect on first configure of that tree.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
fi
cmake --build "$dir" ${QV_TARGETS:+--target $QV_TARGETS}
