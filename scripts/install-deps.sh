#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need, and generates the
# de_DE.UTF-8 locale used by the locale-independence tests, and extracts the hyphenation
# patterns into assets/ (scripts/fetch-hyphen-patterns.sh). Idempotent: does nothing when all
# is already there.
set -euo pipefail

packages=(
  # toolchain and test tools
  g++ make cmake ninja-build ccache pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  locales python3 zip unzip libxml2-utils
  # compression and XML (libxml2 is the package benchmark's in-run parse baseline)
  zlib1g-dev libxml2-dev
  # platform and graphics layers
  libglib2.0-dev libgtk-3-dev libcairo2-dev libharfbuzz-dev libfreetype-dev libfontconfig-dev
  libpng-dev libjpeg62-turbo-dev libgif-dev libwebp-dev libtiff-dev liblcms2-dev libicu-dev
  libpixman-1-dev libpolyclipping-dev
  libharfbuzz-bin  # hb-shape: the reference the shaping tests compare with
  # fixed fonts for deterministic text (IPAex Gothic for CJK), fontTools for the generated
  # fixture fonts, and a display for the windowed tests
  fonts-dejavu-core fonts-dejavu-extra fonts-liberation2 fonts-ipaexfont-gothic python3-fonttools
  xvfb xauth
  # test only: the reference SVG renderer of the renderer's differential tests
  librsvg2-bin
  # test only: the independent strict XML reader that checks the projection's well-formedness
  libexpat1-dev
)
# Hyphenation patterns: these packages are downloaded and only their hyph-utf8 text files are
# extracted into assets/hyphen-patterns/ (never installed): texlive-lang-english
# texlive-lang-german (see scripts/fetch-hyphen-patterns.sh).

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  echo "install-deps: generating de_DE.UTF-8"
  if [ -f /etc/locale.gen ] && grep -q '^# *de_DE.UTF-8 UTF-8' /etc/locale.gen; then
    $SUDO sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
  elif ! grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  fi
  $SUDO locale-gen >/dev/null
fi

bash "$(dirname "$0")/fetch-hyphen-patterns.sh"
