# A thin front for CMake: `make`, `make test`, `make demo`, `make install`,
# `make package`, `make package-test`; SANITIZE=1, `make valgrind`,
# `make fuzz`, `make bench`; `make windows`, `make windows32`,
# `make windows-arm64`, `make dos`, `make arm64` and the other architectures
# (platforms/, below), and their packages, `make windows-package`,
# `make arm64-package` and so on; the RPMs, `make rpm-package`,
# `make arm64-rpm-package` and so on; `make dist`; `make rebuild-test`.
PREFIX ?= /usr/local
BUILD ?= build
CMAKE_FLAGS ?=
FUZZ_SECONDS ?= 600
JOBS ?= $(shell nproc 2>/dev/null || sysctl -n hw.ncpu 2>/dev/null || echo 2)
# make hands a variable given on its command line, or taken from the
# environment, to every command it runs: these are this make's alone, so
# that the suites' own builds (make package in a clone) use their defaults.
unexport PREFIX BUILD CMAKE_FLAGS FUZZ_SECONDS JOBS SANITIZE DESTDIR

# `make test SANITIZE=1` builds and tests with ASan and UBSan, apart.
ifeq ($(SANITIZE),1)
BUILD := build-sanitize
override CMAKE_FLAGS += -DMURV_SANITIZE=ON
endif

# $(call configure,DIR,ARGUMENTS) configures DIR with ARGUMENTS and then
# CMAKE_FLAGS, unless its cache was made from the same, and the same CXX,
# CXXFLAGS and LDFLAGS, last time. Any change starts a fresh cache, so that
# an option dropped from CMAKE_FLAGS goes back to its default; and a
# toolchain file is given only to a fresh cache, which reads it (another
# warns that it went unused).
configure = @set -- $(2) $(CMAKE_FLAGS); \
	made="$$* CXX=$${CXX-} CXXFLAGS=$${CXXFLAGS-} LDFLAGS=$${LDFLAGS-}"; \
	if [ ! -f $(1)/CMakeCache.txt ] || [ "$$made" != "$$(cat $(1)/configured-by-make 2>/dev/null)" ]; then \
		rm -rf $(1)/CMakeCache.txt $(1)/CMakeFiles $(1)/configured-by-make; \
		echo "cmake -S . -B $(1) $$*"; \
		cmake -S . -B $(1) "$$@" && printf '%s\n' "$$made" > $(1)/configured-by-make; \
	fi

# PREFIX is given at install time, so that a new one needs no new cache.
all:
	$(call configure,$(BUILD))
	cmake --build $(BUILD) --parallel

# The suites run side by side; then how many failed, and the skipped ones,
# each with its reason (ctest shows no output of a skipped test). MAKEFLAGS,
# which holds this make's command-line variables too, is not the suites' to
# inherit.
test: all
	@echo "ctest --test-dir $(BUILD) --output-on-failure --parallel $(JOBS)"
	@status=0; env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL \
		ctest --test-dir $(BUILD) --output-on-failure --parallel $(JOBS) \
		--output-junit junit.xml --output-log $(BUILD)/ctest.log || status=$$?; \
	cmake -DJUNIT=$(BUILD)/junit.xml -DLOG=$(BUILD)/ctest.log -P tests/skipped.cmake; \
	exit $$status

# Runs the menu; its status, 1 when it gave up, is news, not a failed build.
demo: all
	@sh examples/menu.sh $(BUILD)/murv; echo "menu.sh exited with status $$?"

# Installs the binary stripped of its symbols and debugging information, and
# records each file written, with its checksum, in $(BUILD)/install-record-*.
install: all
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip
	@sh packaging/install-record.sh add $(BUILD) "$(DESTDIR)"

# Removes what `make install` from this build wrote under the same DESTDIR
# (every PREFIX), but a file changed or replaced since, which it names.
uninstall:
	@sh packaging/install-record.sh remove $(BUILD) "$(DESTDIR)"

# A Debian package, or with -G RPM an RPM, made by CPack in the build
# folder $(1), which gives the members of the package's archive the modes
# that the umask leaves.
cpack = cd $(1) && umask 022 && cpack $(2)

# This machine's Debian package in $(BUILD).
package: all
	$(call cpack,$(BUILD))

# Its RPM, $(BUILD)/murv-VERSION-1.ARCH.rpm (needs rpmbuild).
rpm-package: all
	$(call cpack,$(BUILD),-G RPM)

# $(BUILD)/murv-VERSION.tar.gz, the source of the last commit, with its
# time inside for a build outside git.
dist:
	mkdir -p $(BUILD)
	sh packaging/dist.sh . $(BUILD)

# Installs the package, runs murv and man from it, runs lintian, purges it.
# Needs root.
package-test: package
	sh tests/builds/packages/install.sh $(BUILD)/murv_*.deb

# The other platforms, by the tables of platforms/: `make NAME` builds in
# build-NAME, under its toolchain file and with its flags, flags_NAME.
# $(call rows,TABLE,N M...) gives each row of platforms/TABLE.txt as its
# fields N, M... joined by "=", and $(call field,ROW,I) its Ith of them.
rows = $(shell awk '/^[a-z]/ { print $(foreach n,$(2),$$$(n) "=") }' platforms/$(1).txt)
field = $(word $(2),$(subst =, ,$(1)))

# murv.exe for each build of Windows: windows (64-bit), windows32 (which
# every Windows from XP on runs, 64-bit and ARM ones too) and
# windows-arm64, cross-built with mingw-w64 or with clang and lld.
windows_rows := $(call rows,windows,1 2)
WINDOWS := $(foreach r,$(windows_rows),$(call field,$(r),1))
$(foreach r,$(windows_rows),$(eval flags_$(call field,$(r),1) := \
	-DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-$(call field,$(r),2).cmake -DBUILD_TESTING=OFF))

# murv for each other Linux architecture, by Debian's name (arm64, armhf
# and so on), cross-built with Debian's g++-TRIPLE; and those that Fedora
# ships, which have an RPM.
linux_rows := $(call rows,linux,1 2 5)
CROSS := $(foreach r,$(linux_rows),$(call field,$(r),1))
RPM_CROSS := $(strip $(foreach r,$(linux_rows),$(if $(filter-out -,$(call field,$(r),3)),$(call field,$(r),1))))
$(foreach r,$(linux_rows),$(eval flags_$(call field,$(r),1) := \
	-DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/linux.cmake -DMURV_TRIPLE=$(call field,$(r),2) \
	-DBUILD_TESTING=OFF))

# murv.com for DOS, built by the host's g++ for real mode.
flags_dos := -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/dos-i386.cmake

$(WINDOWS) $(CROSS) dos:
	$(call configure,build-$@,$(flags_$@))
	cmake --build build-$@ --parallel

# build-NAME/murv-VERSION-ZIP.zip for each build of Windows: murv.exe,
# MURV.TXT, LICENSE.TXT, menu.bat (needs mandoc and zip).
$(WINDOWS:=-package): %-package: %
	cmake --build build-$* --target windows_package

# The other architectures' Debian packages and RPMs, in their build-NAME.
$(CROSS:=-package): %-package: %
	$(call cpack,build-$*)

$(RPM_CROSS:=-rpm-package): %-rpm-package: %
	$(call cpack,build-$*,-G RPM)

# build-dos/murv.zip, a FreeDOS package (needs mandoc and zip).
dos-package: dos
	cmake --build build-dos --target dos_package

# Builds the last commit twice, in two folders under build-rebuild, and
# compares every artifact byte for byte (needs every platform's tools).
rebuild-test:
	sh tests/builds/rebuild_test.sh . build-rebuild

# The end-to-end and fault suites under valgrind's memcheck, on a dynamic
# C-library build.
valgrind:
	$(call configure,build-valgrind,-DMURV_LIBC=ON -DMURV_STATIC=OFF)
	cmake --build build-valgrind --parallel
	ctest --test-dir build-valgrind -L valgrind --output-on-failure --parallel $(JOBS)

# Fuzzes the reader and the matcher for FUZZ_SECONDS, from the seeds in
# tests/unit/fuzz_corpus; new finds go to build-fuzz/corpus.
fuzz: export CXX = clang++
fuzz:
	$(call configure,build-fuzz,-DMURV_FUZZ=ON)
	cmake --build build-fuzz --target murv_fuzz
	mkdir -p build-fuzz/corpus
	build-fuzz/tests/murv_fuzz -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
		build-fuzz/corpus tests/unit/fuzz_corpus

clean:
	rm -rf $(BUILD) build build-sanitize build-valgrind build-fuzz $(WINDOWS:%=build-%) \
		build-dos $(CROSS:%=build-%) build-clang build-rebuild

bench: all
	cmake --build $(BUILD) --target bench

.PHONY: all test demo install uninstall package package-test clean bench fuzz valgrind \
	$(WINDOWS) $(WINDOWS:=-package) $(CROSS) $(CROSS:=-package) dos dos-package rebuild-test \
	rpm-package $(RPM_CROSS:=-rpm-package) dist
