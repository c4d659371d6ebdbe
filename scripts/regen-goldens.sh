#!/usr/bin/env bash
# Writes the golden page images of tests/app/goldens/ again from the current renderer. Run it on
# purpose when a change is meant to alter rendering, and commit the new images with that change
# so that the review sees them. Usage: regen-goldens.sh [build dir] [fixtures/idml folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
fixtures=${2:-${QV_FIXTURE_DIR:-../shared/fixtures}/idml}
goldens=tests/app/goldens
if [ ! -d "$fixtures" ]; then
  echo "The real-document fixtures ($fixtures) are not here: no golden can be made." >&2
  exit 1
fi
# The tests render with the hyphenation patterns; goldens made without them break words elsewhere.
if [ -z "$(ls -A assets/hyphen-patterns 2>/dev/null)" ]; then
  echo "The hyphenation patterns (assets/hyphen-patterns) are missing: run scripts/install-deps.sh first." >&2
  exit 1
fi
QV_TARGETS=quorvel bash scripts/build.sh "$build"
written=0
while read -r doc page; do
  case "$doc" in ''|\#*) continue ;; esac
  out="$goldens/${doc%.idml}.p$page.png"
  if ! err=$("$build/quorvel" --render "$fixtures/$doc" --page "$page" --size 540 \
               --out "$out.new" 2>&1 >/dev/null); then
    echo "$doc page $page did not render: $err" >&2
    exit 1
  fi
  mv "$out.new" "$out"
  written=$((written + 1))
done < "$goldens/pages.txt"
echo "$written golden pages written to $goldens/"
