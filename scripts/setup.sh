#!/usr/bin/env bash
# Installs the Debian packages that building and testing pinfall need.
# Silent when everything is present; prints the exact apt-get line when it cannot install.
set -euo pipefail

packages=(g++ cmake make libncurses-dev libgtest-dev tmux python3 "$@")

missing=()
for pkg in "${packages[@]}"; do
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
    echo "Install them with: sudo apt-get update && sudo $install_line" >&2
    exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
