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


# Sanitizer trees build only the test executables they run.
run_sanitized() {  # dir sanitizer target regex
  local dir=$1 san=$2 target=$3 regex=$4
  QV_TARGETS=$target bash scripts/build.sh "$dir" -DQV_SANITIZE="$san" -DQV_BUILD_BENCH=OFF
  ctest --test-dir "$dir" -j"$jobs" --output-on-failure --timeout 900 -L "^${target%_tests}\$" -R "$regex"
}
if [ -f tests/sanitized.list ]; then
  while read -r dir san target regex; do
    case "$dir" in ''|\#*) continue ;; esac
    run_sanitized "$dir" "$san" "$target" "$regex"
  done < tests/sanitized.list
fi

# The XML reader's fuzz target (clang, libFuzzer) runs for a bounded time over the kept seeds;
# a crash or a failed round trip stops it with an error and fails the script.
CC=clang CXX=clang++ QV_TARGETS=svgscene_xml_fuzz bash scripts/build.sh build-fuzz \
  -DQV_BUILD_FUZZ=ON -DQV_BUILD_TESTS=OFF -DQV_BUILD_BENCH=OFF
mkdir -p "$root/fuzz-corpus"
build-fuzz/fuzz/svgscene_xml_fuzz -max_total_time=60 -dict=fuzz/xml.dict \
  -artifact_prefix=build-fuzz/ "$root/fuzz-corpus" fuzz/corpus

# The main tree's full run comes last, so its summary closes the output.
bash scripts/build.sh build
ctest --test-dir build -j"$jobs" --output-on-failure --timeout 600
