# `make run` builds a Release binary and runs the tour; `make test` builds and runs
# every test twice: a normal build and an AddressSanitizer + UBSan build. `make fuzz`
# builds the libFuzzer targets with clang in build-fuzz/; `make fuzz-smoke` runs each
# for FUZZ_SECONDS. `make web` builds the browser playground in build-web/ and
# `make test-web` tests it (emscripten, chromium and npm needed; see docs/playground.md).
PREFIX ?= /usr/local
JOBS ?= $(shell nproc)
CMAKE_GEN := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")

FUZZ_SECONDS ?= 60
FUZZ_CXX ?= clang++

.PHONY: all build run test test-normal test-sanitize fuzz fuzz-smoke bench install clean format web test-web serve-web

all: build

build/build.ninja build/Makefile:
	cmake -S . -B build $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release

build: build/$(if $(CMAKE_GEN),build.ninja,Makefile)
	cmake --build build -j $(JOBS)

# Only the interpreter: a newcomer sees the tour without building the tests.
run: build/$(if $(CMAKE_GEN),build.ninja,Makefile)
	cmake --build build -j $(JOBS) --target mirvel
	./build/mirvel examples/tour.mvl

build-asan/build.ninja build-asan/Makefile:
	cmake -S . -B build-asan $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DMIRVEL_SANITIZE=ON -DMIRVEL_WERROR=ON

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

# The web build: emscripten's tools need Debian's node modules (acorn) on NODE_PATH.
WEB_ENV := NODE_PATH=/usr/share/nodejs

web/node_modules/.package-lock.json: web/package.json web/package-lock.json
	cd web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund

build-web/build.ninja build-web/Makefile: web/node_modules/.package-lock.json
	$(WEB_ENV) emcmake cmake -S . -B build-web $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release

web: build-web/$(if $(CMAKE_GEN),build.ninja,Makefile) web/node_modules/.package-lock.json
	$(WEB_ENV) cmake --build build-web -j $(JOBS)

test-web: web build
	JOBS=$(JOBS) bash web/test/run_scripts.sh build-web
	node web/test/browser_test.mjs build-web build/mirvel

serve-web: web
	python3 web/serve.py

install: build
	install -d $(DESTDIR)$(PREFIX)/bin $(DESTDIR)$(PREFIX)/share/man/man1
	install -m 755 build/mirvel $(DESTDIR)$(PREFIX)/bin/mirvel
	install -m 644 man/mirvel.1 $(DESTDIR)$(PREFIX)/share/man/man1/mirvel.1

clean:
	rm -rf build build-asan build-web build-fuzz
