# A thin front for CMake: `make`, `make test`, `make demo`, `make install`,
# `make package`, `make package-test`; SANITIZE=1, `make valgrind`,
# `make fuzz`, `make bench`; `make windows`, `make windows32`,
# `make windows-arm64`, `make dos`, `make arm64` and the other architectures
# (CROSS, below), and their packages, `make windows-package`,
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

# A Debian package in $(BUILD), made by CPack, which gives the members of
# the package's ar archive the modes that the umask leaves.
package: all
	cd $(BUILD) && umask 022 && cpack

# The RPM, $(BUILD)/murv-VERSION-1.ARCH.rpm (needs rpmbuild).
rpm-package: all
	cd $(BUILD) && umask 022 && cpack -G RPM

# $(BUILD)/murv-VERSION.tar.gz, the source of the last commit, with its
# time inside for a build outside git.
dist:
	mkdir -p $(BUILD)
	sh packaging/dist.sh . $(BUILD)

# Installs the package, runs murv and man from it, runs lintian, purges it.
# Needs root.
package-test: package
	sh tests/builds/packages/install.sh $(BUILD)/murv_*.deb

# murv.exe for Windows, cross-built with mingw-w64.
windows:
	$(call configure,build-windows,-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DBUILD_TESTING=OFF)
	cmake --build build-windows --parallel

# build-windows/murv-VERSION-win64.zip: murv.exe, MURV.TXT, LICENSE.TXT,
# menu.bat (needs mandoc and zip).
windows-package: windows
	cmake --build build-windows --target windows_package

# murv.exe for 32-bit Windows, which every Windows from XP on runs, 64-bit
# and ARM ones too; and build-windows32/murv-VERSION-win32.zip.
windows32:
	$(call configure,build-windows32,-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake -DBUILD_TESTING=OFF)
	cmake --build build-windows32 --parallel

windows32-package: windows32
	cmake --build build-windows32 --target windows_package

# murv.exe for Windows on ARM64, cross-built with clang and lld, and
# build-windows-arm64/murv-VERSION-win-arm64.zip.
windows-arm64:
	$(call configure,build-windows-arm64,-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-aarch64.cmake -DBUILD_TESTING=OFF)
	cmake --build build-windows-arm64 --parallel

windows-arm64-package: windows-arm64
	cmake --build build-windows-arm64 --target windows_package

# murv for Linux arm64 and riscv64, and for i386, s390x, armel, armhf,
# mipsel, mips64el and ppc64el on the C library, by Debian's names,
# cross-built with Debian's g++-TRIPLE; each in build-NAME, with the
# toolchain file cmake/TRIPLE.cmake of GNU's triple for it.
CROSS = arm64 riscv64 i386 s390x armel armhf mipsel mips64el ppc64el
triple_arm64 = aarch64-linux-gnu
triple_riscv64 = riscv64-linux-gnu
triple_i386 = i686-linux-gnu
triple_s390x = s390x-linux-gnu
triple_armel = arm-linux-gnueabi
triple_armhf = arm-linux-gnueabihf
triple_mipsel = mipsel-linux-gnu
triple_mips64el = mips64el-linux-gnuabi64
triple_ppc64el = powerpc64le-linux-gnu

$(CROSS):
	$(call configure,build-$@,-DCMAKE_TOOLCHAIN_FILE=cmake/$(triple_$@).cmake -DBUILD_TESTING=OFF)
	cmake --build build-$@ --parallel

# Their Debian packages, in build-arm64, build-riscv64 and so on.
$(CROSS:=-package): %-package: %
	cd build-$* && umask 022 && cpack

# The RPMs of the architectures that Fedora ships, by Debian's names.
RPM_CROSS = arm64 ppc64el s390x riscv64
$(RPM_CROSS:=-rpm-package): %-rpm-package: %
	cd build-$* && umask 022 && cpack -G RPM

# murv.com for DOS, built by the host's g++ for real mode.
dos:
	$(call configure,build-dos,-DCMAKE_TOOLCHAIN_FILE=cmake/dos-i386.cmake)
	cmake --build build-dos --parallel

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
	rm -rf $(BUILD) build build-sanitize build-valgrind build-fuzz build-windows build-windows32 \
		build-windows-arm64 build-dos $(CROSS:%=build-%) build-clang build-rebuild

bench: all
	cmake --build $(BUILD) --target bench

.PHONY: all test demo install uninstall package package-test clean bench fuzz valgrind \
	windows windows-package windows32 windows32-package windows-arm64 windows-arm64-package \
	$(CROSS) $(CROSS:=-package) dos dos-package rebuild-test \
	rpm-package $(RPM_CROSS:=-rpm-package) dist
