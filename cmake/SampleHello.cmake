# The test "sample_hello": installs the engine (component engine-dev) into a fresh
# prefix, checks that the installed headers include only installed headers and that
# vantor.pc points into the prefix, then configures and builds samples/hello
# against that prefix alone and runs it for 40 frames. The sample must start, log
# no error or warning and shut down cleanly (its settings file written).
#   cmake -DBUILD=.. -DSAMPLE=.. -DWORK=.. -DGENERATOR=.. -DCXX=.. [-DLAUNCHER=..]
#         [-DTOOLCHAIN=..] [-DBUILD_TYPE=..] [-DPKG_CONFIG=..] -DLIBDIR=.. -DINCLUDEDIR=..
#         -P SampleHello.cmake
cmake_minimum_required(VERSION 3.25)

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${what} failed (${result}):\n${output}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

set(prefix ${WORK}/prefix)
file(REMOVE_RECURSE ${prefix} ${WORK}/build ${WORK}/home ${WORK}/run)
file(MAKE_DIRECTORY ${WORK}/home ${WORK}/run)
# The window's listener wants a runtime folder of the user alone.
file(CHMOD ${WORK}/run DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

run("installing the engine" ${CMAKE_COMMAND} --install ${BUILD} --component engine-dev --prefix ${prefix})

# Every quoted include of an installed header must be installed as well.
set(include_root ${prefix}/${INCLUDEDIR})
file(GLOB_RECURSE headers RELATIVE ${include_root} ${include_root}/*.h)
list(LENGTH headers header_count)
if(header_count EQUAL 0)
  message(FATAL_ERROR "no headers installed under ${include_root}")
endif()
set(missing "")
foreach(header ${headers})
  file(STRINGS ${include_root}/${header} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${lines})
    string(REGEX REPLACE ".*include[ \t]*\"([^\"]+)\".*" "\\1" included "${line}")
    if(NOT EXISTS ${include_root}/${included})
      string(APPEND missing "  ${header} includes ${included}\n")
    endif()
  endforeach()
endforeach()
if(missing)
  message(FATAL_ERROR "installed headers include headers that are not installed:\n${missing}")
endif()

if(PKG_CONFIG)
  set(ENV{PKG_CONFIG_PATH} ${prefix}/${LIBDIR}/pkgconfig)
  run("pkg-config" ${PKG_CONFIG} --cflags --libs vantor)
  string(STRIP "${output}" flags)
  string(REGEX MATCH "-I([^ ]+)" found "${flags}")
  set(pc_include "${CMAKE_MATCH_1}")
  if(pc_include)
    file(REAL_PATH ${pc_include} pc_include)
  endif()
  file(REAL_PATH ${include_root} real_include)
  if(NOT pc_include STREQUAL real_include)
    message(FATAL_ERROR "vantor.pc does not point into the prefix: ${flags}")
  endif()
endif()

set(configure_args -S ${SAMPLE} -B ${WORK}/build -G ${GENERATOR} -DCMAKE_PREFIX_PATH=${prefix}
  -DCMAKE_CXX_COMPILER=${CXX})
foreach(pair LAUNCHER:CMAKE_CXX_COMPILER_LAUNCHER TOOLCHAIN:CMAKE_TOOLCHAIN_FILE BUILD_TYPE:CMAKE_BUILD_TYPE)
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 from)
  list(GET pair 1 to)
  if(${from})
    list(APPEND configure_args -D${to}=${${from}})
  endif()
endforeach()
run("configuring the sample" ${CMAKE_COMMAND} ${configure_args})
run("building the sample" ${CMAKE_COMMAND} --build ${WORK}/build)

set(ENV{XDG_DATA_HOME} ${WORK}/home)
set(ENV{XDG_RUNTIME_DIR} ${WORK}/run)
run("running the sample" ${WORK}/build/hello /frametime:0.05 /frames:40)
if(output MATCHES "\\[(Error|Warning)\\][^\n]*")
  message(FATAL_ERROR "the sample reported: ${CMAKE_MATCH_0}\n${output}")
endif()
file(GLOB_RECURSE settings ${WORK}/home/*/vantor.cfg)
if(NOT settings)
  message(FATAL_ERROR "the sample wrote no settings file (no clean shut-down):\n${output}")
endif()
message(STATUS "sample ran 40 frames against ${prefix}")
