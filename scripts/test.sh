#!/usr/bin/env bash
# The test command: installs dependencies, builds, and runs every test. Sanitizer runs cover the
# code where threads and memory ownership are subtle: the dispatch queues under ThreadSanitizer,
# the scene core under AddressSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=$(nproc)
root=$(mktemp -d "${TMPDIR:-/tmp}/qv-test-XXXXXX")
trap 'rm -rf "$root"' EXIT
# No test may touch the real home folder.
export XDG_DATA_HOME="$root/data" XDG_CONFIG_HOME="$root/config" XDG_CACHE_HOME="$root/cache"
export TMPDIR="$root/tmp"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$TMPDIR"

bash scripts/build.sh build
ctest --test-dir build -j"$jobs" --output-on-failure --timeout 600

# Sanitizer trees build only the test executables they run.
run_sanitized() {  # dir sanitizer target regex
  local dir=$1 san=$2 target=$3 regex=$4
  QV_TARGETS=$target bash scripts/build.sh "$dir" -DQV_SANITIZE="$san" -DQV_BUILD_BENCH=OFF
  ctest --test-dir "$dir" -j"$jobs" --output-on-failure --timeout 900 -R "$regex"
}
if [ -f tests/sanitized.list ]; then
  while read -r dir san target regex; do
    case "$dir" in ''|\#*) continue ;; esac
    run_sanitized "$dir" "$san" "$target" "$regex"
  done < tests/sanitized.list
fi
