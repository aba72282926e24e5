# Everyday commands. Each installs the Debian packages that it misses; the build itself is CMake's.

NEED    := tools/need-packages g++ cmake ninja-build python3
TESTING := libgtest-dev ghostscript
X86     := g++-multilib googletest qemu-user
CTEST   := ctest --parallel $(shell nproc) --output-on-failure --no-tests=error
PRESET  := default
SOURCES  = $(shell find include src host examples bench fuzz tests -name '*.[ch]' -o -name '*.cpp')

.PHONY: test demo bench fuzz test-x86 test-targets test-asan test-tsan test-installed format check-format lint clean

# $(call build,preset,target,CMake options)
build = cmake --preset $(1) $(3) >/dev/null && cmake --build build/$(1) --target $(2)

test:
	@$(NEED) $(TESTING)
	@$(call build,default,all,-DBUILD_TESTING=ON)
	$(CTEST) --test-dir build/default

# make demo ARGS="sRGB LD50 1 0 0"
demo:
	@$(NEED)
	@$(call build,default,lum_convert,-DBUILD_TESTING=OFF) >&2
	@build/default/examples/lum_convert $(ARGS)

# make bench PRESET=packaged measures a build made with a distribution's flags
bench:
	@$(NEED) libbenchmark-dev
	@$(call build,$(PRESET),lum_bench,-DBUILD_TESTING=OFF -DLUM_BUILD_BENCHMARKS=ON)
	build/$(PRESET)/bench/lum_bench $(ARGS)

fuzz:
	@$(NEED) clang libclang-rt-dev
	fuzz/run $(ARGS)

test-x86:
	@$(NEED) $(TESTING) $(X86)
	@$(call build,x86,all)
	$(CTEST) --test-dir build/x86

test-targets:
	@$(NEED) $(TESTING) $(X86)
	@$(call build,default,write_pixel_digests,-DBUILD_TESTING=ON)
	@$(call build,x86,write_pixel_digests)
	diff build/default/pixel_digests.txt build/x86/pixel_digests.txt

test-asan:
	@$(NEED) $(TESTING)
	@$(call build,asan,all)
	$(CTEST) --test-dir build/asan

test-installed:
	@$(NEED) pkg-config
	@$(call build,default,all,-DBUILD_TESTING=OFF)
	tests/installed/check build/default

test-tsan:
	@$(NEED) $(TESTING)
	@$(call build,tsan,suite_test)
	build/tsan/tests/suite_test --gtest_filter='*Threads*'

format:
	@$(NEED) clang-format
	@clang-format -i $(SOURCES)

check-format:
	@$(NEED) clang-format
	@clang-format --dry-run --Werror $(SOURCES)

lint:
	@$(NEED) clang-tidy
	@$(call build,default,LUM,-DBUILD_TESTING=OFF)
	find src host examples -name '*.c' -o -name '*.cpp' | xargs -P $(shell nproc) -n 4 clang-tidy -p build/default --quiet

clean:
	rm -rf build
