#!/usr/bin/env bash
# Builds the Debian packages pinfall and pinfall-server with dpkg-buildpackage (debian/) from a copy
# of the source tree in BUILD_DIR/pinfall-VERSION: BUILD_DIR/pinfall_VERSION_ARCH.deb and
# BUILD_DIR/pinfall-server_VERSION_ARCH.deb. With the distribution's hardening flags (bind-now
# included: fortify, stack protector, relro, bind-now; PIE is the compiler's default) and
# reproducibly: every file is dated by the changelog's last entry (SOURCE_DATE_EPOCH), the source
# folder is mapped to "." in the binaries and every mode is set by debhelper, so two builds of one
# source in any folders, by any builder's umask, are the same bytes.
#   scripts/build-package.sh [BUILD_DIR]      (or: make package)
set -euo pipefail
cd "$(dirname "$0")/.."
# The folders the build makes before debhelper sets their modes take the builder's umask; a fixed
# one keeps a builder's private umask out of every step.
umask 022

build_dir=${1:-build-package}
scripts/setup.sh dpkg-dev debhelper libboost-dev libsodium-dev libsqlite3-dev npm
# The page's terminal widget from the lock file: the build itself fetches nothing.
scripts/web-deps.sh

version=$(dpkg-parsechangelog -S Version)
source_dir="$build_dir/pinfall-$version"
rm -rf "$build_dir"
mkdir -p "$source_dir"
# The source as a release carries it: the files git knows (tracked, or new and not ignored), else
# every file but the build folders, and the widget's files from node_modules.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z --cached --others --exclude-standard |
        xargs -0 -r sh -c 'for f; do [ -e "$f" ] || [ -L "$f" ] && printf "%s\0" "$f"; done' sh |
        tar --null -T - -cf - | tar -xf - -C "$source_dir"
else
    tar --exclude='./build*' --exclude=./server/web/node_modules -cf - . | tar -xf - -C "$source_dir"
fi
tar -cf - server/web/node_modules/@xterm | tar -xf - -C "$source_dir"

# Without ccache or any launcher of the caller's: the package is the compiler's output alone.
(cd "$source_dir" && env -u CMAKE_CXX_COMPILER_LAUNCHER -u CMAKE_C_COMPILER_LAUNCHER \
    dpkg-buildpackage -us -uc -b)
ls "$build_dir"/*.deb
