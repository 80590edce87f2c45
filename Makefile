# The two entry points: `make run` plays, `make test` runs every test.
# Both install any missing Debian package first. `make package` builds the Debian
# package, `make package-check` checks it with lintian and the metadata validators.
JOBS ?= $(shell nproc)

.PHONY: web web-test web-bench rng-test run test screenshots deps build-dev build-release bench fuzz soak clean format check-format tidy package package-check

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
	ctest --preset dev -j $(JOBS)

# Not part of `make test`: docs/screenshots, every screen on four devices at 540 px wide.
screenshots: build-release
	./scripts/screenshots.sh build/release/app/vornix docs/screenshots

package: deps
	cmake --preset package >/dev/null
	cmake --build --preset package -j $(JOBS)
	rm -f build/package/vornix_*.deb
	cd build/package && cpack -G DEB

package-check: package
	./scripts/check-package.sh build/package/vornix_*.deb

# Not part of `make test`: the game for the browser in build/web/ (its own installs and
# library cache, VORNIX_WEB_DEPS_CACHE, by default ~/.cache/vornix/web-deps), and its
# run in headless Chromium.
web: deps
	JOBS=$(JOBS) ./scripts/build-web.sh

web-test: web
	JOBS=$(JOBS) ./scripts/web-test.sh

web-bench: web
	./scripts/web-bench.sh

# Not part of `make test` (which runs a short form on a fixed seed): the statistical
# battery of the draws on 10^7 stops per reel, on seed 1 and on a seed from the clock.
RNG_DRAWS ?= 10000000
rng-test: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS) --target vornix-rng-test
	./build/release/tools/rng/vornix-rng-test --draws $(RNG_DRAWS) --seed 1
	./build/release/tools/rng/vornix-rng-test --draws $(RNG_DRAWS) --clock-seed

# Not part of `make test`: every libFuzzer target for FUZZ_SECONDS each (default 60).
FUZZ_SECONDS ?= 60
fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS) --target fuzz_targets
	./scripts/fuzz.sh $(FUZZ_SECONDS)

# Not part of `make test`: kill -9 at random moments for ROUNDS rounds on the release build.
ROUNDS ?= 1000
soak: build-release
	./build/release/tools/soak/vornix-soak --binary build/release/app/vornix \
	  --resources build/release/resources --rounds $(ROUNDS)

bench: deps
	cmake --preset bench >/dev/null
	cmake --build --preset bench -j $(JOBS)

clean:
	rm -rf build

format:
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i

check-format: deps
	./scripts/check-format.sh

# clang-tidy over the sources changed since the branch left main (TIDY_BASE=REV for another base).
tidy: build-dev
	JOBS=$(JOBS) ./scripts/clang-tidy.sh build/dev
