# Two commands: `make run` to play, `make test` to check everything.
# Also: `make run-adserver` (the local ad server), `make bench`, `make callgrind`, `make soak` (2,000,000 frames
# under the sanitizers), `make fuzz`; `make install PREFIX=...`, `make package` (a .deb) and `make package-test`
# (it on a fresh Debian 12), `make screenshots` (every screen at three sizes, with contact sheets).
BUILD_DIR ?= build
SAN_DIR ?= build-asan
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
FUZZ_SECONDS ?= 60
SOAK_FRAMES ?= 2000000
PREFIX ?= /usr/local
PACKAGE_DIR ?= build-deb
# Any sanitizer report fails: UBSan stops at its first finding instead of going on.
SAN_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

.PHONY: deps build run run-adserver test test-native sanitize-build sanitize-test soak fuzz bench callgrind clean \
  install package package-test screenshots

deps:
	@bash scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# Only the game itself: the tests and benchmarks are built by `make build` and `make test`.
run: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target junction-keeper
	./$(BUILD_DIR)/junction-keeper

# The local ad server the game's custom banner asks (ADSERVER_MODE=normal, admob, stall ...).
run-adserver: build
	./$(BUILD_DIR)/tools/adserver/adserver --port $${ADSERVER_PORT:-8765} --mode $${ADSERVER_MODE:-normal}

# The suite, then the same suite (with a shorter soak) built with AddressSanitizer and
# UndefinedBehaviorSanitizer, then the browser build played on a touch phone in Chromium.
# `make test-native` leaves out the browser (it installs emscripten and Chromium).
test: test-native
	@$(MAKE) --no-print-directory web-test

test-native: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory sanitize-test

# Built in batches of sources (a unity build): the instrumented compile is the slowest step of
# `make test`. CMAKE_FLAGS=-DCMAKE_UNITY_BUILD=OFF recompiles one file at a time when editing.
sanitize-build: deps
	@cmake -S . -B $(SAN_DIR) -DCMAKE_BUILD_TYPE=None "-DCMAKE_CXX_FLAGS=-O1 -g1" -DJK_SANITIZE=ON \
	  -DJK_BUILD_BENCH=OFF -DJK_BUILD_FUZZ=OFF -DCMAKE_UNITY_BUILD=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(SAN_DIR) -j $(JOBS)

# The crash test kills the game on purpose a hundred times; the plain build covers it.
sanitize-test: sanitize-build
	cd $(SAN_DIR) && $(SAN_ENV) ctest --output-on-failure -j $(JOBS) -E '^crash\.'

# The long soak, under the sanitizers.
soak: sanitize-build
	cd $(SAN_DIR)/tests/soak && $(SAN_ENV) SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software \
	  time -p ./soak --seed $${SEED:-12} --frames $(SOAK_FRAMES) --data-dir soak-long

# Every libFuzzer target for FUZZ_SECONDS each; new inputs land in the build folder.
fuzz: build
	@bash tests/fuzz/run-fuzzers $(BUILD_DIR)/tests/fuzz $(FUZZ_SECONDS)

bench: build
	@bash scripts/install-deps --bench
	./$(BUILD_DIR)/bench/run-benchmarks

# Every screen and dialog at 360x640, 540x960 and 1200x1600, one contact sheet per size.
screenshots: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target junction-keeper adserver
	@sh tools/screenshots.sh $(CURDIR)/$(BUILD_DIR)/junction-keeper $(CURDIR)/$(BUILD_DIR)/screenshots

# Instructions per frame of a fixed scripted round, counted by valgrind (stable across machines).
callgrind: build
	@bash bench/callgrind-frame $(BUILD_DIR)

# The binary, the assets, the desktop entry and the icons under PREFIX (DESTDIR is honoured).
install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# The Debian package, built on its own without the tests: $(PACKAGE_DIR)/junction-keeper_*.deb.
package: deps
	@cmake -S . -B $(PACKAGE_DIR) -DCMAKE_BUILD_TYPE=Release -DJK_BUILD_TESTS=OFF -DJK_BUILD_BENCH=OFF \
	  $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(PACKAGE_DIR) -j $(JOBS)
	cd $(PACKAGE_DIR) && cpack -G DEB
	@dpkg-deb --info $(PACKAGE_DIR)/junction-keeper_*.deb

# Installs the package into a fresh Debian 12 root made with debootstrap and starts the game
# there headless (root; downloads the base system and the game's libraries). Not in `make test`.
package-test: package
	@bash scripts/install-deps --package
	bash scripts/package-test.sh $(PACKAGE_DIR)

clean:
	rm -rf $(BUILD_DIR) $(SAN_DIR) $(PACKAGE_DIR)

# The browser build (needs Debian's emscripten; see README). `make test` ends with web-test;
# `make test-native` leaves it out.
.PHONY: web web-deps web-test web-serve
web-deps:
	@bash scripts/web/install-deps.sh

web: web-deps
	@bash scripts/web/build.sh

web-test: web
	@bash scripts/web/test.sh

# Serve build-web/ to a phone on the same network: WEB_HOST=0.0.0.0 make web-serve
web-serve: web
	@python3 -m http.server --bind $${WEB_HOST:-127.0.0.1} --directory build-web $${WEB_PORT:-8080}
