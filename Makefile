# make run   installs what is missing, builds a release build and starts the game
# make test  installs what is missing, builds and runs every test (also under
#            AddressSanitizer and UndefinedBehaviorSanitizer, and a short
#            fuzzing run of the terminal input decoding)
# make bench builds and runs the benchmarks
.PHONY: run test bench deps build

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

bench: build
	@./build/release/bench/zifferon_bench
	@echo
	@./build/release/bench/zifferon_terminal_bench
