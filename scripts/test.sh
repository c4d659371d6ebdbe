#!/usr/bin/env bash
# The test command: installs dependencies, builds, and runs every test. Sanitizer runs cover the
# code where threads and memory ownership are subtle: the dispatch queues under ThreadSanitizer,
# the scene core under AddressSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# The set-up script extracted the hyphenation patterns: their absence is a failure here, not a skip.
export QV_REQUIRE_ASSETS=1

jobs=$(nproc)
root=$(mktemp -d "${TMPDIR:-/tmp}/qv-test-XXXXXX")
trap 'rm -rf "$root"' EXIT
# No test may touch the real home folder.
export XDG_DATA_HOME="$root/data" XDG_CONFIG_HOME="$root/config" XDG_CACHE_HOME="$root/cache"
export TMPDIR="$root/tmp"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$TMPDIR"
# Library-owned allocations that live until exit are not reported as leaks.
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp"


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

# The fuzz targets (clang, libFuzzer) run for a bounded time each, over the kept seeds and a
# fresh working corpus; a crash, a hang or a failed round trip stops one with an error and fails
# the script. Columns: target, seconds, dictionary.
CC=clang CXX=clang++ QV_TARGETS="svgscene_xml_fuzz svgscene_edit_fuzz svgscene_geometry_fuzz image_facts_fuzz idml_zip_read_fuzz idml_package_fuzz projection_path_text_fuzz eps_text_data_fuzz grapheme_edit_fuzz style_list_text_fuzz area_attr_text_fuzz" \
  bash scripts/build.sh build-fuzz -DQV_BUILD_FUZZ=ON -DQV_BUILD_TESTS=OFF -DQV_BUILD_BENCH=OFF
while read -r target seconds dict; do
  mkdir -p "$root/fuzz-$target"
  build-fuzz/fuzz/"$target" -max_total_time="$seconds" -timeout=20 ${dict:+-dict=$dict} \
    -artifact_prefix=build-fuzz/ "$root/fuzz-$target" fuzz/corpus
done <<'LIST'
svgscene_xml_fuzz 60 fuzz/xml.dict
svgscene_edit_fuzz 30 fuzz/xml.dict
svgscene_geometry_fuzz 30
image_facts_fuzz 30 fuzz/image.dict
projection_path_text_fuzz 30
eps_text_data_fuzz 15
grapheme_edit_fuzz 20
style_list_text_fuzz 20
area_attr_text_fuzz 20 fuzz/area_attr.dict
LIST
# The zip reader and the package open-edit-save path start from the generated archives
# (fuzz/make_idml_seeds.py) and, when present, the real documents; the RSS limit makes an
# archive that costs far more memory than it holds fail the run.
fixtures=${QV_FIXTURE_DIR:-../shared/fixtures}/idml
for target in idml_zip_read_fuzz idml_package_fuzz; do
  mkdir -p "$root/fuzz-$target"
  seeds=(fuzz/corpus/idml)
  [ -d "$fixtures" ] && seeds+=("$fixtures")
  build-fuzz/fuzz/"$target" -max_total_time=30 -timeout=20 -rss_limit_mb=2048 \
    -artifact_prefix=build-fuzz/ "$root/fuzz-$target" "${seeds[@]}"
done

# The main tree's full run comes last, so its summary closes the output.
bash scripts/build.sh build
ctest --test-dir build -j"$jobs" --output-on-failure --timeout 600
