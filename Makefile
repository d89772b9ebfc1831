# The commands of the README:
#   make run      installs what is missing, builds, starts the window beside a simulated device
#   make test     installs what is missing, builds with sanitizers, runs every test with CTest
#                 (the fuzzers and the fault campaign for a short budget of seconds each)
#   make fuzz     builds as make test does, then runs the fuzzers (the download parser's
#                 10 minutes, each other 5) and the fault campaign (5 minutes) for long
#   make package  installs what is missing, builds and checks build/package/kestrix_<version>_amd64.deb
#   make bench    builds and runs the transfer benchmark, the window against kestrix-cli, the grid,
#                 the history and the report
#   make windows       cross-builds build/windows/kestrix-cli.exe, kestrix-sim.exe and Kestrix.exe
#                      with mingw-w64
#   make test-windows  runs them under Wine against the simulator, and installs the MSI there
#   make windows-packages  builds the MSI and the portable zip of them
#   make release  builds every artefact of a release into build/release, with SHA256SUMS
#   make matrix   builds and tests with GCC and Clang in Debug, RelWithDebInfo and Release
# Where we control the compiler, as in these, warnings are errors (KESTRIX_WERROR).
# Every build compiles through ccache where it is installed, and precompiles
# the Qt headers of the window and the tests (cmake/).
JOBS ?= $(shell nproc)
RUN_DIR := build/run
TEST_DIR := build/test
BENCH_DIR := build/bench
PACKAGE_DIR := build/package
WINDOWS_DIR := build/windows
WINDOWS_TEST_DIR := build/test-windows
WINDOWS_WINDOW_DIR := build/windows-window
RELEASE_DIR := build/release

# The version of every artefact: project()'s in CMakeLists.txt.
VERSION := $(shell sed -n 's/^project.Kestrix VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
MSI := $(WINDOWS_DIR)/Kestrix-$(VERSION)-x64.msi
PORTABLE_ZIP := $(WINDOWS_DIR)/Kestrix-$(VERSION)-windows-x64.zip

# The Qt kit for mingw-w64 that Kestrix.exe is built with: the archive
# QT_MINGW_KIT (by default the one in ../shared/toolchains when it is there),
# unpacked once into build/; without an archive, a kit that
# scripts/build-qt-mingw builds once into QT_MINGW_CACHE, outside the tree.
QT_MINGW_KIT ?= $(wildcard ../shared/toolchains/qt6.4.2-mingw-w64.tar.xz)
QT_MINGW_CACHE ?= $(HOME)/.cache/kestrix/qt-mingw
UNPACKED_KIT := build/qt-mingw-kit
WINDOWS_KIT := $(abspath $(if $(QT_MINGW_KIT),$(UNPACKED_KIT),$(QT_MINGW_CACHE)))
WINDOWS_KIT_TOOLCHAIN := $(WINDOWS_KIT)/lib/cmake/Qt6/qt.toolchain.cmake

# make run and make package share one build: optimised, with all of Debian's
# hardening flags, installed under /usr, and without tests or benchmarks.
# The flags are asked for when the recipe runs, after deps has installed
# dpkg-buildflags.
BUILD_FLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
RELEASE_OPTIONS = -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRIX_BUILD_TESTS=OFF \
	-DCMAKE_INSTALL_PREFIX=/usr \
	"-DCMAKE_CXX_FLAGS=$$($(BUILD_FLAGS) CPPFLAGS) $$($(BUILD_FLAGS) CXXFLAGS)" \
	"-DCMAKE_EXE_LINKER_FLAGS=$$($(BUILD_FLAGS) LDFLAGS)"

.PHONY: run test fuzz package bench deps configure-release build-run build-test windows \
	test-windows windows-packages release matrix

deps:
	@scripts/install-deps

configure-release: deps
	cmake -S . -B $(RUN_DIR) $(RELEASE_OPTIONS)

# Only what make run starts: the window (with its help file) and the simulator.
build-run: configure-release
	cmake --build $(RUN_DIR) -j $(JOBS) --target kestrix kestrix-sim

# The sanitized test build compiles with Clang: with the same precompiled Qt
# headers it compiles a test in less than half of GCC's time. CI builds with
# GCC as well (.ci/run).
TEST_COMPILER ?= clang++

build-test: deps
	cmake -S . -B $(TEST_DIR) -DCMAKE_CXX_COMPILER=$(TEST_COMPILER) -DCMAKE_BUILD_TYPE=Debug \
		-DKESTRIX_SANITIZE=ON -DKESTRIX_WERROR=ON -DKESTRIX_BUILD_BENCHMARKS=OFF -DKESTRIX_LLD=ON
	cmake --build $(TEST_DIR) -j $(JOBS)

run: build-run
	scripts/run-with-sim $(RUN_DIR)

# One test more than there are cores: most tests spend their time waiting on
# the simulated line's real time, not on a processor.
TEST_JOBS ?= $(shell echo $$(($(JOBS) + 1)))

test: build-test
	cd $(TEST_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(TEST_JOBS)

# The long runs' lengths are the CMake cache's KESTRIX_LONG_FUZZ_SECONDS and
# KESTRIX_LONG_CAMPAIGN_SECONDS (tests/CMakeLists.txt).
fuzz: build-test
	cmake --build $(TEST_DIR) --target fuzz

package: configure-release
	cmake --build $(RUN_DIR) -j $(JOBS)
	rm -f $(PACKAGE_DIR)/kestrix_*.deb
	cpack --config $(RUN_DIR)/CPackConfig.cmake -B $(CURDIR)/$(PACKAGE_DIR)
	scripts/check-package $(PACKAGE_DIR)/kestrix_*_amd64.deb

bench: deps
	cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRIX_WERROR=ON
	cmake --build $(BENCH_DIR) -j $(JOBS) --target transfer_bench window_send_bench grid_bench \
		history_bench report_bench
	$(BENCH_DIR)/bench/transfer_bench
	$(BENCH_DIR)/bench/window_send_bench
	$(BENCH_DIR)/bench/grid_bench
	$(BENCH_DIR)/bench/history_bench
	$(BENCH_DIR)/bench/report_bench

# kestrix-cli.exe and kestrix-sim.exe from the plain C++ layers alone, without
# Qt, and Kestrix.exe from a build of its own with the Qt kit; all statically
# linked, without a link time in their headers, all in build/windows, and none
# may need a DLL beyond Windows' own. The window's build also defines the
# window's tests that run on Windows, which only make test-windows builds.
windows: $(WINDOWS_KIT_TOOLCHAIN)
	@scripts/install-deps packages-windows.txt
	cmake -S . -B $(WINDOWS_DIR) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
		-DKESTRIX_CORE_ONLY=ON -DCMAKE_BUILD_TYPE=Release -DKESTRIX_WERROR=ON \
		-DCMAKE_RUNTIME_OUTPUT_DIRECTORY=$(CURDIR)/$(WINDOWS_DIR)
	cmake --build $(WINDOWS_DIR) -j $(JOBS)
	cmake -S . -B $(WINDOWS_WINDOW_DIR) -DCMAKE_TOOLCHAIN_FILE=$(WINDOWS_KIT_TOOLCHAIN) \
		-DKESTRIX_BUILD_TESTS=ON -DCMAKE_BUILD_TYPE=Release -DKESTRIX_WERROR=ON \
		"-DCMAKE_EXE_LINKER_FLAGS=-static -s -Wl,--no-insert-timestamp" -DCMAKE_RUNTIME_OUTPUT_DIRECTORY=$(CURDIR)/$(WINDOWS_DIR)
	cmake --build $(WINDOWS_WINDOW_DIR) -j $(JOBS) --target kestrix
	scripts/check-windows-imports $(WINDOWS_DIR)/kestrix-cli.exe $(WINDOWS_DIR)/kestrix-sim.exe \
		$(WINDOWS_DIR)/Kestrix.exe

$(WINDOWS_KIT_TOOLCHAIN):
ifneq ($(QT_MINGW_KIT),)
	rm -rf $(UNPACKED_KIT) $(UNPACKED_KIT).part
	mkdir -p $(UNPACKED_KIT).part
	tar -xJf $(QT_MINGW_KIT) -C $(UNPACKED_KIT).part --strip-components=1
	mv $(UNPACKED_KIT).part $(UNPACKED_KIT)
else
	JOBS=$(JOBS) scripts/build-qt-mingw $(WINDOWS_KIT)
endif

# The simulator and the test program come from a Linux build of their own,
# so that make test never needs Wine. The window's layout and help tests are
# Windows programs from the window's cross build, run under Wine too.
test-windows: windows deps
	@scripts/install-deps packages-wine.txt packages-release.txt
	cmake --build $(WINDOWS_WINDOW_DIR) -j $(JOBS) --target tst_window_layout tst_help
	cmake -S . -B $(WINDOWS_TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DKESTRIX_WERROR=ON \
		-DKESTRIX_WINDOWS_CLI=$(CURDIR)/$(WINDOWS_DIR)/kestrix-cli.exe \
		-DKESTRIX_WINDOWS_SIM=$(CURDIR)/$(WINDOWS_DIR)/kestrix-sim.exe \
		-DKESTRIX_WINDOWS_WINDOW=$(CURDIR)/$(WINDOWS_DIR)/Kestrix.exe \
		-DKESTRIX_WINDOWS_WINDOW_TESTS=$(CURDIR)/$(WINDOWS_WINDOW_DIR)/tests/window
	cmake --build $(WINDOWS_TEST_DIR) -j $(JOBS) --target kestrix-sim tst_windows_cli tst_windows_sim \
		tst_windows_window
	cd $(WINDOWS_TEST_DIR) && ctest --output-on-failure -L windows

# The MSI and the portable zip of the programs that make windows built.
windows-packages: windows
	@scripts/install-deps packages-release.txt
	cmake -DVERSION=$(VERSION) -DPROGRAMS=$(WINDOWS_DIR) -DOUTPUT=$(MSI) -P packaging/windows/msi.cmake
	cmake -DVERSION=$(VERSION) -DPROGRAMS=$(WINDOWS_DIR) -DOUTPUT=$(PORTABLE_ZIP) \
		-P packaging/windows/zip.cmake

# Every artefact of a release in build/release: the .deb, the MSI, the zip,
# the source tarball and SHA256SUMS. Everything is stamped with the last
# commit's time, so that building twice gives the same bytes where the tools allow.
release: export SOURCE_DATE_EPOCH := $(shell git log -1 --format=%ct 2>/dev/null)
release: package windows-packages
	scripts/make-release $(VERSION) $(RELEASE_DIR) $(PACKAGE_DIR)/kestrix_$(VERSION)_amd64.deb \
		$(MSI) $(PORTABLE_ZIP)

# Six builds with the tests, each in build/matrix/COMPILER-TYPE; MATRIX picks
# some of them, for example MATRIX=clang-Release.
matrix: deps
	JOBS=$(JOBS) scripts/build-matrix $(MATRIX)
