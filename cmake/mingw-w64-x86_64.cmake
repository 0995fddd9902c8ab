# Cross-compiling for 64-bit Windows with MinGW-w64 (posix threads), e.g. on Debian:
#   cmake -S . -B build-mingw -G Ninja \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#     -DBRINDLE_WITH_UI=OFF -DBRINDLE_WITH_TESTS=OFF -DBRINDLE_WITH_BENCH=OFF
# A Windows Qt (scripts/build-windows.sh builds one) is found through -DCMAKE_FIND_ROOT_PATH=QT,
# which is kept beside the MinGW tree.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(BRINDLE_MINGW_TRIPLET x86_64-w64-mingw32)
find_program(BRINDLE_MINGW_CXX ${BRINDLE_MINGW_TRIPLET}-g++-posix REQUIRED)
set(CMAKE_CXX_COMPILER ${BRINDLE_MINGW_CXX})
set(CMAKE_C_COMPILER ${BRINDLE_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_RC_COMPILER ${BRINDLE_MINGW_TRIPLET}-windres)

# Headers and libraries from the MinGW tree beside the compiler's bin folder (and the roots
# given on the command line) only; programs from the build machine.
get_filename_component(BRINDLE_MINGW_BIN ${BRINDLE_MINGW_CXX} DIRECTORY)
get_filename_component(BRINDLE_MINGW_ROOT ${BRINDLE_MINGW_BIN} DIRECTORY)
list(APPEND CMAKE_FIND_ROOT_PATH ${BRINDLE_MINGW_ROOT}/${BRINDLE_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
