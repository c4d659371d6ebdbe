#!/usr/bin/env bash
# Fills assets/hyphen-patterns/<tag>/ with the hyph-utf8 pattern and exception text files of the
# Debian texlive-lang packages named below. Only those text files are taken: the packages are
# downloaded (not installed) and unpacked into a temporary folder. Idempotent: does nothing when
# every tag's pattern file is already there. The build copies assets/ beside the executables.
set -euo pipefail
cd "$(dirname "$0")/.."

# Debian package -> the hyph-utf8 tags it carries.
declare -A tags_of=(
  [texlive-lang-english]="en-us en-gb"
  [texlive-lang-german]="de-1996 de-1901 de-ch-1901"
)
dest=assets/hyphen-patterns

missing=()
for pkg in "${!tags_of[@]}"; do
  for tag in ${tags_of[$pkg]}; do
    if [ ! -s "$dest/$tag/hyph-$tag.pat.txt" ]; then missing+=("$pkg"); break; fi
  done
done
[ ${#missing[@]} -eq 0 ] && exit 0

work=$(mktemp -d "${TMPDIR:-/tmp}/qv-hyph-XXXXXX")
trap 'rm -rf "$work"' EXIT
chmod 0755 "$work"  # apt's download user must be able to write here
echo "fetch-hyphen-patterns: extracting hyph-utf8 patterns from ${missing[*]}"
(
  cd "$work"
  if ! apt-get download "${missing[@]}" >/dev/null 2>&1; then
    SUDO=""; if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    $SUDO apt-get update -qq
    apt-get download "${missing[@]}" >/dev/null
  fi
)
for pkg in "${missing[@]}"; do
  deb=$(ls "$work"/"${pkg}"_*.deb | head -n 1)
  mkdir -p "$work/x"
  dpkg-deb --fsys-tarfile "$deb" |
    tar -x -C "$work/x" --wildcards '*/hyph-utf8/patterns/txt/hyph-*.txt'
  for tag in ${tags_of[$pkg]}; do
    src=$(find "$work/x" -name "hyph-$tag.pat.txt" | head -n 1)
    if [ -z "$src" ]; then
      echo "fetch-hyphen-patterns: $pkg has no patterns for $tag" >&2
      exit 1
    fi
    mkdir -p "$dest/$tag"
    cp "$src" "$dest/$tag/"
    hyp="${src%.pat.txt}.hyp.txt"
    if [ -f "$hyp" ]; then cp "$hyp" "$dest/$tag/"; fi
  done
done
