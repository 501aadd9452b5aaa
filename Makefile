# Front door: `make` builds build/zarvo, `make test` runs every test under
# the sanitizers, `make run` starts the program in the demo kitchen.
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)
BUILD ?= build
CMAKE ?= cmake

PREFIX ?= /usr/local

.PHONY: all zarvo test browser-test run bench fuzz demo clean install

all: zarvo

zarvo:
	@$(CMAKE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@$(CMAKE) --build $(BUILD) -j $(JOBS) --target zarvo zarvo-seed zarvo-completion-script -- --no-print-directory

# The program, its manual page and its bash completion under PREFIX
# (DESTDIR, when set, is put before it).
install: zarvo
	@$(CMAKE) --install $(BUILD) --prefix $(PREFIX)

test:
	@$(CMAKE) -S . -B $(BUILD)/asan -DCMAKE_BUILD_TYPE=Debug -DZARVO_SANITIZE=ON -DZARVO_TESTS=ON >/dev/null
	@$(CMAKE) --build $(BUILD)/asan -j $(JOBS) -- --no-print-directory
	@cd $(BUILD)/asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) -LE browser
	@# Each test binary once more, all its tests in one process in a random
	@# order: no test may lean on what another left behind.
	@cd $(BUILD)/asan/tests && ls | grep -E '^test_[a-z]+$$' | grep -v '^test_browser$$' | \
	  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  xargs -P $(JOBS) -I{} sh -c './{} --gtest_shuffle --gtest_random_seed=0 >{}.shuffled.log 2>&1 || \
	    { cat {}.shuffled.log; echo "{}: failed when shuffled; the seed is in its first lines"; exit 255; }'
	@echo "Every test binary passed shuffled in one process."

# The HTML pages rendered by headless Chromium and checked by tidy.
browser-test:
	@$(CMAKE) -S . -B $(BUILD)/asan -DCMAKE_BUILD_TYPE=Debug -DZARVO_SANITIZE=ON -DZARVO_TESTS=ON >/dev/null
	@$(CMAKE) --build $(BUILD)/asan -j $(JOBS) --target test_browser -- --no-print-directory
	@cd $(BUILD)/asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -L browser

# The demo kitchen lives under build/ and is seeded from data/sample/ again
# only when a sample file is newer than the last seeding (or new).
SAMPLES := $(wildcard data/sample/*)
$(BUILD)/demo/.seeded: $(SAMPLES) | zarvo
	@mkdir -p $(BUILD)/demo
	@cd $(BUILD)/demo && ../zarvo-seed ../../data/sample
	@touch $@

demo: zarvo $(BUILD)/demo/.seeded

run: demo
	@cd $(BUILD)/demo && ../zarvo $(ARGS)

bench:
	@$(CMAKE) -S . -B $(BUILD)/bench -DCMAKE_BUILD_TYPE=Release -DZARVO_BENCH=ON >/dev/null
	@$(CMAKE) --build $(BUILD)/bench -j $(JOBS) --target zarvo_bench zarvo
	@$(BUILD)/bench/bench/zarvo_bench $(if $(BENCH),--benchmark_filter='$(BENCH)') $(BENCH_ARGS)

# Bounded libFuzzer runs over the parsers; any sanitizer report stops them.
FUZZ_SECONDS ?= 30
fuzz:
	@CXX=clang++ $(CMAKE) -S . -B $(BUILD)/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARVO_FUZZ=ON >/dev/null
	@$(CMAKE) --build $(BUILD)/fuzz -j $(JOBS)
	@for f in $(BUILD)/fuzz/tests/fuzz/fuzz_*; do \
	  [ -x "$$f" ] || continue; echo "== $$f"; \
	  mkdir -p $(BUILD)/fuzz/corpus/$$(basename $$f); \
	  ASAN_OPTIONS=halt_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  "$$f" -max_total_time=$(FUZZ_SECONDS) -timeout=5 $(BUILD)/fuzz/corpus/$$(basename $$f) || exit 1; \
	done

clean:
	rm -rf $(BUILD)
