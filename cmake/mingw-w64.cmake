# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (g++-mingw-w64-x86-64).
# The posix-threads variant of the compiler is the one whose libstdc++ has std::thread.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(STORMREND_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${STORMREND_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${STORMREND_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${STORMREND_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${STORMREND_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static libraries first, so zlib and friends end up inside the .exe rather than beside it.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a .dll.a)
