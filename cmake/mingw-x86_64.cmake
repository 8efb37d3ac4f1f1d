# Cross-build for 64-bit Windows with Debian's mingw-w64 (posix thread model,
# so std::thread and std::mutex work). The libraries the game needs come from
# cmake/windeps.sh; their prefixes are searched as roots.
set(VANTOR_MINGW_ARCH x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/MingwCommon.cmake)
