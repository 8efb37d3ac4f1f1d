# Windows builds (mingw-w64, see cmake/mingw-*.cmake): SDL2, SDL2_mixer and SDL2_ttf
# come from the CMake packages of the cross-built libraries (cmake/windeps.sh) and
# get the target names the native build takes from pkg-config.

# Version information, icons and manifests are compiled by windres.
enable_language(RC)

# SDL must not replace main() with its own; our programs start as they are.
add_compile_definitions(SDL_MAIN_HANDLED _WIN32_WINNT=0x0601)

find_package(SDL2 CONFIG)
find_package(SDL2_mixer CONFIG)
find_package(SDL2_ttf CONFIG)
foreach(pair SDL2=SDL2::SDL2 SDL2_MIXER=SDL2_mixer::SDL2_mixer SDL2_TTF=SDL2_ttf::SDL2_ttf)
  string(REGEX REPLACE "=.*" "" var ${pair})
  string(REGEX REPLACE ".*=" "" target ${pair})
  if(TARGET ${target})
    add_library(PkgConfig::${var} INTERFACE IMPORTED)
    target_link_libraries(PkgConfig::${var} INTERFACE ${target})
    set(${var}_FOUND TRUE)
  else()
    set(${var}_FOUND FALSE)
  endif()
endforeach()
if(NOT SDL2_FOUND)
  message(WARNING "No SDL2 for Windows: run cmake/windeps.sh ${CMAKE_SYSTEM_PROCESSOR} first")
endif()

# Copies the DLLs the program folder needs beside the program after `target` is
# built: the cross-built libraries and the compiler's own runtime.
function(vantor_windows_runtime target folder)
  set(dlls)
  foreach(prefix ${VANTOR_WINDEPS_PREFIXES})
    file(GLOB found ${prefix}/bin/*.dll)
    list(APPEND dlls ${found})
  endforeach()
  foreach(name libstdc++-6.dll libgcc_s_seh-1.dll libgcc_s_dw2-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(IS_ABSOLUTE "${path}" AND EXISTS "${path}")
      list(APPEND dlls ${path})
    endif()
  endforeach()
  if(dlls)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${dlls} ${folder})
  endif()
endfunction()

# GoogleTest from Debian's source package (libgtest-dev ships it in /usr/src),
# built with the cross compiler.
macro(vantor_windows_gtest)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  foreach(lib gtest gmock gtest_main)
    if(NOT TARGET GTest::${lib})
      add_library(GTest::${lib} ALIAS ${lib})
    endif()
  endforeach()
endmacro()

# Version information on every binary of ours; programs also get the manifest
# (per-monitor DPI awareness, UTF-8 as the ANSI code page, the Windows versions
# they were tried on) and the game its icon, drawn by the host's artgen.
function(vantor_windows_resources target description)
  if(NOT TARGET ${target})
    return()
  endif()
  get_target_property(type ${target} TYPE)
  set(rc_dir ${CMAKE_BINARY_DIR}/resources)
  set(VANTOR_RC_NAME ${target})
  set(VANTOR_RC_DESCRIPTION "${description}")
  set(VANTOR_RC_EXTRA "")
  set(depends)
  if(type STREQUAL "EXECUTABLE")
    set(VANTOR_RC_FILETYPE VFT_APP)
    set(VANTOR_RC_FILE ${target}.exe)
    configure_file(${CMAKE_SOURCE_DIR}/cmake/windows/program.manifest.in ${rc_dir}/${target}.manifest @ONLY)
    string(APPEND VANTOR_RC_EXTRA "1 24 \"${rc_dir}/${target}.manifest\"\n")
    list(APPEND depends ${rc_dir}/${target}.manifest)
    if(ARGN STREQUAL "ICON")
      set(icon ${rc_dir}/gloamrun.ico)
      if(NOT TARGET windows_icon)
        add_custom_command(OUTPUT ${icon}
          COMMAND ${CMAKE_COMMAND} -E make_directory ${rc_dir}
          COMMAND ${VANTOR_HOST_TOOLS}/artgen ico ${icon}
          DEPENDS ${VANTOR_HOST_TOOLS}/artgen
          COMMENT "Drawing the program's icon")
        add_custom_target(windows_icon DEPENDS ${icon})
      endif()
      add_dependencies(${target} windows_icon)
      string(APPEND VANTOR_RC_EXTRA "1 ICON \"${icon}\"\n")
      list(APPEND depends ${icon})
    endif()
  else()
    set(VANTOR_RC_FILETYPE VFT_DLL)
    set(VANTOR_RC_FILE ${target}.dll)
  endif()
  configure_file(${CMAKE_SOURCE_DIR}/cmake/windows/version.rc.in ${rc_dir}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${rc_dir}/${target}.rc)
  set_source_files_properties(${rc_dir}/${target}.rc PROPERTIES OBJECT_DEPENDS "${depends}")
endfunction()
