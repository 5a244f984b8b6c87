# Each command first installs what it needs and is missing
# (scripts/install-deps lists the packages of each):
# make run   builds a release build and starts the game
# make test  builds and runs every test (also under AddressSanitizer and
#            UndefinedBehaviorSanitizer, built with clang, and a short
#            fuzzing run of the terminal input decoding, the console font
#            reader and the journal's reader, FUZZ_SECONDS each),
#            within TEST_TIME_LIMIT as a whole
# make unit  builds and runs the unit tests alone, in the release build of
#            make test: the loop of a few seconds while changing the game
# make bench builds and runs the benchmarks
# make install    installs the release build under PREFIX (/usr/local), or
#                 under DESTDIR/PREFIX; make uninstall removes it again
# make deb        builds the Debian package build/release/zifferon_*.deb
# make web        builds the game's web page into build/web; make web-bench
#                 measures it
.PHONY: run test test-steps unit bench deps deps-web deps-web-test deps-deb deps-bench deps-test build install \
        uninstall deb web web-test web-bench

PREFIX ?= /usr/local

JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# A hang fails the test run with a message, well before a CI job's own
# limit (90 minutes); each test has a time-out of its own besides.
TEST_TIME_LIMIT ?= 60m

# How long each fuzz target runs in make test, in seconds: a quick check
# that the readers still take any input; give it minutes for a real search.
FUZZ_SECONDS ?= 10

deps:
	@scripts/install-deps build
# Emscripten's system libraries are part of what the page's build needs:
# built once for each machine, as a package would be installed.
deps-web:
	@scripts/install-deps web
	@scripts/emscripten-libraries
deps-web-test:
	@scripts/install-deps web-test
	@scripts/emscripten-libraries
deps-deb:
	@scripts/install-deps deb
deps-bench:
	@scripts/install-deps bench
deps-test:
	@scripts/install-deps test
	@scripts/emscripten-libraries

build: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

run: build
	@./build/release/zifferon

# Installing comes first, outside the time limit: sudo may ask for a
# password.
test: deps-test
	@scripts/time-limit $(TEST_TIME_LIMIT) $(MAKE) --no-print-directory test-steps

test-steps:
	cmake --preset ci-release
	cmake --build --preset ci-release -j $(JOBS)
	ctest --preset ci-release
	$(MAKE) web-test
	cmake --preset ci-sanitize
	cmake --build --preset ci-sanitize -j $(JOBS)
	ctest --preset ci-sanitize
	cmake --preset ci-fuzz -DZIFFERON_FUZZ_SECONDS=$(FUZZ_SECONDS)
	cmake --build --preset ci-fuzz
	ctest --preset ci-fuzz

# Only the unit test program is built, and it runs in one process: no
# program in a pseudo-terminal or on a virtual display, no sanitizers.
unit:
	@scripts/install-deps test
	@cmake --preset ci-release >/dev/null
	@cmake --build --preset ci-release -j $(JOBS) --target zifferon_tests
	@./build/ci-release/tests/zifferon_tests --gtest_brief=1

web: deps-web
	@cmake --preset web >/dev/null
	@cmake --build --preset web -j $(JOBS)

# The page's tests drive the system's Chromium with playwright-core, whose
# version the lock file holds.
tests/web/node_modules/.package-lock.json: tests/web/package.json tests/web/package-lock.json
	cd tests/web && npm ci --prefer-offline --no-audit --no-fund
tests/web/node_modules/.package-lock.json: | deps-web-test

# The page's test files run three at a time, each with a browser of its
# own: one file alone leaves two cores idle most of the time, while it
# waits for its browser; three keep them busy.
WEB_TEST_FILES_AT_ONCE ?= 3

# The players' page (build/web) and the page the tests play (build/web-test)
# from one build of the game's libraries.
web-test: deps-web tests/web/node_modules/.package-lock.json
	cmake --preset web-test
	cmake --build --preset web-test -j $(JOBS)
	node --test --test-concurrency=$(WEB_TEST_FILES_AT_ONCE) tests/web/

web-bench: web-test
	node bench/web/page_bench.mjs

# The benchmarks build in a folder of their own: the release build stays as
# make build configured it.
bench: deps-bench
	@cmake --preset bench >/dev/null
	@cmake --build --preset bench -j $(JOBS)
	@./build/bench/bench/zifferon_bench
	@echo
	@./build/bench/bench/zifferon_journal_bench
	@echo
	@./build/bench/bench/zifferon_terminal_bench
	@echo
	@./build/bench/bench/zifferon_window_bench
	@echo
	@./build/bench/bench/zifferon_listening_bench

install: build
	DESTDIR="$(DESTDIR)" cmake --install build/release --prefix "$(PREFIX)"

uninstall:
	cmake --build build/release --target uninstall

deb: deps-deb build
	cd build/release && cpack --config CPackConfig.cmake
