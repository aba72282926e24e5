# Language, arithmetic and warnings, the same for every target of the project.
set(CMAKE_C_STANDARD 99)
set(CMAKE_C_EXTENSIONS OFF)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

# Both targets must honour the rounding mode and give the same pixels: no x87 and no fused operations.
add_compile_options(-msse2 -mfpmath=sse -frounding-math -ffp-contract=off)
add_compile_definitions(_FILE_OFFSET_BITS=64)

# The library is written for the optimiser of a release build: the short loops of its kernels over channels,
# rows and corners must be unrolled, so that their vectors stay in registers, and making a transform leans on
# inlining. Packagers build with their own flags, often -O2, which left the kernels two to four times slower and
# transforms a third slower to make. These options come after the build's own, in every build but a debug one;
# they change no result, as the arithmetic above holds.
set(LUM_OPTIMIZE_OPTIONS -O3 CACHE STRING
    "Options for the library, its stand-in host and its benchmark, given after those of the build")
set(LUM_OPTIMIZE "$<$<NOT:$<CONFIG:Debug>>:${LUM_OPTIMIZE_OPTIONS}>")

add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wno-missing-field-initializers
                    $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor>)
if(LUM_WERROR)
  add_compile_options(-Werror)
endif()
