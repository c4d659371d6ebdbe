#!/usr/bin/env bash
# The run command: installs dependencies, builds everything and renders page 1 of the Anuga
# fixture with the command-line render mode, then prints the PNG's path. With arguments, they go
# to the quorvel executable instead (for example: bash scripts/run.sh --info doc.idml).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build
if [ "$#" -gt 0 ]; then
  exec build/quorvel "$@"
fi
fixtures=../shared/fixtures/idml
doc=$fixtures/ElyaConrad__idml__Anuga_2025_Speaker_Template_1080x1350.idml
if [ ! -d "$fixtures" ]; then
  echo "The real-document fixtures ($fixtures) are not here: nothing to render."
  exit 0
fi
mkdir -p out
build/quorvel --render "$doc" --page 1 --size 1350 --out out/anuga-page1.png
echo "$(pwd)/out/anuga-page1.png"
