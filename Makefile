# Thin front for CMake. Every target builds into build/ (sanitizer builds into build-asan/).
BUILD   ?= build
ASAN    ?= build-asan
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE   ?= cmake
BENCH   ?= build-bench
FUZZ    ?= build-fuzz
FUZZ_SECONDS ?= 60
# How many fuzz targets run at once; empty: all of them, side by side.
FUZZ_JOBS ?=
PREFIX  ?= /usr/local
# Extra arguments for a configure of $(BUILD), e.g. CMAKE_ARGS=-DCMAKE_BUILD_TYPE=Debug.
CMAKE_ARGS ?=
# The package check before a build; DEPS=true skips it.
DEPS    ?= tools/install-deps

.PHONY: all configure test asan-test fuzz fuzz-merge lint run install-demo install uninstall deb deb-check screenshots bench clean

# Configures $(1) with the CMake arguments $(2) unless it holds a finished
# configuration (build.ninja). What a failed or interrupted configure left
# behind is removed first, and a configure that fails removes what it left, so
# the next make starts afresh.
define configure
	@if [ ! -f $(1)/build.ninja ]; then \
	  rm -rf $(1)/CMakeCache.txt $(1)/CMakeFiles; \
	  $(CMAKE) -S . -B $(1) -G Ninja $(2) || { rm -rf $(1)/CMakeCache.txt $(1)/build.ninja; exit 1; }; \
	fi
endef

all: configure
	$(CMAKE) --build $(BUILD) -j $(JOBS)

# The tests are built when their libraries are there (BUILD_TESTING=AUTO);
# make test installs them and turns the tests on.
configure:
	@$(DEPS) build
	$(call configure,$(BUILD),$(CMAKE_ARGS))

test:
	@$(DEPS) test
	$(call configure,$(BUILD),-DBUILD_TESTING=ON $(CMAKE_ARGS))
	@grep -Eqx 'BUILD_TESTING:(STRING|BOOL)=ON' $(BUILD)/CMakeCache.txt || \
	  $(CMAKE) -S . -B $(BUILD) -DBUILD_TESTING=ON || { rm -rf $(BUILD)/CMakeCache.txt $(BUILD)/build.ninja; exit 1; }
	$(CMAKE) --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

asan-test:
	@$(DEPS) test
	$(call configure,$(ASAN),-DENABLE_SANITIZERS=ON -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON $(CMAKE_ARGS))
	$(CMAKE) --build $(ASAN) -j $(JOBS)
	ctest --test-dir $(ASAN) --output-on-failure -j $(JOBS)

# The fuzz targets of fuzz/ built with clang, libFuzzer, ASan and UBSan in
# $(FUZZ)/, run side by side (FUZZ_JOBS at once), each for FUZZ_SECONDS from
# its seed corpus; a crash fails. FUZZ_SEED=N repeats the same inputs (0, the
# default, takes a fresh seed).
fuzz:
	@$(DEPS) ci
	$(call configure,$(FUZZ),-DBUILD_FUZZERS=ON -DBUILD_TESTING=OFF -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo)
	$(CMAKE) --build $(FUZZ) -j $(JOBS) --target fuzzers
	fuzz/run_fuzzers.sh $(FUZZ) $(FUZZ_SECONDS) $(or $(FUZZ_SEED),0) $(FUZZ_JOBS)

# What the runs of make fuzz found, into the seed corpora in fuzz/corpus/: the
# inputs that reach what no seed reaches (libFuzzer's -merge=1).
fuzz-merge:
	fuzz/merge_corpora.sh $(FUZZ)

# clang-tidy (checks in .clang-tidy) over the programs' sources, and cppcheck
# over every source, tests included; any finding fails.
LINT_DIRS = hostfs eventfile console checker shell installer tools vnt
lint: configure
	@$(DEPS) ci
	run-clang-tidy-14 -quiet -p $(BUILD) -j $(JOBS) \
		'^$(CURDIR)/($(shell echo $(LINT_DIRS) | tr ' ' '|'))/([^/]*/)?[^/]*\.cpp$$' >$(BUILD)/clang-tidy.log 2>&1 \
		|| { grep -E -A6 'warning:|error:' $(BUILD)/clang-tidy.log; exit 1; }
	cppcheck --quiet --enable=warning,portability,performance --std=c++20 --inline-suppr --suppressions-list=.cppcheck-suppressions \
		--library=posix --library=googletest -I . -I tests -j $(JOBS) --error-exitcode=1 \
		$(LINT_DIRS) fuzz tests bench

# The checker on the diskette's two data files with a window of 90 days, as
# DUESOON runs it. Only the checker is built: not the other programs, nor the
# tests and benchmarks that a configure with their libraries turns on.
run: configure
	$(CMAKE) --build $(BUILD) -j $(JOBS) --target duewatch
	cd diskette && $(abspath $(BUILD))/duewatch DUEWATCH.VNT CALENDAR.VNT /90

# A whole installation from the diskette image (write-protected) onto a fresh
# scratch hard disk whose AUTOEXEC.BAT has a PATH line, inside doscmd, in this
# terminal. The scratch disk is removed when the demo ends, however it ends.
install-demo: all
	@disk=$$(mktemp -d) || exit 1; \
	trap 'rm -rf "$$disk"' EXIT; trap 'exit 130' INT; trap 'exit 143' TERM; trap 'exit 129' HUP; trap '' PIPE; \
	echo "Scratch hard disk (drive C:) for the demo: $$disk (removed when the demo ends)"; \
	mkdir -p "$$disk/DOS" && printf 'PATH C:\\DOS\r\n' > "$$disk/AUTOEXEC.BAT" && \
	$(BUILD)/doscmd --mount A=$(abspath $(BUILD))/diskette --readonly A --mount C="$$disk" /C "PLNSETUP C:"; \
	status=$$?; echo "The demo's scratch hard disk $$disk is removed."; exit $$status

# The programs, stripped, into $(PREFIX)/bin, the manual pages into
# share/man/man1, the example data files into share/duewatch/, the diskette
# image into lib/duewatch/diskette/ (packaging/CMakeLists.txt). DESTDIR works.
install: all
	$(CMAKE) --install $(BUILD) --prefix $(PREFIX) --strip

# Removes the files that the last make install put there, as its manifest
# ($(BUILD)/install_manifest.txt) lists them, and the folders of ours they
# leave empty; with DESTDIR, every folder below it that they leave empty.
uninstall:
	$(CMAKE) -DMANIFEST=$(abspath $(BUILD))/install_manifest.txt -DSTAGE="$(DESTDIR)" -P packaging/uninstall.cmake

# A Debian package of the same, installing into /usr: build/duewatch_*.deb.
# What packing and its check need is installed before anything is built.
# CPack stages the package in $(BUILD)/_CPack_Packages/ with a manifest of its
# own (packaging/CMakeLists.txt), so make install's manifest stays.
deb:
	@$(DEPS) deb
	@$(MAKE) --no-print-directory all
	cd $(BUILD) && cpack -G DEB

# The package through lintian: any error or warning fails; so does a Depends
# without library versions, and a timer's service that does not run the
# packaged vnt from the user unit folder.
deb-check: deb
	lintian --fail-on error,warning $(BUILD)/duewatch_*.deb
	@depends=$$(dpkg-deb -f $(BUILD)/duewatch_*.deb Depends); echo "Depends: $$depends"; \
	  case "$$depends" in *'(>= '*) ;; *) echo "deb-check: Depends without versions" >&2; exit 1 ;; esac
	@dpkg-deb --fsys-tarfile $(BUILD)/duewatch_*.deb | tar -xO ./usr/lib/systemd/user/duewatch-notify.service \
	  | grep -qx 'ExecStart=/usr/bin/vnt notify' && \
	  dpkg-deb -c $(BUILD)/duewatch_*.deb | grep -q ' ./usr/lib/systemd/user/duewatch-notify.timer$$' || \
	  { echo "deb-check: the timer's units are not in /usr/lib/systemd/user, or do not run /usr/bin/vnt" >&2; exit 1; }

# docs/*.svg again, from headless runs with a pinned date.
screenshots: all
	$(CMAKE) --build $(BUILD) --target screenshots

# A Release build in $(BENCH)/, then the benchmarks side by side as one table
# (the figures are kept in bench/RESULTS.md) and the renderer's own byte counts.
# BENCH_ARGS goes to the driver, e.g. BENCH_ARGS="--runs 11" or "--markdown".
bench:
	@$(DEPS) bench
	$(call configure,$(BENCH),-DBUILD_TESTING=OFF)
	$(CMAKE) -S . -B $(BENCH) -DCMAKE_BUILD_TYPE=Release >/dev/null
	$(CMAKE) --build $(BENCH) -j $(JOBS) --target run_bench render_bytes
	$(BENCH)/run_bench $(BENCH_ARGS)
	@echo
	$(BENCH)/render_bytes

clean:
	rm -rf $(BUILD) $(ASAN) $(BENCH) $(FUZZ)
