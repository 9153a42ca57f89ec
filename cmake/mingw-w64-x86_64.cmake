# Cross compiling for 64-bit Windows with the mingw-w64 compilers (posix threads variant, so
# std::thread works); the programs are linked statically and run under Wine without extra DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(_kx_mingw x86_64-w64-mingw32)
find_program(CMAKE_C_COMPILER NAMES ${_kx_mingw}-gcc-posix ${_kx_mingw}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${_kx_mingw}-g++-posix ${_kx_mingw}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${_kx_mingw}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${_kx_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
