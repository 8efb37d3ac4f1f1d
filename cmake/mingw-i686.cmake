# Cross-build for 32-bit Windows (i686) with Debian's mingw-w64; see MingwCommon.cmake.
set(VANTOR_MINGW_ARCH i686)
# SSE2 as on x86_64: the renderer's lighting goes four pixels at a time, and float
# arithmetic then rounds as on the 64-bit build instead of in x87 registers. Windows
# promises 32-bit code only a 4-byte aligned stack, so functions that keep SSE values
# there align it themselves.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse -mstackrealign")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse -mstackrealign")
include(${CMAKE_CURRENT_LIST_DIR}/MingwCommon.cmake)
