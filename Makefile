# A thin front for CMake. `make`, `make test`, `make demo`, `make install`.
PREFIX ?= /usr/local
BUILD ?= build
CMAKE_FLAGS ?=

all: $(BUILD)/Makefile
	cmake --build $(BUILD) --parallel

$(BUILD)/Makefile:
	cmake -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(CMAKE_FLAGS)

test: all
	ctest --test-dir $(BUILD) --output-on-failure

demo: all
	sh examples/menu.sh $(BUILD)/murv

install: all
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD)

bench: all
	cmake --build $(BUILD) --target bench

.PHONY: all test demo install clean bench
