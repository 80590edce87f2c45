# The two entry points: `make run` plays, `make test` runs every test.
# Both install any missing Debian package first.
JOBS ?= $(shell nproc)

.PHONY: run test deps build-dev build-release bench clean format check-format

deps:
	./scripts/install-deps.sh

build-release: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

build-dev: deps
	cmake --preset dev >/dev/null
	cmake --build --preset dev -j $(JOBS)

run: build-release
	./scripts/run-game.sh build/release/app/vornix $(ARGS)

test: build-dev
	ctest --preset dev

bench: deps
	cmake --preset bench >/dev/null
	cmake --build --preset bench -j $(JOBS)

clean:
	rm -rf build

format:
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i

check-format: deps
	./scripts/check-format.sh
