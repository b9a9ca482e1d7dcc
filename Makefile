# The two commands that a fresh Debian machine needs are `make demo` and `make test`.
# The build itself is CMake's; see CMakePresets.json.

JOBS ?= $(shell nproc)
SOURCES = $(shell find src tests -name '*.h' -o -name '*.cpp')

.PHONY: all demo test test-sanitize check-style format install clean packages

all: build/build.ninja
	cmake --build --preset release --target korvex -j $(JOBS)

demo: all
	build/korvex -o examples/bakery/domain.pddl -f examples/bakery/problem.pddl -seed 1

test: build/build.ninja
	cmake --build --preset release -j $(JOBS)
	ctest --preset release -j $(JOBS)

test-sanitize: packages
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

check-style: packages
	scripts/install-packages clang-format
	@clang-format --dry-run -Werror $(SOURCES)
	scripts/check-includes

format:
	@clang-format -i $(SOURCES)

install: all
	cmake --install build $(if $(PREFIX),--prefix $(PREFIX))

clean:
	rm -rf build build-sanitize

build/build.ninja: | packages
	cmake --preset release

packages:
	@scripts/install-packages g++ cmake ninja-build libgtest-dev libgmock-dev libmetis-dev
