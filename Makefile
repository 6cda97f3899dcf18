# `make run` builds a Release binary and runs the tour; `make test` builds and runs
# every test twice: a normal build and an AddressSanitizer + UBSan build. `make fuzz`
# builds the libFuzzer targets with clang in build-fuzz/; `make fuzz-smoke` runs each
# for FUZZ_SECONDS.
PREFIX ?= /usr/local
JOBS ?= $(shell nproc)
CMAKE_GEN := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")

FUZZ_SECONDS ?= 60
FUZZ_CXX ?= clang++

.PHONY: all build run test test-normal test-sanitize fuzz fuzz-smoke bench install clean format

all: build

build/build.ninja build/Makefile:
	cmake -S . -B build $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release

build: build/$(if $(CMAKE_GEN),build.ninja,Makefile)
	cmake --build build -j $(JOBS)

run: build
	./build/mirvel examples/tour.mvl

build-asan/build.ninja build-asan/Makefile:
	cmake -S . -B build-asan $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DMIRVEL_SANITIZE=ON

test-normal: build
	cd build && ctest --output-on-failure -j $(JOBS)

test-sanitize: build-asan/$(if $(CMAKE_GEN),build.ninja,Makefile)
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

test: test-normal test-sanitize

build-fuzz/build.ninja build-fuzz/Makefile:
	cmake -S . -B build-fuzz $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_CXX_COMPILER=$(FUZZ_CXX) -DMIRVEL_FUZZ=ON

fuzz: build-fuzz/$(if $(CMAKE_GEN),build.ninja,Makefile)
	cmake --build build-fuzz -j $(JOBS) --target fuzz_parse fuzz_run

fuzz-smoke: fuzz
	bash fuzz/run.sh parse $(FUZZ_SECONDS)
	bash fuzz/run.sh run $(FUZZ_SECONDS)

bench: build
	bash bench/run.sh

install: build
	install -d $(DESTDIR)$(PREFIX)/bin
	install -m 755 build/mirvel $(DESTDIR)$(PREFIX)/bin/mirvel

clean:
	rm -rf build build-asan build-fuzz
