# Cross-build for 32-bit Windows (i686) with Debian's mingw-w64; see MingwCommon.cmake.
set(VANTOR_MINGW_ARCH i686)
include(${CMAKE_CURRENT_LIST_DIR}/MingwCommon.cmake)
