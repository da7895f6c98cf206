# Loopsmith: `make run` installs the dependencies, builds and launches the app;
# `make test` installs, builds and runs every test.
BUILD_DIR ?= build
PREFIX ?= /usr/local
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run test test-asan tsan fuzz bench install package clean

# Sanitizer builds live beside the normal one and run at -O1 (see CMakeLists.txt).
ASAN_DIR ?= build-asan
TSAN_DIR ?= build-tsan
# The libFuzzer programs (tests/fuzz), built with clang; each runs FUZZ_SECONDS.
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 120
FUZZ_JOBS ?= 2
FUZZ_CC ?= clang-15
FUZZ_CXX ?= clang++-15
# The programs that run work on other threads: export and the GIF writer, the
# preview, photo and movie loading.
TSAN_TESTS ?= test_core_Export test_core_Model test_core_Effects tst_exportSheet tst_workflow \
	tst_preview tst_previewEditing tst_photoloading
empty :=
space := $(empty) $(empty)

all: build

deps:
	@sh scripts/install-deps

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(CMAKE_FLAGS)

configure: $(BUILD_DIR)/build.ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: deps build
	./$(BUILD_DIR)/bin/loopsmith

test: deps build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) --timeout 600

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: deps
	cmake -S . -B $(ASAN_DIR) -G Ninja -DLOOPSMITH_SANITIZE=address,undefined $(CMAKE_FLAGS)
	cmake --build $(ASAN_DIR) -j $(JOBS)
	cd $(ASAN_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) --timeout 1200

# The threaded programs under ThreadSanitizer.
tsan: deps
	cmake -S . -B $(TSAN_DIR) -G Ninja -DLOOPSMITH_SANITIZE=thread $(CMAKE_FLAGS)
	cmake --build $(TSAN_DIR) -j $(JOBS) --target $(TSAN_TESTS)
	cd $(TSAN_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) --timeout 1200 \
		-L '^($(subst $(space),|,$(strip $(TSAN_TESTS))))$$'

# Not part of `make test`: every fuzz program in turn, FUZZ_SECONDS each.
fuzz: deps
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_C_COMPILER=$(FUZZ_CC) -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) \
		-DLOOPSMITH_FUZZ=ON -DBUILD_TESTING=OFF $(CMAKE_FLAGS)
	cmake --build $(FUZZ_DIR) -j $(FUZZ_JOBS) --target fuzz_targets
	sh scripts/run-fuzzers $(FUZZ_DIR) $(FUZZ_SECONDS)

bench: deps build
	./$(BUILD_DIR)/bin/loopsmith-bench

install: build
	DESTDIR=$(DESTDIR) cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# A Debian package (build/loopsmith_VERSION_ARCH.deb); scripts/check-package tries it.
package: build
	cd $(BUILD_DIR) && cpack -G DEB

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(TSAN_DIR) $(FUZZ_DIR)
