# The two commands a newcomer needs: `make run` and `make test`.
BUILD   ?= build
RELEASE ?= build-release
ASAN    ?= build-asan
JOBS    ?= $(shell nproc)
LEAGUE  ?= $(CURDIR)/league
FUZZ    ?= build-fuzz
FUZZ_SECONDS ?= 300
FUZZ_TARGETS := input_decoder help_file settings_file backup_set league_file numbers csv_file \
	card_file

# configure(<folder>, <flags>): a new build folder is configured with the flags. Every folder
# the Makefile builds has warnings as errors, also one configured earlier without them.
define configure
	@if [ ! -f $(1)/build.ninja ]; then cmake -S . -B $(1) -G Ninja -DLUDRIX_WERROR=ON $(2); \
	elif ! grep -qx 'LUDRIX_WERROR:BOOL=ON' $(1)/CMakeCache.txt; then \
	  cmake -S . -B $(1) -DLUDRIX_WERROR=ON; fi
endef

.PHONY: run test build bench deps release-test asan-test fuzz-build fuzz-test fuzz clean \
	$(FUZZ_TARGETS:%=fuzz-%)

# A plain `make` builds, also in a folder configured by hand as the README shows.
.DEFAULT_GOAL := build

# Set-up: install what is missing (the script only asks dpkg when everything is there).
deps:
	@scripts/install-deps

build: deps
	$(call configure,$(BUILD),-DCMAKE_BUILD_TYPE=RelWithDebInfo)
	cmake --build $(BUILD) -j $(JOBS)

# The program gets make's environment and command-line variables, so LUDRIX_PRINTER="lp -d
# Office" make run (or make run LUDRIX_PRINTER=...) chooses the printer. Not exported here:
# an export of an unset variable would hand the program an empty one.
run: build
	@mkdir -p $(LEAGUE)
	$(BUILD)/ludrix --dir $(LEAGUE)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) release-test
	$(MAKE) asan-test
	$(MAKE) fuzz-test

# Every benchmark in full on the release build, as one table; never under the sanitizers
# (their builds leave the benchmarks out). Fails when a row is past its bar.
bench: build
	@grep -Eq '^CMAKE_BUILD_TYPE:STRING=(RelWithDebInfo|Release)$$' $(BUILD)/CMakeCache.txt && \
	  grep -q '^LUDRIX_SANITIZE:BOOL=OFF$$' $(BUILD)/CMakeCache.txt || \
	  { echo "make bench needs a release build without sanitizers in $(BUILD)"; exit 1; }
	cmake --build $(BUILD) --target bench

# The README's installing build (Release: -O3, whose optimizer warns of more than -O2 does),
# with warnings as errors too, and its tests.
release-test: deps
	$(call configure,$(RELEASE),-DCMAKE_BUILD_TYPE=Release)
	cmake --build $(RELEASE) -j $(JOBS)
	cd $(RELEASE) && ctest --output-on-failure -j $(JOBS)

asan-test: deps
	$(call configure,$(ASAN),-DCMAKE_BUILD_TYPE=Debug -DLUDRIX_SANITIZE=ON -DLUDRIX_BENCH=OFF)
	cmake --build $(ASAN) -j $(JOBS)
	cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

# The libFuzzer targets (clang): `make fuzz` runs each for FUZZ_SECONDS, one after the other
# (`make -j4 fuzz` runs four side by side); new inputs go to $(FUZZ)/corpus/<target>, faults
# to $(FUZZ)/artifacts/. `make fuzz-test` runs each over its checked-in corpus only.
fuzz-build: deps
	$(call configure,$(FUZZ),-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DLUDRIX_FUZZ=ON)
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
	rm -rf $(BUILD) $(RELEASE) $(ASAN) $(FUZZ)
