# The two commands a player or developer needs: `make run` and `make test`.
# Everything else is documented in the README.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
FUZZ_SECONDS ?= 60
SOAK_KILLS ?= 50

.PHONY: run test bench build deps configure clean sanitize clang fuzz soak format format-check

deps:
	@tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@tools/run-game.sh $(BUILD)/bikestunt $(ARGS)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure --no-tests=error -j $(JOBS)

bench: build
	@tools/run-benchmarks.sh $(BUILD)

sanitize: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest --preset asan --output-on-failure --no-tests=error -j $(JOBS)

# Builds everything (game, tests, benchmarks, tools) with clang, warnings as errors, in build-clang/.
clang: deps
	@cmake --preset clang >/dev/null
	@cmake --build --preset clang -j $(JOBS)

# Builds the fuzz programs (clang, libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) in
# build-fuzz/ and runs each for FUZZ_SECONDS; fails on any crash or failed check.
fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@fuzz/run.sh $(FUZZ_SECONDS)

# Kills the game SOAK_KILLS times at random moments while a script writes to its save, and checks
# the save after each kill.
soak: build
	@$(BUILD)/tools/save_soak --game $(BUILD)/bikestunt --kills $(SOAK_KILLS)

format: deps
	@tools/check-format.sh --fix

format-check: deps
	@tools/check-format.sh

clean:
	@rm -rf $(BUILD) build-*
