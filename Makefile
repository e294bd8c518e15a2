# Thin front for CMake. Every target builds into build/ (sanitizer builds into build-asan/).
BUILD   ?= build
ASAN    ?= build-asan
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE   ?= cmake

.PHONY: all configure test asan-test run clean

all: configure
	$(CMAKE) --build $(BUILD) -j $(JOBS)

configure:
	@test -f $(BUILD)/CMakeCache.txt || $(CMAKE) -S . -B $(BUILD) -G Ninja

test: all
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

asan-test:
	@test -f $(ASAN)/CMakeCache.txt || $(CMAKE) -S . -B $(ASAN) -G Ninja -DENABLE_SANITIZERS=ON -DCMAKE_BUILD_TYPE=Debug
	$(CMAKE) --build $(ASAN) -j $(JOBS)
	ctest --test-dir $(ASAN) --output-on-failure -j $(JOBS)

# The checker on the diskette's two data files with a window of 90 days, as DUESOON runs it.
run: all
	cd $(BUILD)/diskette && ../duewatch DUEWATCH.VNT CALENDAR.VNT /90

clean:
	rm -rf $(BUILD) $(ASAN)
