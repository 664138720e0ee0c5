# Cross-compiling for 64-bit Windows with MinGW-w64. The "-posix" compilers
# use the POSIX thread model, which gives std::thread and std::mutex; the
# default "-win32" ones have neither.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TAVREL_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TAVREL_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TAVREL_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TAVREL_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TAVREL_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes go into each program, so it runs without the
# compiler's DLLs beside it (under Wine as on a plain Windows machine).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Tests and tools run through Wine on the build machine.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    find_program(TAVREL_WINE wine)
    if(TAVREL_WINE)
        set(CMAKE_CROSSCOMPILING_EMULATOR ${TAVREL_WINE})
    endif()
endif()
