# A thin front for CMake: `make`, `make test`, `make demo`, `make install`,
# `make package`, `make package-test`; SANITIZE=1, `make valgrind`,
# `make fuzz`, `make bench`; `make windows`, `make arm64`, `make dos`,
# `make dos-package`.
PREFIX ?= /usr/local
BUILD ?= build
CMAKE_FLAGS ?=
FUZZ_SECONDS ?= 600

# `make test SANITIZE=1` builds and tests with ASan and UBSan, apart.
ifeq ($(SANITIZE),1)
BUILD := build-sanitize
override CMAKE_FLAGS += -DMURV_SANITIZE=ON -DMURV_LIBC=ON -DMURV_STATIC=OFF
endif

all: $(BUILD)/Makefile
	cmake --build $(BUILD) --parallel

$(BUILD)/Makefile:
	cmake -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(CMAKE_FLAGS)

test: all
	ctest --test-dir $(BUILD) --output-on-failure

demo: all
	sh examples/menu.sh $(BUILD)/murv

install: all
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix $(PREFIX)

# Removes what the last `make install` from this build put in place; give it
# the same DESTDIR.
uninstall:
	@test -f $(BUILD)/install_manifest.txt || { echo "nothing installed from $(BUILD)"; exit 1; }
	while read -r f || [ -n "$$f" ]; do rm -fv "$(DESTDIR)$$f"; done < $(BUILD)/install_manifest.txt

# A Debian package in $(BUILD), made by CPack.
package: all
	cd $(BUILD) && cpack

# Installs the package, runs murv and man from it, runs lintian, purges it.
# Needs root.
package-test: package
	sh tests/package_test.sh $(BUILD)/murv_*.deb

# murv.exe for Windows, cross-built with mingw-w64.
windows:
	cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
		-DBUILD_TESTING=OFF $(CMAKE_FLAGS)
	cmake --build build-windows --parallel

# murv for Linux arm64, cross-built with Debian's g++-aarch64-linux-gnu.
arm64:
	cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
		-DBUILD_TESTING=OFF $(CMAKE_FLAGS)
	cmake --build build-arm64 --parallel

# murv.com for DOS, built by the host's g++ for real mode.
dos:
	cmake -S . -B build-dos -DCMAKE_TOOLCHAIN_FILE=cmake/dos-i386.cmake $(CMAKE_FLAGS)
	cmake --build build-dos --parallel

# build-dos/murv.zip, a FreeDOS package (needs mandoc and zip).
dos-package: dos
	cmake --build build-dos --target dos_package

# The end-to-end and fault suites under valgrind's memcheck, on a dynamic
# C-library build.
valgrind:
	cmake -S . -B build-valgrind -DMURV_LIBC=ON -DMURV_STATIC=OFF $(CMAKE_FLAGS)
	cmake --build build-valgrind --parallel
	ctest --test-dir build-valgrind -L valgrind --output-on-failure --parallel 2

# Fuzzes the reader and the matcher for FUZZ_SECONDS, from the seeds in
# tests/fuzz_corpus; new finds go to build-fuzz/corpus.
fuzz:
	CXX=clang++ cmake -S . -B build-fuzz -DMURV_FUZZ=ON -DMURV_LIBC=ON -DMURV_STATIC=OFF
	cmake --build build-fuzz --target murv_fuzz
	mkdir -p build-fuzz/corpus
	build-fuzz/tests/murv_fuzz -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
		build-fuzz/corpus tests/fuzz_corpus

clean:
	rm -rf $(BUILD) build build-sanitize build-valgrind build-fuzz build-windows build-dos build-arm64 build-clang

bench: all
	cmake --build $(BUILD) --target bench

.PHONY: all test demo install uninstall package clean bench fuzz valgrind windows dos dos-package arm64 package-test
