#!/usr/bin/env bash
# Installs the Debian packages that pinfall needs: those that build the game always, the test tools
# with --tests, and any package named after them.
#
#   scripts/setup.sh                      building and playing (make run)
#   scripts/setup.sh --tests              building and testing (make test)
#   scripts/setup.sh [--tests] PACKAGE... with more packages (valgrind, lintian, ...)
#
# Silent when everything is present. Installs with apt-get as root, or through sudo when it needs
# no password; otherwise prints the exact command to run (with sudo where sudo exists) and fails.
set -euo pipefail

build_packages=(g++ cmake make libncurses-dev)
# The test build needs googletest and python3; the end-to-end tests tmux; the format check
# clang-format; the manual page check mandoc and man; the completion test bash-completion; the
# replay of a journal by the game built with clang on libc++ clang, libc++-dev and libc++abi-dev;
# the check that an exported recording plays asciinema.
test_packages=(libgtest-dev tmux python3 clang-format mandoc man-db bash-completion clang libc++-dev
    libc++abi-dev asciinema)

packages=("${build_packages[@]}")
if [ "${1:-}" = --tests ]; then
    packages+=("${test_packages[@]}")
    shift
fi
packages+=("$@")

missing=()
for pkg in "${packages[@]}"; do
    # npm also comes with other builds of nodejs, which conflict with Debian's npm package.
    if [ "$pkg" = npm ] && command -v npm >/dev/null 2>&1; then continue; fi
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$pkg")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

install_line="apt-get install -y ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    sudo_cmd=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    sudo_cmd=(sudo)
else
    echo "pinfall needs these packages: ${missing[*]}" >&2
    if command -v sudo >/dev/null 2>&1; then
        echo "Install them with: sudo apt-get update && sudo $install_line" >&2
    else
        echo "Install them as root: apt-get update && $install_line" >&2
    fi
    exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
