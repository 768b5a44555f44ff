#!/usr/bin/env bash
# Builds the Debian packages pinfall and pinfall-server twice, in two folders under umask 022 and
# 077, and checks that both builds are the same bytes; checks both with lintian (no tag at any
# level), the game's AppStream metainfo with appstreamcli and its launcher with
# desktop-file-validate; installs both with apt-get and checks the installed game, its manual page,
# README, bash completion and launcher, and the installed server, its manual page, page and unit;
# starts the server (with systemd where systemd runs, otherwise the installed binary with the
# unit's command line, user and limits), signs a player up and plays one key over the WebSocket,
# stops it, purges both packages and checks that nothing of them is left. Needs root (or sudo
# without a password).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "$(id -u)" -eq 0 ]; then
    sudo_cmd=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    sudo_cmd=(sudo -n)
else
    echo "package-check: installing the packages needs root" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
packages=(pinfall pinfall-server)

for package in "${packages[@]}"; do
    if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        echo "package-check: $package is already installed; remove it first (apt-get purge $package)" >&2
        exit 1
    fi
done

scripts/setup.sh lintian appstream desktop-file-utils mandoc man-db bash-completion \
    python3-websockets
(umask 022 && make package)
package_dir=${PACKAGE_DIR:-build-package}
debs=()
for package in "${packages[@]}"; do
    found=("$package_dir/${package}_"*.deb)
    if [ ${#found[@]} -ne 1 ] || [ ! -f "${found[0]}" ]; then
        echo "package-check: expected one ${package}_*.deb in $package_dir, found: ${found[*]}" >&2
        exit 1
    fi
    debs+=("$(realpath "${found[0]}")")
done
game_deb=${debs[0]}
server_deb=${debs[1]}
for deb in "${debs[@]}"; do
    echo "== $deb"
    dpkg-deb --info "$deb"
    dpkg-deb --contents "$deb"
done

# A second build from scratch in another folder, by a builder whose umask lets no one else read
# what it makes, gives the same bytes.
again_dir="$package_dir-again"
(umask 077 && scripts/build-package.sh "$again_dir" >/dev/null)
for deb in "${debs[@]}"; do
    again=$(realpath "$again_dir/$(basename "$deb")")
    sums=$(sha256sum "$deb" "$again")
    echo "$sums"
    if [ "$(cut -d' ' -f1 <<<"$sums" | sort -u | wc -l)" -ne 1 ]; then
        echo "package-check: two builds of $(basename "$deb") differ" >&2
        exit 1
    fi
done
rm -rf "$again_dir"
echo "reproducible: two builds in two folders under umask 022 and 077 are the same bytes"

# Every tag at every level (information, pedantic and experimental ones too) fails the check.
lintian_status=0
# (Its notice that it runs as root goes to standard error, which is left out.)
tags=$(lintian -I -E --pedantic --tag-display-limit 0 "${debs[@]}" 2>/dev/null) ||
    lintian_status=$?
if [ $lintian_status -ne 0 ] || [ -n "$tags" ]; then
    echo "$tags"
    echo "package-check: lintian failed (status $lintian_status) or reports the tags above" >&2
    exit 1
fi
echo "lintian -I -E --pedantic: no tag on either package"

# The metainfo and launcher as software centres read them, from the package's own tree.
tree=$(mktemp -d)
dpkg-deb -x "$game_deb" "$tree"
appstreamcli validate --pedantic --no-net "$tree"/usr/share/metainfo/*.metainfo.xml
desktop-file-validate "$tree"/usr/share/applications/*.desktop
rm -rf "$tree"
echo "metainfo and launcher: valid"

purge() { "${sudo_cmd[@]}" apt-get purge -y -qq "${packages[@]}" >/dev/null; }
trap purge EXIT
"${sudo_cmd[@]}" apt-get install -y -qq "${debs[@]}" >/dev/null
installed_files=$(dpkg -L "${packages[@]}")

"${sudo_cmd[@]}" scripts/package-check-game.sh "$game_deb"
"${sudo_cmd[@]}" scripts/package-check-server.sh

trap - EXIT
purge
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    if [ -n "$status" ] && [ "$status" != not-installed ]; then
        echo "package-check: $package is still $status after apt-get purge" >&2
        exit 1
    fi
done
# Every file of the packages, the server's data and the unit's enabling are gone.
left=()
while read -r path; do
    # Folders are shared with other packages (and /lib is a link to one).
    if [ -f "$path" ] || { [ -L "$path" ] && [ ! -d "$path" ]; }; then left+=("$path"); fi
done <<<"$installed_files"
for path in /var/lib/pinfall-server /var/lib/private/pinfall-server /usr/share/pinfall-server \
    /etc/systemd/system/multi-user.target.wants/pinfall-server.service \
    /var/lib/systemd/deb-systemd-helper-enabled/pinfall-server.service.dsh-also \
    /var/lib/systemd/deb-systemd-helper-enabled/multi-user.target.wants/pinfall-server.service; do
    if [ -e "$path" ] || [ -L "$path" ]; then left+=("$path"); fi
done
if [ ${#left[@]} -ne 0 ]; then
    echo "package-check: left after purging: ${left[*]}" >&2
    exit 1
fi
echo "package-check: built, installed, checked, started, stopped and purged" \
    "$(basename "$game_deb") and $(basename "$server_deb"); nothing is left"
