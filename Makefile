# Everyday commands: make run, make test, make bench, make install; make fuzz and
# make test-asan for the longer checks that make test leaves out.
BUILD ?= build
JOBS  ?= $(shell nproc)
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_PARALLEL ?= 4
FUZZ_TARGETS ?=
ASAN_BUILD ?= build-asan
PREFIX ?= $(HOME)/.local
# UB stops the program like a memory error does.
SANITIZE = -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer

.PHONY: all build run install test bench fuzz test-asan clean deps

all: build

deps:
	@scripts/install-deps.sh build

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/quillmark

# Into ~/.local unless PREFIX says otherwise (make install PREFIX=/usr/local as root).
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

test:
	@scripts/install-deps.sh test
	@test -f $(BUILD)/build.ninja || cmake -S . -B $(BUILD) -G Ninja
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

bench:
	@scripts/install-deps.sh bench
	cmake -S . -B $(BUILD) -G Ninja -DQM_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS)
	@for b in $(BUILD)/bin/bench_*; do echo "== $$b"; QT_QPA_PLATFORM=offscreen $$b || exit 1; done

# Every fuzz target (or those in FUZZ_TARGETS) for FUZZ_SECONDS each, FUZZ_PARALLEL at a time.
fuzz:
	@scripts/install-deps.sh fuzz
	@test -f $(FUZZ_BUILD)/build.ninja || cmake -S . -B $(FUZZ_BUILD) -G Ninja \
	  -DCMAKE_CXX_COMPILER=clang++ -DQM_FUZZ=ON "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link $(SANITIZE)" \
	  "-DCMAKE_EXE_LINKER_FLAGS=$(SANITIZE)"
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target qm_fuzzers
	scripts/run-fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_PARALLEL) $(FUZZ_TARGETS)

# The whole suite, end-to-end scripts included, under AddressSanitizer, LeakSanitizer
# and UndefinedBehaviorSanitizer, in a build folder of its own.
test-asan:
	@scripts/install-deps.sh test
	@test -f $(ASAN_BUILD)/build.ninja || cmake -S . -B $(ASAN_BUILD) -G Ninja \
	  "-DCMAKE_CXX_FLAGS=$(SANITIZE)" "-DCMAKE_EXE_LINKER_FLAGS=$(SANITIZE)"
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) --timeout 1200

clean:
	rm -rf $(BUILD)
