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

# Qt for Windows: the static MinGW kit that scripts/windows-kit.sh unpacks into
# build-deps/ (or any other copy named by TAVREL_QT_MINGW_KIT). Its host tools
# (moc, rcc, uic) are the build machine's own Qt of the same version. Without
# the kit only the programs without windows are built.
if(NOT TAVREL_QT_MINGW_KIT)
    if(DEFINED ENV{TAVREL_QT_MINGW_KIT})
        set(TAVREL_QT_MINGW_KIT "$ENV{TAVREL_QT_MINGW_KIT}")
    else()
        get_filename_component(TAVREL_QT_MINGW_KIT
            "${CMAKE_CURRENT_LIST_DIR}/../build-deps/qt6.4.2-mingw-w64-static" ABSOLUTE)
    endif()
endif()
if(EXISTS "${TAVREL_QT_MINGW_KIT}/lib/cmake/Qt6/Qt6Config.cmake")
    list(APPEND CMAKE_FIND_ROOT_PATH "${TAVREL_QT_MINGW_KIT}")
    set(QT_HOST_PATH /usr)
    set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
endif()

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes go into each program, so it runs without the
# compiler's DLLs beside it (under Wine as on a plain Windows machine).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Tests and tools run through Wine on the build machine (scripts/wine-run.sh
# keeps what Wine starts on the way off ctest's output pipes).
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    find_program(TAVREL_WINE wine)
    if(TAVREL_WINE)
        get_filename_component(TAVREL_WINE_RUN "${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh" ABSOLUTE)
        set(CMAKE_CROSSCOMPILING_EMULATOR ${TAVREL_WINE_RUN})
    endif()
endif()
