#!/usr/bin/env bash
# Builds the Debian package, checks it with lintian (no errors allowed), installs it with apt-get,
# checks the installed game and its manual page, and removes the package again. Needs root (or
# sudo without a password).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "$(id -u)" -eq 0 ]; then
    sudo_cmd=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    sudo_cmd=(sudo -n)
else
    echo "package-check: installing the package needs root" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive

if dpkg-query -W -f='${Status}' pinfall 2>/dev/null | grep -q 'install ok installed'; then
    echo "package-check: pinfall is already installed; remove it first (apt-get remove pinfall)" >&2
    exit 1
fi

scripts/setup.sh lintian
make package
package_dir=${PACKAGE_DIR:-build-package}
debs=("$package_dir"/pinfall_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    echo "package-check: expected one pinfall_*.deb in $package_dir, found: ${debs[*]}" >&2
    exit 1
fi
deb=$(realpath "${debs[0]}")
echo "== $deb"
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"

# Errors fail the check; warnings and notes are shown.
if ! lintian --fail-on error --tag-display-limit 0 "$deb" 2>/dev/null; then
    echo "package-check: lintian reports errors" >&2
    exit 1
fi
echo "lintian: no errors"

remove() { "${sudo_cmd[@]}" apt-get remove -y -qq pinfall >/dev/null; }
trap remove EXIT
"${sudo_cmd[@]}" apt-get install -y -qq "$deb" >/dev/null

# Games live in /usr/games, which is not on root's PATH.
version=$(PATH="$PATH:/usr/games" pinfall --version)
expected="pinfall $(dpkg-deb --field "$deb" Version)"
echo "installed: $version"
if [ "$version" != "$expected" ]; then
    echo "package-check: pinfall --version printed '$version', expected '$expected'" >&2
    exit 1
fi
manual=$(dpkg -L pinfall | grep -E '^/usr/share/man/man6/pinfall\.6(\.gz)?$' || true)
if [ -z "$manual" ]; then
    echo "package-check: no manual page among the package's files:" >&2
    dpkg -L pinfall >&2
    exit 1
fi
echo "manual page: $manual"
tests/docs/manual_page_check.sh - "$manual"
if [ "$(dpkg -L pinfall | grep -c '^/usr/games/pinfall$')" -ne 1 ]; then
    echo "package-check: the game is not installed as /usr/games/pinfall" >&2
    exit 1
fi

trap - EXIT
remove
if dpkg-query -W -f='${Status}' pinfall 2>/dev/null | grep -q 'install ok installed'; then
    echo "package-check: pinfall is still installed after apt-get remove" >&2
    exit 1
fi
echo "package-check: built, installed, checked and removed $(basename "$deb")"
