#!/usr/bin/env bash
# The run command: installs dependencies, builds everything and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build
if [ -x build/quorvel ]; then
  exec build/quorvel "$@"
fi
echo "Quorvel's libraries are built. The window and the command-line modes are not built yet."
