# Web builds (Debian's Emscripten, ./dev web): SDL2, SDL2_mixer, SDL2_ttf, FreeType,
# libpng, libjpeg-turbo and zlib are the static libraries cmake/webdeps.sh builds into
# its cache; they get the target names the native build takes from pkg-config.
# Emscripten's own ports would need the network, so none is named: no -sUSE_SDL,
# no -lSDL2 (it maps that to its port), only the libraries' files.

if(DEFINED ENV{GLOAMRUN_WEBDEPS})
  set(_webdeps $ENV{GLOAMRUN_WEBDEPS})
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(_webdeps $ENV{XDG_CACHE_HOME}/gloamrun-webdeps)
else()
  set(_webdeps $ENV{HOME}/.cache/gloamrun-webdeps)
endif()
file(GLOB _prefixes LIST_DIRECTORIES true ${_webdeps}/wasm/*)
set(VANTOR_WEBDEPS_PREFIXES)
foreach(p ${_prefixes})
  if(EXISTS ${p}/.built)
    list(APPEND VANTOR_WEBDEPS_PREFIXES ${p})
  endif()
endforeach()
# Emscripten's toolchain searches its own system root only.
list(APPEND CMAKE_FIND_ROOT_PATH ${VANTOR_WEBDEPS_PREFIXES})
list(APPEND CMAKE_PREFIX_PATH ${VANTOR_WEBDEPS_PREFIXES})

# Emscripten's system root has SDL2 packages of its own that stand for its ports:
# only ours are looked at.
foreach(package SDL2 SDL2_mixer SDL2_ttf)
  find_package(${package} CONFIG PATHS ${VANTOR_WEBDEPS_PREFIXES} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
endforeach()
find_package(Freetype)
foreach(pair SDL2=SDL2::SDL2-static SDL2_MIXER=SDL2_mixer::SDL2_mixer-static SDL2_TTF=SDL2_ttf::SDL2_ttf-static)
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
if(NOT SDL2_FOUND OR NOT SDL2_MIXER_FOUND OR NOT SDL2_TTF_FOUND)
  message(FATAL_ERROR "No SDL2, SDL2_mixer or SDL2_ttf for the web in ${_webdeps}: run cmake/webdeps.sh first")
endif()
# The static SDL2_ttf needs FreeType, and FreeType zlib, at the program's link.
if(TARGET Freetype::Freetype)
  find_package(ZLIB REQUIRED)
  target_link_libraries(PkgConfig::SDL2_TTF INTERFACE Freetype::Freetype ZLIB::ZLIB)
endif()

# The POSIX files the web backend takes as they are: every one that src/platform/web
# has no file of the same name for.
function(vantor_web_posix_sources out posix_dir)
  file(GLOB posix_sources CONFIGURE_DEPENDS ${posix_dir}/*.cpp)
  set(sources ${${out}})
  foreach(src ${posix_sources})
    get_filename_component(name ${src} NAME)
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/src/platform/web/${name})
      list(APPEND sources ${src})
    endif()
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# The program as a page's script: the engine and the plug-ins linked in, the
# plug-ins found by their library names in the platform's table of built-in
# libraries, the game's files packed beside it. Writes into <build>/web/:
# gloamrun.js, gloamrun.wasm, gloamrun.data (the packed program folder) and
# gloamrun.data.js (its loader).
function(vantor_web_program program)
  set(out ${CMAKE_BINARY_DIR}/web)
  set(plugins ${ARGN})
  foreach(plugin ${plugins})
    # Each plug-in exports GetInterface; linked together they need names of their own.
    target_compile_definitions(${plugin} PRIVATE GetInterface=${plugin}_GetInterface)
  endforeach()
  target_sources(${program} PRIVATE ${CMAKE_SOURCE_DIR}/plugins/BuiltinPlugins.cpp)
  target_link_libraries(${program} PRIVATE ${plugins})
  # Every object of the engine: its classes register themselves as they start.
  target_link_options(${program} PRIVATE "SHELL:-Wl,--whole-archive $<TARGET_FILE:vantor> -Wl,--no-whole-archive")
  file(WRITE ${CMAKE_BINARY_DIR}/web-library-functions.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
  set(pre_js ${CMAKE_SOURCE_DIR}/src/platform/web/Backend.js)
  target_link_options(${program} PRIVATE
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=1048576
    -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXIT_RUNTIME=1
    -sINVOKE_RUN=0 -sEXPORTED_RUNTIME_METHODS=callMain,FS
    # SDL's audio resumes the browser's audio context on the first input. (From a
    # file: a "$" survives neither CMake's nor the shell's quoting.)
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-functions.json
    -sENVIRONMENT=web "SHELL:--pre-js ${pre_js}")
  set_property(TARGET ${program} APPEND PROPERTY LINK_DEPENDS ${pre_js})
  set_target_properties(${program} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${out})

  # The program folder packed, as the browser's file system holds it at /game:
  # only the fonts the game loads, and the marker that keeps the editor's saves
  # out of it (the page's copy of the folder is lost on reload; the per-user one is not).
  set(stage ${CMAKE_BINARY_DIR}/web-stage)
  find_file(VANTOR_FILE_PACKAGER_PY NAMES file_packager.py
    PATHS /usr/share/emscripten/tools ${EMSCRIPTEN_ROOT_PATH}/tools NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT VANTOR_FILE_PACKAGER_PY)
    message(FATAL_ERROR "Emscripten's file_packager not found")
  endif()
  add_custom_command(OUTPUT ${out}/gloamrun.data ${out}/gloamrun.data.js
    COMMAND ${CMAKE_COMMAND} -DFROM=${VANTOR_GAME_DIR} -DTO=${stage} -P ${CMAKE_SOURCE_DIR}/cmake/WebStage.cmake
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
    COMMAND python3 ${VANTOR_FILE_PACKAGER_PY} ${out}/gloamrun.data --preload ${stage}@/game
            --js-output=${out}/gloamrun.data.js --no-node
    DEPENDS game_content ${game_content_outputs} ${CMAKE_SOURCE_DIR}/cmake/WebStage.cmake
    COMMENT "Packing the program folder for the web")
  add_custom_target(web_content ALL DEPENDS ${out}/gloamrun.data ${out}/gloamrun.data.js)
endfunction()
