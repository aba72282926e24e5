# Defines LUM::LUM, the library, and LUM::host, the broker for programs that have none.
include(CMakeFindDependencyMacro)
find_dependency(Threads)
include(${CMAKE_CURRENT_LIST_DIR}/LUMTargets.cmake)
