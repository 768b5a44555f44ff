#!/usr/bin/env bash
# The package set-up of `make run` and `make test` on machines that have only some packages: the
# package query, the user id, apt-get, sudo and cmake are stand-ins on PATH, so each case says
# which packages are there, who runs make and whether sudo exists. `make run` must need only what
# builds the game; the hint for a user who cannot install names the command that fits.
#   tests/setup/setup_test.sh SOURCE_DIR
set -uo pipefail

source_dir=$(realpath "${1:?usage: setup_test.sh SOURCE_DIR}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The real tools the Makefile and scripts/setup.sh use, and nothing else (no real sudo).
mkdir -p "$work/tools" "$work/fakes" "$work/sudo-asks" "$work/sudo-free"
for tool in bash make grep mkdir chmod cat env; do
    ln -s "$(command -v "$tool")" "$work/tools/$tool"
done

# dpkg-query -W -f=... PACKAGE: installed when PACKAGE is in $FAKE_INSTALLED.
cat >"$work/fakes/dpkg-query" <<'EOF'
#!/bin/sh
for asked; do :; done
for pkg in $FAKE_INSTALLED; do
    [ "$pkg" = "$asked" ] && { printf 'install ok installed'; exit 0; }
done
exit 1
EOF
cat >"$work/fakes/id" <<'EOF'
#!/bin/sh
echo "$FAKE_UID"
EOF
cat >"$work/fakes/apt-get" <<'EOF'
#!/bin/sh
echo "apt-get $*" >>"$FAKE_LOG"
EOF
# Configuring is a no-op; building leaves a game that says it ran.
cat >"$work/fakes/cmake" <<'EOF'
#!/bin/sh
if [ "$1" = --build ]; then
    mkdir -p "$2" && printf '#!/bin/sh\necho the game ran\n' >"$2/pinfall" && chmod +x "$2/pinfall"
fi
EOF
# One sudo wants a password (so -n fails), the other runs the command.
cat >"$work/sudo-asks/sudo" <<'EOF'
#!/bin/sh
exit 1
EOF
cat >"$work/sudo-free/sudo" <<'EOF'
#!/bin/sh
[ "$1" = -n ] && shift
"$@"
EOF
chmod +x "$work"/fakes/* "$work"/sudo-*/sudo

build="g++ cmake make libncurses-dev"
tests="libgtest-dev tmux python3 clang-format mandoc man-db bash-completion"

# name | target | uid | installed packages | sudo: none, asks or free | make's exit status |
# text the output holds | the apt-get calls, one per line
cases=(
    "run with only the build packages plays|run|1000|$build|none|0|the game ran|"
    "run as root with only the build packages installs nothing|run|0|$build|none|0|the game ran|"
    "test with only the build packages names the test tools, as root when there is no sudo|test|1000|$build|none|2|Install them as root: apt-get update && apt-get install -y $tests|"
    "test hints with sudo where sudo asks for a password|test|1000|$build|asks|2|Install them with: sudo apt-get update && sudo apt-get install -y $tests|"
    "run without the compiler names only what is missing|run|1000|cmake make libncurses-dev|none|2|Install them as root: apt-get update && apt-get install -y g++|"
    "run as root installs what is missing, then plays|run|0|make cmake|none|0|the game ran|apt-get update -qq
apt-get install -y -qq g++ libncurses-dev"
    "run through sudo without a password installs, then plays|run|1000|make|free|0|the game ran|apt-get update -qq
apt-get install -y -qq g++ cmake libncurses-dev"
)

failures=0
for entry in "${cases[@]}"; do
    IFS='|' read -r name target uid installed sudo want_status want_text want_calls <<<"$entry"
    # read stops at the first newline: the calls come from the whole entry.
    want_calls=${entry#*|*|*|*|*|*|*|}
    log="$work/apt.log"
    : >"$log"
    path="$work/fakes:$work/tools"
    [ "$sudo" != none ] && path="$work/sudo-$sudo:$path"
    output=$(cd "$source_dir" && env -i PATH="$path" HOME="$work" FAKE_UID="$uid" \
        FAKE_INSTALLED="$installed" FAKE_LOG="$log" \
        "$work/tools/make" -s "$target" BUILD_DIR="$work/build" JOBS=1 2>&1)
    status=$?
    calls=$(cat "$log")
    problems=()
    [ "$status" = "$want_status" ] || problems+=("exit status $status, expected $want_status")
    [[ "$output" == *"$want_text"* ]] || problems+=("output lacks: $want_text")
    [ "$calls" = "$want_calls" ] || problems+=("apt-get calls: '$calls', expected '$want_calls'")
    if [ ${#problems[@]} -gt 0 ]; then
        failures=$((failures + 1))
        echo "FAILED: $name"
        printf '  %s\n' "${problems[@]}"
        echo "  output:"
        sed 's/^/    /' <<<"$output"
    else
        echo "ok: $name"
    fi
done
exit $((failures > 0))
