# Everyday commands. Each one first installs the Debian packages that are missing.

# qt6-base-dev holds Qt's printing (PrintSupport) besides Widgets.
PACKAGES := cmake ninja-build g++ clang libclang-rt-14-dev libgtest-dev libgmock-dev \
            libbenchmark-dev nlohmann-json3-dev qt6-base-dev qt6-charts-dev libqt6opengl6-dev \
            libgl-dev libx11-dev fonts-dejavu-core
# The printing tests read the PDF files back with pdftotext.
PACKAGES += poppler-utils
# The Debian package and the checks of what it installs (make package, its test).
PACKAGES += dpkg-dev file lintian desktop-file-utils appstream man-db bash-completion
# The check of the correctly rounded powers; the WebAssembly build, node and the
# browser of the web page's tests.
PACKAGES += libmpfr-dev emscripten nodejs chromium
JOBS := $(shell nproc 2>/dev/null || echo 2)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: deps build test run bench fuzz core-test package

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
	./build/release/bench/skirma-bench --benchmark_enable_random_interleaving=true
	./build/release/bench/skirma-bench-exact
	./build/release/bench/skirma-bench-io

# The core and its tests without Qt, as on a machine that has none.
core-test: deps
	cmake --preset core
	cmake --build --preset core
	ctest --preset core -j $(JOBS)

fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz

# The Debian package build/package/skirma_VERSION_ARCH.deb, of an optimised build
# installed under /usr; `sudo apt install ./build/package/skirma_*.deb` installs it.
package: deps
	cmake --preset package
	cmake --build --preset package
	cd build/package && cpack
# The web page: the core for WebAssembly (Debian's emscripten, whose optimiser finds
# Debian's node modules through NODE_PATH), Chart.js and the browser test's driver
# from web/package-lock.json, the site in build/web/site.
.PHONY: web web-serve npm-deps
npm-deps: deps
	@command -v npm >/dev/null || $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends npm
	cd web && npm ci --no-audit --no-fund

web: npm-deps
	emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release -DSKIRMA_GUI=OFF -DSKIRMA_TESTS=OFF \
	  -Dnlohmann_json_DIR=$(CURDIR)/web/cmake
	NODE_PATH=/usr/share/nodejs cmake --build build/web -j $(JOBS)

web-serve: web
	@echo "Skirma on http://localhost:8022/"
	cd build/web/site && python3 -m http.server 8022 --bind 127.0.0.1

# The tests compare the WebAssembly build with the native one and drive the page.
test core-test: web
