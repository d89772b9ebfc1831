# The two commands of the README:
#   make run   installs what is missing, builds, starts the window beside a simulated device
#   make test  installs what is missing, builds with sanitizers, runs every test with CTest
JOBS ?= $(shell nproc)
RUN_DIR := build/run
TEST_DIR := build/test

.PHONY: run test deps build-run build-test

deps:
	@scripts/install-deps

build-run: deps
	cmake -S . -B $(RUN_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(RUN_DIR) -j $(JOBS)

build-test: deps
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DKESTRIX_SANITIZE=ON
	cmake --build $(TEST_DIR) -j $(JOBS)

run: build-run
	scripts/run-with-sim $(RUN_DIR)

test: build-test
	cd $(TEST_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
