# The Windows resources of the three programs: the window's icon
# (resources/tavrel-interface.ico, drawn by src/app/make_icons.cpp), a version
# resource from the project's one VERSION, and a manifest (common controls 6,
# per-monitor DPI awareness, the user's own rights). Compiled by the MinGW
# windres; on other systems tavrel_windows_resources does nothing.
#   tavrel_windows_resources(TARGET "Description shown by Explorer" [WINDOW])
# WINDOW makes the program a window program (no console of its own).
function(tavrel_windows_resources target description)
    if(NOT WIN32 OR NOT TARGET ${target})
        return()
    endif()
    cmake_parse_arguments(PARSE_ARGV 2 arg "WINDOW" "" "")
    if(arg_WINDOW)
        set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
    endif()
    set(TAVREL_RC_NAME ${target})
    set(TAVREL_RC_DESCRIPTION "${description}")
    set(TAVREL_RC_ICON ${PROJECT_SOURCE_DIR}/resources/tavrel-interface.ico)
    # The licence's own copyright line.
    file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE TAVREL_RC_COPYRIGHT REGEX "^Copyright" LIMIT_COUNT 1)
    set(out ${PROJECT_BINARY_DIR}/windows/${target})
    set(TAVREL_RC_MANIFEST ${out}.manifest)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.manifest.in ${out}.manifest @ONLY)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.rc.in ${out}.rc @ONLY)
    set_source_files_properties(${out}.rc PROPERTIES
        OBJECT_DEPENDS "${TAVREL_RC_ICON};${out}.manifest")
    target_sources(${target} PRIVATE ${out}.rc)
endfunction()

# The sizes of the icon file, from the taskbar's smallest to Explorer's largest
# (tests/CMakeLists.txt checks the file against the window's icon).
set(TAVREL_WINDOWS_ICON_SIZES 16 20 24 32 40 48 64 256)
