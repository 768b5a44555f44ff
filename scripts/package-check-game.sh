#!/usr/bin/env bash
# Checks the installed package pinfall (built as DEB): the game answers with the package's version
# from /usr/games, its manual page passes the manual page check, and its README, bash completion,
# launcher, metainfo and icon are where the system looks for them. Run by scripts/package-check.sh.
#   scripts/package-check-game.sh DEB
set -euo pipefail
cd "$(dirname "$0")/.."
deb=$1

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
# debhelper compresses the README, as every document of more than 4 kB.
for file in /usr/share/bash-completion/completions/pinfall /usr/share/doc/pinfall/README.md.gz \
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
