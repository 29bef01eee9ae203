# The two commands of the README: `make run` and `make test`. CI also runs
# `make test-sanitize` (every test under AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer), `make fuzz` (every fuzz target for
# FUZZ_SECONDS each), `make test-windows` and `make dist`.
BUILD_DIR ?= build
WINDOWS_DIR ?= build-windows
SANITIZE_DIR ?= build-sanitize
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 30
JOBS ?= $(shell nproc)
# More options for the main build's configure step, such as CI's
# -DHOKENSHITSU_WARNINGS_AS_ERRORS=ON.
CMAKE_OPTIONS ?=
# The same for the sanitizers' build, such as CI's -DHOKENSHITSU_PLAIN_QUOTING=ON.
SANITIZE_OPTIONS ?=

.PHONY: run program test test-sanitize fuzz build deps clean windows test-windows dist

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
	cmake -S . -B $(BUILD_DIR) $(CMAKE_OPTIONS)
	cmake --build $(BUILD_DIR) -j $(JOBS)

test-sanitize: deps
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Sanitize $(SANITIZE_OPTIONS)
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	scripts/run-tests $(SANITIZE_DIR)

fuzz: deps
	cmake -S . -B $(FUZZ_DIR) -DHOKENSHITSU_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_DIR) -j $(JOBS)
	scripts/run-fuzz $(FUZZ_DIR) $(FUZZ_SECONDS)

deps:
	scripts/install-deps

# The program and every test built for Windows (mingw-w64 and Qt cross-built
# from Debian's source, prepared once in ~/.cache/hokenshitsu-windows), and
# every test run under Wine.
windows:
	scripts/windows/build $(WINDOWS_DIR)

test-windows: windows
	scripts/windows/run-tests $(WINDOWS_DIR)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR) $(WINDOWS_DIR) dist

# dist/hokenshitsu-windows-x64.zip, dist/hokenshitsu-setup-x64.exe and the
# Debian package, each checked: the zip starts in a clean Wine prefix; the
# installer installs, starts from its shortcut and uninstalls in another; the
# package passes lintian, installs, starts from its menu entry and goes away
# again.
dist: windows build
	scripts/windows/dist $(WINDOWS_DIR) dist
	cd $(BUILD_DIR) && cpack -G DEB -B $(CURDIR)/dist
	rm -rf dist/_CPack_Packages
	bash tests/package/zip.sh dist/hokenshitsu-windows-x64.zip
	bash tests/package/installer.sh dist/hokenshitsu-setup-x64.exe
	bash tests/package/deb.sh dist/hokenshitsu_$$(sed -n 's/^project(hokenshitsu VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)_amd64.deb
