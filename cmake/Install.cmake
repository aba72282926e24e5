# The library, the headers, the stand-in host, a CMake package and pkg-config files.
include(CMakePackageConfigHelpers)
set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/LUM)

set_target_properties(lum_host PROPERTIES EXPORT_NAME host)
install(TARGETS LUM lum_host EXPORT LUMTargets)
install(DIRECTORY include/lum host/include/lum TYPE INCLUDE)

install(EXPORT LUMTargets NAMESPACE LUM:: DESTINATION ${package_dir})
write_basic_package_version_file(LUMConfigVersion.cmake COMPATIBILITY SameMinorVersion)
install(FILES cmake/LUMConfig.cmake ${PROJECT_BINARY_DIR}/LUMConfigVersion.cmake DESTINATION ${package_dir})

# Relative to the file itself, so that the installation may be moved.
file(RELATIVE_PATH include_from_lib ${CMAKE_INSTALL_FULL_LIBDIR} ${CMAKE_INSTALL_FULL_INCLUDEDIR})
foreach(module lum lum-host)
  configure_file(cmake/${module}.pc.in ${module}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${module}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()
