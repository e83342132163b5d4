# Everyday commands. Each one first installs the Debian packages that are missing.

PACKAGES := cmake ninja-build g++ clang libclang-rt-14-dev libgtest-dev libgmock-dev \
            libbenchmark-dev nlohmann-json3-dev qt6-base-dev qt6-charts-dev libqt6opengl6-dev \
            libgl-dev libx11-dev fonts-dejavu-core
# The check of the correctly rounded powers.
PACKAGES += libmpfr-dev
JOBS := $(shell nproc 2>/dev/null || echo 2)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: deps build test run bench fuzz core-test

deps:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing || \
	  { $(SUDO) apt-get update && \
	    $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; }; \
	fi

build: deps
	cmake --preset release
	cmake --build --preset release

test: deps
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan -j $(JOBS)

run: build
	./build/release/app/skirma

bench: build
	./build/release/bench/skirma-bench

# The core and its tests without Qt, as on a machine that has none.
core-test: deps
	cmake --preset core
	cmake --build --preset core
	ctest --preset core -j $(JOBS)

fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz
