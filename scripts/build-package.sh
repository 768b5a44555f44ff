#!/usr/bin/env bash
# Builds the Debian package, BUILD_DIR/pinfall_<version>_<arch>.deb, with the distribution's
# hardening flags (dpkg-buildflags with bind-now: fortify, stack protector, relro, bind-now; PIE
# is the compiler's default) and reproducibly: every file is dated at the last commit
# (SOURCE_DATE_EPOCH) and the source and build folders are left out of the binary, so two builds
# of one commit are the same bytes.
#   scripts/build-package.sh [BUILD_DIR]      (or: make package)
set -euo pipefail
cd "$(dirname "$0")/.."
# The package's folders are made by the packaging tools with the builder's umask: a builder whose
# umask hides them from others would ship folders of mode 0700. Every file's mode is set
# explicitly, so a fixed umask here makes the package the same bytes whoever builds it.
umask 022

build_dir=${1:-build-package}
scripts/setup.sh dpkg-dev

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    # Outside a git checkout the date of the package's last changelog entry stands in.
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null ||
        dpkg-parsechangelog -l packaging/changelog -S Timestamp)
fi
export SOURCE_DATE_EPOCH

# Run here, in the source folder: the flags map its path to "." (-ffile-prefix-map). The build
# folder is mapped too, since the linker's build id covers the debug information, which names
# the folder the compiler ran in: the package is then the same from any build folder.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
cxxflags+=" -ffile-prefix-map=$(realpath -m "$build_dir")=."
ldflags=$(dpkg-buildflags --get LDFLAGS)

# Build type None: the optimisation is the distribution's (-O2 in its flags).
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=None -DPINFALL_TESTS=OFF -DPINFALL_DEBIAN_LAYOUT=ON \
    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
# Only what the package installs: the game, its gzipped manual page and changelog (cpack then
# builds nothing more, as installing does not depend on every target).
cmake --build "$build_dir" -j "$(nproc)" --target pinfall pinfall_manual pinfall_changelog
cd "$build_dir" && cpack -G DEB
