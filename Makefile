# The two commands a newcomer needs: `make run` and `make test`.
BUILD   ?= build
ASAN    ?= build-asan
JOBS    ?= $(shell nproc)
LEAGUE  ?= $(CURDIR)/league
FUZZ    ?= build-fuzz
FUZZ_SECONDS ?= 300
FUZZ_TARGETS := input_decoder help_file settings_file backup_set league_file numbers

.PHONY: run test build bench deps asan-test fuzz-build fuzz-test fuzz clean $(FUZZ_TARGETS:%=fuzz-%)

# Set-up: install what is missing (the script only asks dpkg when everything is there).
deps:
	@scripts/install-deps

build: deps
	@[ -f $(BUILD)/build.ninja ] || cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@mkdir -p $(LEAGUE)
	$(BUILD)/ludrix --dir $(LEAGUE)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) asan-test
	$(MAKE) fuzz-test

# Every benchmark in full on the release build, as one table; never under the sanitizers
# (their builds leave the benchmarks out). Fails when a row is past its bar.
bench: build
	@grep -Eq '^CMAKE_BUILD_TYPE:STRING=(RelWithDebInfo|Release)$$' $(BUILD)/CMakeCache.txt && \
	  grep -q '^LUDRIX_SANITIZE:BOOL=OFF$$' $(BUILD)/CMakeCache.txt || \
	  { echo "make bench needs a release build without sanitizers in $(BUILD)"; exit 1; }
	cmake --build $(BUILD) --target bench

asan-test: deps
	@[ -f $(ASAN)/build.ninja ] || cmake -S . -B $(ASAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	  -DLUDRIX_SANITIZE=ON -DLUDRIX_BENCH=OFF
	cmake --build $(ASAN) -j $(JOBS)
	cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

# The libFuzzer targets (clang): `make fuzz` runs each for FUZZ_SECONDS, one after the other
# (`make -j4 fuzz` runs four side by side); new inputs go to $(FUZZ)/corpus/<target>, faults
# to $(FUZZ)/artifacts/. `make fuzz-test` runs each over its checked-in corpus only.
fuzz-build: deps
	@[ -f $(FUZZ)/build.ninja ] || cmake -S . -B $(FUZZ) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++ -DLUDRIX_FUZZ=ON
	cmake --build $(FUZZ) -j $(JOBS)

fuzz-test: fuzz-build
	cd $(FUZZ) && ctest --output-on-failure -j $(JOBS)

fuzz: $(FUZZ_TARGETS:%=fuzz-%)

$(FUZZ_TARGETS:%=fuzz-%): fuzz-%: fuzz-build
	@mkdir -p $(FUZZ)/corpus/$* $(FUZZ)/artifacts
	$(FUZZ)/fuzz/$*_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=30 -rss_limit_mb=2048 \
	  -print_final_stats=1 -artifact_prefix=$(FUZZ)/artifacts/$*- \
	  $(if $(wildcard fuzz/$*.dict),-dict=fuzz/$*.dict) $(FUZZ)/corpus/$* fuzz/corpus/$*

clean:
	rm -rf $(BUILD) $(ASAN) $(FUZZ)
