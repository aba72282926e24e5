# GoogleTest: the system's library, or for 32 bits, which Debian has none for, a build of its sources.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  find_package(GTest REQUIRED)
  return()
endif()

find_path(LUM_GOOGLETEST_SOURCES src/gtest-all.cc PATHS /usr/src/googletest/googletest REQUIRED)
add_library(gtest_main STATIC ${LUM_GOOGLETEST_SOURCES}/src/gtest-all.cc
                              ${LUM_GOOGLETEST_SOURCES}/src/gtest_main.cc)
add_library(GTest::gtest_main ALIAS gtest_main)
target_include_directories(gtest_main SYSTEM PUBLIC ${LUM_GOOGLETEST_SOURCES}/include
                                             PRIVATE ${LUM_GOOGLETEST_SOURCES})
target_compile_options(gtest_main PRIVATE -w -O0)
