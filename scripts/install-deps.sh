#!/bin/sh
# Installs the Debian packages that the build, the tests or the benchmarks need and that
# are missing; through sudo when not run as root.
# Usage: install-deps.sh [build|test|bench|fuzz]
set -e
what=${1:-build}
pkgs="g++ cmake ninja-build make pkg-config qt6-base-dev libgl-dev libgtest-dev libfontconfig-dev
      libpng-dev fonts-ipafont-gothic qt6-translations-l10n"
case "$what" in
  test|bench) pkgs="$pkgs xvfb xdotool x11-utils imagemagick libreoffice-writer-nogui chromium
                    dbus-daemon at-spi2-core python3-pyatspi poppler-utils
                    desktop-file-utils" ;;
esac
case "$what" in
  bench) pkgs="$pkgs libbenchmark-dev libqscintilla2-qt6-dev libxcb1-dev" ;;
  # libFuzzer and the sanitizer runtimes come with clang's runtime package.
  fuzz) pkgs="$pkgs clang libclang-rt-dev" ;;
esac
missing=""
for p in $pkgs; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
# sudo resets the environment, so the frontend is handed to apt-get itself.
$sudo apt-get update -qq
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
