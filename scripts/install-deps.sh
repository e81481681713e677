#!/usr/bin/env bash
# Installs the Debian packages the build needs, where they are missing; with --tests also the
# test framework and the independent readers the tests check our files with.
set -euo pipefail

packages=(g++ cmake ninja-build git pkg-config libhdf5-dev libtiff-dev libboost-dev qtbase5-dev)
if [ "${1:-}" = "--tests" ]; then
  packages+=(libgtest-dev libgmock-dev hdf5-tools libtiff-tools python3-vtk9 locales)
fi

# Root installs directly; anyone else through sudo.
SUDO=
[ "$(id -u)" -ne 0 ] && SUDO=sudo

# One host test runs under a comma-decimal locale.
generate_test_locale() {
  [ "${1:-}" = "--tests" ] || return 0
  locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' && return 0
  echo "Generating the locale de_DE.UTF-8"
  $SUDO sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen &&
    $SUDO locale-gen >/dev/null ||
    echo "warning: could not generate de_DE.UTF-8; the locale test will skip" >&2
}

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  generate_test_locale "${1:-}"
  exit 0
fi

echo "Installing: ${missing[*]}"
if [ -n "$SUDO" ] && ! command -v sudo >/dev/null 2>&1; then
  echo "error: these packages are missing and this user cannot install them: ${missing[*]}" >&2
  echo "       run as root: apt-get install -y ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
if ! $SUDO apt-get update -q || ! $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"; then
  echo "error: apt-get could not install: ${missing[*]}" >&2
  exit 1
fi
generate_test_locale "${1:-}"
