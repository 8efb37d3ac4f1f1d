# The engine for programs outside this tree: `cmake --install` puts the engine
# library, its public headers, the four plug-ins, a CMake package (find_package(Vantor)
# gives Vantor::vantor) and vantor.pc under the prefix. All of it is the install
# component "engine-dev", which the Debian package leaves out (cmake/Package.cmake);
# `cmake --install build --component engine-dev --prefix DIR` installs it alone.
#
#   lib/libvantor.so                   lib/vantor/GfxCore.so ... CtlCore.so
#   include/vantor/<floor>/*.h          lib/cmake/Vantor/   lib/pkgconfig/vantor.pc
if(WIN32)
  return()
endif()
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(VANTOR_VERSION ${PROJECT_VERSION})
set(vantor_include_dir ${CMAKE_INSTALL_INCLUDEDIR}/vantor)
set(vantor_plugin_dir ${CMAKE_INSTALL_LIBDIR}/vantor)
set(vantor_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Vantor)

# Public headers: every header of these floors but the ones that only their own
# sources share, and of the platform layer the entry point's helper and what the
# public headers include. Backend folders (src/platform/<backend>/) stay private.
set(VANTOR_PUBLIC_FLOORS core io text graphics interfaces assets gui framework)
set(VANTOR_PRIVATE_HEADERS
  framework/CXFrameAppShared.h graphics/ContextPixels.h graphics/FormatCommon.h
  graphics/PixelBytes.h gui/EditLines.h)
set(VANTOR_PUBLIC_PLATFORM_HEADERS
  CommandLine.h DynamicLibrary.h FileSystem.h GlobalMemory.h WindowMessages.h)

foreach(floor ${VANTOR_PUBLIC_FLOORS})
  file(GLOB headers RELATIVE ${CMAKE_SOURCE_DIR}/src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${floor}/*.h)
  list(REMOVE_ITEM headers ${VANTOR_PRIVATE_HEADERS})
  list(TRANSFORM headers PREPEND ${CMAKE_SOURCE_DIR}/src/)
  install(FILES ${headers} DESTINATION ${vantor_include_dir}/${floor} COMPONENT engine-dev)
endforeach()
list(TRANSFORM VANTOR_PUBLIC_PLATFORM_HEADERS PREPEND ${CMAKE_SOURCE_DIR}/src/platform/
  OUTPUT_VARIABLE platform_headers)
install(FILES ${platform_headers} DESTINATION ${vantor_include_dir}/platform COMPONENT engine-dev)

target_include_directories(vantor PUBLIC $<INSTALL_INTERFACE:${vantor_include_dir}>)
install(TARGETS vantor EXPORT VantorTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT engine-dev)
set(vantor_plugins)
foreach(plugin GfxCore SfxCore TuneCore CtlCore)
  if(TARGET ${plugin})
    list(APPEND vantor_plugins ${plugin})
  endif()
endforeach()
if(vantor_plugins)
  install(TARGETS ${vantor_plugins} EXPORT VantorTargets
    LIBRARY DESTINATION ${vantor_plugin_dir} COMPONENT engine-dev)
endif()
install(EXPORT VantorTargets NAMESPACE Vantor:: DESTINATION ${vantor_cmake_dir} COMPONENT engine-dev)

set(engine_out ${CMAKE_BINARY_DIR}/engine-dev)
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/engine/VantorConfig.cmake.in
  ${engine_out}/VantorConfig.cmake INSTALL_DESTINATION ${vantor_cmake_dir})
# 0.x releases change the interfaces between minor versions.
write_basic_package_version_file(${engine_out}/VantorConfigVersion.cmake
  VERSION ${VANTOR_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${engine_out}/VantorConfig.cmake ${engine_out}/VantorConfigVersion.cmake
  DESTINATION ${vantor_cmake_dir} COMPONENT engine-dev)

# The .pc file finds the prefix from its own place, so that any --prefix works.
file(RELATIVE_PATH pc_to_prefix /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
set(VANTOR_PC_PREFIX "\${pcfiledir}/${pc_to_prefix}")
set(VANTOR_PC_PRIVATE_LIBS -pthread)
foreach(lib ${CMAKE_DL_LIBS})
  string(APPEND VANTOR_PC_PRIVATE_LIBS " -l${lib}")
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/cmake/engine/vantor.pc.in ${engine_out}/vantor.pc @ONLY)
install(FILES ${engine_out}/vantor.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT engine-dev)
if(EXISTS ${CMAKE_SOURCE_DIR}/docs/engine.md)
  install(FILES ${CMAKE_SOURCE_DIR}/docs/engine.md DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/vantor COMPONENT engine-dev)
endif()

# The sample program, built against an installed copy of the engine and run for
# 40 frames (cmake/SampleHello.cmake). Sanitizer builds are left out: the sample
# is built without the sanitizer runtime an instrumented engine needs.
if(VANTOR_TESTS AND NOT VANTOR_FUZZ AND NOT VANTOR_SANITIZE AND EXISTS ${CMAKE_SOURCE_DIR}/samples/hello)
  find_program(VANTOR_PKG_CONFIG NAMES pkg-config pkgconf)
  add_test(NAME sample_hello
    COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DSAMPLE=${CMAKE_SOURCE_DIR}/samples/hello
            -DWORK=${CMAKE_BINARY_DIR}/sample-hello -DGENERATOR=${CMAKE_GENERATOR}
            -DCXX=${CMAKE_CXX_COMPILER} -DLAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
            -DTOOLCHAIN=${CMAKE_TOOLCHAIN_FILE} -DBUILD_TYPE=${CMAKE_BUILD_TYPE}
            -DPKG_CONFIG=${VANTOR_PKG_CONFIG} -DLIBDIR=${CMAKE_INSTALL_LIBDIR}
            -DINCLUDEDIR=${vantor_include_dir}
            -P ${CMAKE_SOURCE_DIR}/cmake/SampleHello.cmake)
  set_tests_properties(sample_hello PROPERTIES TIMEOUT 600 ENVIRONMENT "${test_environment}")
endif()
