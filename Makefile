# Entry points: `make run` plays, `make test` runs every test (plainly and under the sanitizers),
# `make package` builds the Debian packages, `make memcheck` plays a scripted session under
# valgrind, `make soak KEYS=N` feeds N random keys to the game, `make bench` measures the terminal
# output per key, start-up, memory and speed against their targets (docs/performance.md). Each
# installs missing packages first: `make run` only those that build the game, `make test` the test
# tools too. `make test` also builds the game with clang on libc++ and replays a journal of the gcc
# build with it. `make serve` builds and starts pinfall-server (SERVE_ARGS adds options, e.g.
# SERVE_ARGS="--allow-root --data /var/lib/pinfall-server" when run as root: the games then run as
# nobody, who cannot reach a folder under /root). `make bench-server` puts concurrent games and watchers
# on a fresh server on 127.0.0.1 and reports key-to-frame latency, keys lost, CPU and memory per
# game (BENCH_SERVER_ARGS, e.g. "--games 25,50 --seconds 10" for a short try). `make
# bench-opponent` plays the scripted players against both opponents from fixed seeds and prints how
# many matches each wins, how soon the strong opponent pins a Player who does nothing, and its cost
# per turn (also part of `make bench`).
BUILD_DIR ?= build
TEST_DIR ?= build-test
SANITIZE_DIR ?= build-sanitize
PACKAGE_DIR ?= build-package
BENCH_DIR ?= build-bench
LIBCXX_DIR ?= build-libcxx
JOBS ?= $(shell nproc)
# Random keys of the fuzz test under the sanitizers (the plain build runs its default of 1,000,000).
SANITIZE_FUZZ_KEYS ?= 200000
KEYS ?= 10000000
MAKEFLAGS += --no-print-directory
# What pinfall-server, its page and its tests need.
SERVER_PACKAGES = libboost-dev libsodium-dev libsqlite3-dev npm python3-websockets python3-pyte
# The page's test in a real browser.
BROWSER_PACKAGES = chromium chromium-driver python3-selenium
SERVE_ARGS ?=
BENCH_SERVER_ARGS ?=

# Any sanitizer report, a leak included, stops the test that made it.
SANITIZE_ENV = ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1 \
	UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1 \
	PINFALL_FUZZ_KEYS=$(SANITIZE_FUZZ_KEYS)

.PHONY: run build test setup test-setup package memcheck soak bench bench-opponent clean serve \
	bench-server

setup:
	@scripts/setup.sh

test-setup:
	@scripts/setup.sh --tests

build: setup
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DPINFALL_TESTS=OFF >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# A game ended by Ctrl-C (or another signal) has already given the terminal back: the recipe's
# shell outlives the signal and succeeds, so make adds no error line of its own. Any other status
# of the game is make's failure as usual. After a signal the shell lingers a moment: make, hit by
# the same Ctrl-C, must find its child still running, or its own handler waits for a child already
# reaped and ends with "wait: No child processes" (seen in about one interrupt in twelve).
run: build
	@trap : INT TERM HUP; status=0; $(BUILD_DIR)/pinfall || status=$$?; \
		if [ $$status -gt 128 ]; then sleep 0.2; exit 0; fi; exit $$status

test: test-setup
	@scripts/setup.sh $(SERVER_PACKAGES) $(BROWSER_PACKAGES)
	@scripts/web-deps.sh
	@echo "== includes point down the layers, the code is formatted"
	@python3 scripts/check-layers.py
	@scripts/check-format.sh
	@cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPINFALL_WERROR=ON >/dev/null
	@cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPINFALL_WERROR=ON \
		-DPINFALL_SANITIZE=ON >/dev/null
	@cmake --build $(TEST_DIR) -j $(JOBS)
	@cmake --build $(SANITIZE_DIR) -j $(JOBS)
	@echo "== the game built by clang on libc++, to replay a journal of the gcc build"
	@cmake -S . -B $(LIBCXX_DIR) -DCMAKE_BUILD_TYPE=Release -DPINFALL_TESTS=OFF -DPINFALL_WERROR=ON \
		-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS=-stdlib=libc++ \
		-DCMAKE_EXE_LINKER_FLAGS=-stdlib=libc++ >/dev/null
	@cmake --build $(LIBCXX_DIR) -j $(JOBS) --target pinfall
	@ldd $(LIBCXX_DIR)/pinfall | grep -q 'libc++\.so' || \
		{ echo "$(LIBCXX_DIR)/pinfall is not linked to libc++" >&2; exit 1; }
	@echo "== tests"
	@cd $(TEST_DIR) && PINFALL_LIBCXX_BINARY=$(abspath $(LIBCXX_DIR))/pinfall \
		ctest --output-on-failure -j $(JOBS)
	@echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
	@cd $(SANITIZE_DIR) && $(SANITIZE_ENV) ctest --output-on-failure -j $(JOBS)

serve: setup
	@scripts/setup.sh $(SERVER_PACKAGES)
	@scripts/web-deps.sh
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DPINFALL_TESTS=OFF >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target pinfall-server
	@$(BUILD_DIR)/server/pinfall-server $(SERVE_ARGS)

package:
	@scripts/build-package.sh $(PACKAGE_DIR)

memcheck:
	@scripts/memcheck.sh

soak: test-setup
	@scripts/soak.sh $(KEYS) $(TEST_DIR)

bench:
	@scripts/bench.sh $(BENCH_DIR)

bench-opponent:
	@scripts/setup.sh libbenchmark-dev
	@cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DPINFALL_TESTS=OFF -DPINFALL_BENCH=ON \
		>/dev/null
	@cmake --build $(BENCH_DIR) -j $(JOBS) --target pinfall_opponent_bench >/dev/null
	@$(BENCH_DIR)/bench/pinfall_opponent_bench

bench-server: setup
	@scripts/setup.sh $(SERVER_PACKAGES)
	@cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DPINFALL_TESTS=OFF >/dev/null
	@cmake --build $(BENCH_DIR) -j $(JOBS) --target pinfall pinfall-server >/dev/null
	@/usr/bin/python3 scripts/bench-server.py $(BENCH_DIR)/server/pinfall-server $(BENCH_DIR)/pinfall \
		$(BENCH_SERVER_ARGS)

clean:
	rm -rf $(BUILD_DIR) $(TEST_DIR) $(SANITIZE_DIR) $(PACKAGE_DIR) $(BENCH_DIR) $(LIBCXX_DIR) build-memcheck
