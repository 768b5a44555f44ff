#!/usr/bin/env bash
# Builds the Debian package twice, in two folders under umask 022 and 077, and checks that both
# builds are the same bytes; checks it with lintian (no error, warning or hardening tag at any
# level), its AppStream metainfo with appstreamcli and its launcher with desktop-file-validate;
# installs it with apt-get, checks the installed game, its manual page, README, bash completion and
# launcher, and removes the package again. Needs root (or sudo without a password).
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

scripts/setup.sh lintian appstream desktop-file-utils mandoc man-db bash-completion
(umask 022 && make package)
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

# A second build from scratch in another folder, by a builder whose umask lets no one else read
# what it makes, gives the same bytes.
again_dir="$package_dir-again"
rm -rf "$again_dir"
(umask 077 && scripts/build-package.sh "$again_dir" >/dev/null)
again=$(realpath "$again_dir/$(basename "$deb")")
sums=$(sha256sum "$deb" "$again")
echo "$sums"
if [ "$(cut -d' ' -f1 <<<"$sums" | sort -u | wc -l)" -ne 1 ]; then
    echo "package-check: two builds of one commit differ" >&2
    exit 1
fi
rm -rf "$again_dir"
echo "reproducible: two builds in two folders under umask 022 and 077 are the same bytes"

# Every tag at every level is shown; an error, a warning, a hardening tag or a section the binary
# does not need fails the check.
lintian_status=0
tags=$(lintian --fail-on error,warning -I --pedantic --tag-display-limit 0 "$deb" 2>/dev/null) ||
    lintian_status=$?
[ -n "$tags" ] && echo "$tags"
if [ $lintian_status -ne 0 ] || grep -E 'hardening|binary-has-unneeded-section' <<<"$tags"; then
    echo "package-check: lintian failed (status $lintian_status) or reports the tags above" >&2
    exit 1
fi
echo "lintian -I --pedantic: no error, warning or hardening tag"

# The metainfo and launcher as software centres read them, from the package's own tree.
tree=$(mktemp -d)
dpkg-deb -x "$deb" "$tree"
appstreamcli validate --pedantic --no-net "$tree"/usr/share/metainfo/*.metainfo.xml
desktop-file-validate "$tree"/usr/share/applications/*.desktop
rm -rf "$tree"
echo "metainfo and launcher: valid"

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
for file in /usr/share/bash-completion/completions/pinfall /usr/share/doc/pinfall/README.md \
    /usr/share/applications/org.pinfall.pinfall.desktop \
    /usr/share/metainfo/org.pinfall.pinfall.metainfo.xml \
    /usr/share/icons/hicolor/scalable/apps/org.pinfall.pinfall.svg; do
    if ! dpkg -L pinfall | grep -qx "$file"; then
        echo "package-check: $file is not among the package's files" >&2
        exit 1
    fi
done
# bash loads the completion on demand from where the package put it.
completion=$(bash --norc -c 'source /usr/share/bash-completion/bash_completion
    _completion_loader pinfall; complete -p pinfall')
echo "completion: $completion"
if [ "$completion" != "complete -F _pinfall pinfall" ]; then
    echo "package-check: bash does not load the completion of pinfall" >&2
    exit 1
fi
if ! grep -qx 'Terminal=true' /usr/share/applications/org.pinfall.pinfall.desktop; then
    echo "package-check: the launcher does not open a terminal" >&2
    exit 1
fi

trap - EXIT
remove
if dpkg-query -W -f='${Status}' pinfall 2>/dev/null | grep -q 'install ok installed'; then
    echo "package-check: pinfall is still installed after apt-get remove" >&2
    exit 1
fi
echo "package-check: built, installed, checked and removed $(basename "$deb")"
