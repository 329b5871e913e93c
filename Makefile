# The two commands of the README: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: run test build deps configure bench clean fuzz tsan

deps:
	@bash scripts/install-deps

configure: deps
	@if [ ! -f $(BUILD)/build.ninja ]; then cmake -S . -B $(BUILD) -G Ninja $(CMAKE_ARGS); fi

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The unit tests run under AddressSanitizer and UndefinedBehaviorSanitizer; the race test of
# the channel strip's worker under ThreadSanitizer in a build folder of its own.
test: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Asan $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300
	@$(MAKE) --no-print-directory tsan

# The tests of code shared between a worker and the UI thread, under ThreadSanitizer, in their
# own build folder with only what they need.
tsan: deps
	cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Tsan $(CMAKE_ARGS)
	cmake --build build-tsan -j $(JOBS) --target video_strip_tests
	build-tsan/tests/video_strip_tests --gtest_filter='ChannelStripTest.Race*'

# Only what runs: the programs, libraries and the demo machine's builder, not the tests.
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target runnable
	@bash scripts/run-demo $(BUILD)

bench: deps
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build build-bench -j $(JOBS)
	@for b in build-bench/bench/*_bench build-bench/bin/*_bench; do [ -x "$$b" ] && echo "== $$b" && "$$b"; done; true

# The libFuzzer targets (clang) in their own build folder, each then run for FUZZ_SECONDS
# from its committed corpus; the first fault stops with an error (scripts/run-fuzz).
FUZZ_SECONDS ?= 20
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVO_FUZZ=ON $(CMAKE_ARGS)
	cmake --build build-fuzz --target fuzz -j $(JOBS)
	@bash scripts/run-fuzz build-fuzz $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) build-bench build-fuzz build-tsan
