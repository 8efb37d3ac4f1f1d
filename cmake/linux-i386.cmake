# 32-bit x86 Linux build on a 64-bit Debian host with the i386 multiarch libraries.
# The programs it makes run here under qemu-i386 (registered with binfmt_misc):
# the engine, plug-ins, game and tests then work with 32-bit pointers and size_t,
# as the 32-bit Windows build does.
# SSE2 float arithmetic as on x86_64 and the i686 Windows build, not x87.
set(CMAKE_C_FLAGS_INIT "-m32 -msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-m32 -msse2 -mfpmath=sse")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-m32")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-m32")
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
set(FIND_LIBRARY_USE_LIB64_PATHS OFF)
set(CMAKE_FIND_LIBRARY_CUSTOM_LIB_SUFFIX "")
# pkg-config of the i386 libraries (SDL2, SDL2_mixer, SDL2_ttf).
find_program(PKG_CONFIG_EXECUTABLE NAMES i686-linux-gnu-pkg-config REQUIRED)
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/i386-linux-gnu/pkgconfig:/usr/share/pkgconfig")
