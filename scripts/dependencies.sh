#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
# Sourced by run.sh and test.sh.
set -euo pipefail

kovril_packages=(
  cmake g++ make pkg-config   # the build
  libncurses-dev              # the terminal: ncursesw
  libsixel-dev                # plots shown as sixel graphics in terminals that show them
  libpng-dev                  # PNG pictures of the plots, and plot images in the tests
  libcli11-dev                # kovril-batch: its command line
  nlohmann-json3-dev          # kovril-batch: the results as JSON
  libcairo2-dev               # kovril-batch: the design report as PDF and its figures as SVG
  fonts-dejavu-core           # the design report's fonts, found through fontconfig
  console-setup-linux         # the Terminus 8x14 font of the plots' texts
  fonts-spleen                # the Spleen 5x8 font of the CGA plots' texts
  libgtest-dev libgmock-dev   # unit and screen tests
  libbenchmark-dev            # benchmarks
  clang libclang-rt-14-dev    # fuzz targets (libFuzzer)
  libvterm-dev                # end-to-end tests: a terminal emulator to read the screen
  tmux                        # end-to-end tests: a real terminal multiplexer
  cups-client                 # lp: the report file to the printer
  cups-daemon                 # the printing test runs a spooler of its own
  groff-base                  # the manual pages are checked with groff
  poppler-utils               # the design report's test reads the PDF back (pdftotext, pdftoppm)
  libxml2-utils               # the design report's test checks the SVG figures (xmllint)
)

kovril_install_dependencies() {
  local missing=()
  local pkg
  for pkg in "${kovril_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing missing Debian packages: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
  fi
  "${sudo[@]}" apt-get update
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}
