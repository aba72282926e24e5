# Not every 64-bit kernel starts 32-bit programs. Where this one does not, the tests run under qemu-i386.
if(BUILD_TESTING AND CMAKE_SIZEOF_VOID_P EQUAL 4)
  include(CheckCSourceRuns)
  check_c_source_runs("int main(void) { return 0; }" LUM_RUNS_NATIVELY)
  if(NOT LUM_RUNS_NATIVELY)
    find_program(LUM_QEMU qemu-i386 REQUIRED)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${LUM_QEMU})
  endif()
endif()
