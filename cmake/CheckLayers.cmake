# The engine's folders form a stack: a file may include files of its own floor and
# of the floors below it, never of a floor above. A folder that is missing from the
# list below is an error too, so every folder has a place in the order and no two
# folders can include each other.
#
#   cmake -DSRC=<repository>/src -P CheckLayers.cmake
#
# Prints one line per offending include (file:line: what it includes) and fails.

set(floors
  platform
  core
  io
  text
  graphics
  interfaces
  assets
  gui
  framework
  game
  .) # the program's own files directly in src/

if(NOT SRC OR NOT IS_DIRECTORY "${SRC}")
  message(FATAL_ERROR "CheckLayers: pass -DSRC=<the src folder>")
endif()
get_filename_component(SRC "${SRC}" ABSOLUTE)

# The floor number of a path relative to src/ (the longest matching folder wins,
# should a floor ever sit inside another's folder); -1 when none fits.
function(floor_of relative out)
  get_filename_component(folder "${relative}" DIRECTORY)
  if(folder STREQUAL "")
    set(folder ".")
  endif()
  set(result -1)
  set(length -1)
  set(index 0)
  foreach(floor IN LISTS floors)
    string(LENGTH "${floor}" floor_length)
    if(folder STREQUAL floor OR (NOT floor STREQUAL "." AND folder MATCHES "^${floor}/"))
      if(floor_length GREATER length)
        set(result ${index})
        set(length ${floor_length})
      endif()
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# The line number of the first line of file that equals text.
function(line_of file text out)
  file(READ "${file}" content)
  string(FIND "${content}" "${text}" at)
  set(${out} 0 PARENT_SCOPE)
  if(at GREATER -1)
    string(SUBSTRING "${content}" 0 ${at} before)
    string(REGEX MATCHALL "\n" breaks "${before}")
    list(LENGTH breaks count)
    math(EXPR number "${count} + 1")
    set(${out} ${number} PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE sources RELATIVE "${SRC}" "${SRC}/*.h" "${SRC}/*.hpp" "${SRC}/*.cpp" "${SRC}/*.c")
list(SORT sources)
set(problems 0)
foreach(source IN LISTS sources)
  floor_of("${source}" own)
  if(own EQUAL -1)
    get_filename_component(folder "${source}" DIRECTORY)
    message("src/${source}:1: folder src/${folder} has no floor; add it to cmake/CheckLayers.cmake")
    math(EXPR problems "${problems} + 1")
    continue()
  endif()
  list(GET floors ${own} own_name)
  get_filename_component(source_dir "${source}" DIRECTORY)
  file(STRINGS "${SRC}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" target "${line}")
    # Quoted includes look beside the file first, then in src/.
    if(source_dir AND EXISTS "${SRC}/${source_dir}/${target}")
      set(resolved "${source_dir}/${target}")
    else()
      set(resolved "${target}")
    endif()
    get_filename_component(full "${SRC}/${resolved}" ABSOLUTE)
    file(RELATIVE_PATH resolved "${SRC}" "${full}")
    if(resolved MATCHES "^\\.\\./" OR NOT EXISTS "${full}")
      continue() # not ours
    endif()
    floor_of("${resolved}" theirs)
    if(theirs GREATER own)
      list(GET floors ${theirs} their_name)
      line_of("${SRC}/${source}" "${line}" number)
      message("src/${source}:${number}: ${own_name} includes ${resolved} from the higher floor ${their_name}")
      math(EXPR problems "${problems} + 1")
    endif()
  endforeach()
endforeach()

if(problems GREATER 0)
  string(REPLACE ";" " -> " order "${floors}")
  message(FATAL_ERROR "${problems} problem(s) with the floor order ${order}")
endif()
list(LENGTH sources count)
message(STATUS "Layering: ${count} files keep the floor order")
