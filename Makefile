# make run   installs what is missing, builds a release build and starts the game
# make test  installs what is missing, builds and runs every test (also under
#            AddressSanitizer and UndefinedBehaviorSanitizer, and a short
#            fuzzing run of the terminal input decoding)
# make bench builds and runs the benchmarks
# make install    installs the release build under PREFIX (/usr/local), or
#                 under DESTDIR/PREFIX; make uninstall removes it again
# make deb        builds the Debian package build/release/zifferon_*.deb
.PHONY: run test bench deps build install uninstall deb

PREFIX ?= /usr/local

JOBS ?= $(shell nproc 2>/dev/null || echo 2)

deps:
	@scripts/install-deps

build: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

run: build
	@./build/release/zifferon

test: deps
	cmake --preset ci-release
	cmake --build --preset ci-release -j $(JOBS)
	ctest --preset ci-release
	cmake --preset ci-sanitize
	cmake --build --preset ci-sanitize -j $(JOBS)
	ctest --preset ci-sanitize
	cmake --preset ci-fuzz
	cmake --build --preset ci-fuzz
	ctest --preset ci-fuzz

bench: deps
	@cmake --preset release -DZIFFERON_BENCH=ON >/dev/null
	@cmake --build --preset release -j $(JOBS)
	@./build/release/bench/zifferon_bench
	@echo
	@./build/release/bench/zifferon_terminal_bench

install: build
	DESTDIR="$(DESTDIR)" cmake --install build/release --prefix "$(PREFIX)"

uninstall:
	cmake --build build/release --target uninstall

deb: build
	cd build/release && cpack --config CPackConfig.cmake
