# The two commands of the README: `make run` and `make test`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: run test build deps clean

run: build
	scripts/run-demo $(BUILD_DIR)

test: build
	scripts/run-tests $(BUILD_DIR)

build: deps
	cmake -S . -B $(BUILD_DIR)
	cmake --build $(BUILD_DIR) -j $(JOBS)

deps:
	scripts/install-deps

clean:
	rm -rf $(BUILD_DIR)
