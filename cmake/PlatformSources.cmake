# Platform code lives in files of its own, named for where it builds:
#   Foo_posix.cpp  every POSIX system (Linux, macOS...)
#   Foo_linux.cpp  Linux only
#   Foo_win.cpp    Windows only
# Shared logic never needs an #ifdef: it calls a function that each platform
# defines in its own file. tavrel_platform_sources(VAR) drops from the source
# list in VAR the files that do not belong to the platform being built.
function(tavrel_platform_sources var)
    set(sources ${${var}})
    if(WIN32)
        list(FILTER sources EXCLUDE REGEX "_(posix|linux)\\.cpp$")
    else()
        list(FILTER sources EXCLUDE REGEX "_win\\.cpp$")
        if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
            list(FILTER sources EXCLUDE REGEX "_linux\\.cpp$")
        endif()
    endif()
    set(${var} ${sources} PARENT_SCOPE)
endfunction()
