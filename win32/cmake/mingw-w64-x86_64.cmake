# Cross-compiling for 64-bit Windows with Debian's mingw-w64, POSIX thread model
# (g++-mingw-w64-x86-64-posix: std::thread and friends are there, on winpthreads).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TALVIK_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TALVIK_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TALVIK_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TALVIK_MINGW_TRIPLET}-windres)

# Libraries and headers come from the cross sysroot only; programs (llvm-rc, the host tools)
# from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${TALVIK_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
