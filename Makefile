# The two commands of the README: `make run` and `make test`. CI also runs
# `make test-sanitize` (every test under AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer) and `make fuzz` (every fuzz target for
# FUZZ_SECONDS each).
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 30
JOBS ?= $(shell nproc)

.PHONY: run program test test-sanitize fuzz build deps clean

# Without a display there is nothing to show: run-demo says so in one line,
# before anything is built.
run:
	@if scripts/run-demo --has-display; then $(MAKE) --no-print-directory program && scripts/run-demo $(BUILD_DIR); fi

# The program alone, without the tests and benchmarks.
program: deps
	cmake -S . -B $(BUILD_DIR)
	cmake --build $(BUILD_DIR) -j $(JOBS) --target hokenshitsu

test: build
	scripts/run-tests $(BUILD_DIR)

build: deps
	cmake -S . -B $(BUILD_DIR)
	cmake --build $(BUILD_DIR) -j $(JOBS)

test-sanitize: deps
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Sanitize
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	scripts/run-tests $(SANITIZE_DIR)

fuzz: deps
	cmake -S . -B $(FUZZ_DIR) -DHOKENSHITSU_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_DIR) -j $(JOBS)
	scripts/run-fuzz $(FUZZ_DIR) $(FUZZ_SECONDS)

deps:
	scripts/install-deps

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR)
