# What `cmake --install` puts where. On Linux: the programs in bin/, the
# desktop entry, the icons, the man pages, bash completion and the documents
# under share/. On Windows: the programs and the documents side by side in
# the installation folder, so the console finds tavrel-emulator.exe beside it.
include(GNUInstallDirs)

# Installing (and cpack) builds only what is installed, not every test:
# build the target tavrel_install_files first (scripts/package.sh does).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
add_custom_target(tavrel_install_files)

set(TAVREL_PROGRAMS)
foreach(program tavrel-interface tavrel-cli tavrel-emulator)
    if(TARGET ${program})
        list(APPEND TAVREL_PROGRAMS ${program})
    endif()
endforeach()

if(WIN32)
    set(TAVREL_INSTALL_BINDIR .)
    set(TAVREL_INSTALL_DOCDIR .)
else()
    set(TAVREL_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR})
    set(TAVREL_INSTALL_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/tavrel)
endif()
install(TARGETS ${TAVREL_PROGRAMS} RUNTIME DESTINATION ${TAVREL_INSTALL_BINDIR})
add_dependencies(tavrel_install_files ${TAVREL_PROGRAMS})
if(TARGET tavrel_python)
    add_dependencies(tavrel_install_files tavrel_python)
endif()

install(FILES README.md THIRD-PARTY-NOTICES.md DESTINATION ${TAVREL_INSTALL_DOCDIR})
install(FILES docs/CLI.md docs/GUIDE.md DESTINATION ${TAVREL_INSTALL_DOCDIR}/docs)
install(DIRECTORY docs/images DESTINATION ${TAVREL_INSTALL_DOCDIR}/docs FILES_MATCHING PATTERN "*.png")
if(WIN32)
    # The licence and the full texts the notices refer to (on Debian: the
    # package's copyright file and common-licenses).
    install(FILES LICENSE DESTINATION ${TAVREL_INSTALL_DOCDIR})
    install(DIRECTORY licenses DESTINATION ${TAVREL_INSTALL_DOCDIR})
endif()

if(UNIX AND NOT APPLE)
    install(FILES packaging/linux/tavrel-interface.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES resources/tavrel-interface.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    foreach(program tavrel-interface tavrel-cli tavrel-emulator)
        install(FILES packaging/linux/tavrel.bash-completion
                DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
                RENAME ${program})
    endforeach()

    # The man pages carry the version, compressed as Debian keeps them.
    find_program(TAVREL_GZIP gzip REQUIRED)
    set(TAVREL_MAN_PAGES)
    foreach(program tavrel-interface tavrel-cli tavrel-emulator)
        set(VERSION ${PROJECT_VERSION})
        configure_file(man/${program}.1 ${PROJECT_BINARY_DIR}/man/${program}.1 @ONLY)
        add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/man/${program}.1.gz
            COMMAND ${TAVREL_GZIP} -9nf -k ${PROJECT_BINARY_DIR}/man/${program}.1
            DEPENDS ${PROJECT_BINARY_DIR}/man/${program}.1
            COMMENT "Compressing the man page ${program}(1)")
        list(APPEND TAVREL_MAN_PAGES ${PROJECT_BINARY_DIR}/man/${program}.1.gz)
    endforeach()
    add_custom_target(tavrel_man_pages ALL DEPENDS ${TAVREL_MAN_PAGES})
    add_dependencies(tavrel_install_files tavrel_man_pages)
    install(FILES ${TAVREL_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

    # The icon theme's PNG sizes, drawn by the window's own icon code.
    if(TARGET tavrel_make_icons)
        set(TAVREL_ICON_SIZES 16 22 24 32 48 64 128 256)
        set(TAVREL_ICON_FILES)
        foreach(size ${TAVREL_ICON_SIZES})
            list(APPEND TAVREL_ICON_FILES ${PROJECT_BINARY_DIR}/icons/${size}x${size}.png)
        endforeach()
        add_custom_command(OUTPUT ${TAVREL_ICON_FILES}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons
            COMMAND tavrel_make_icons ${PROJECT_BINARY_DIR}/icons ${TAVREL_ICON_SIZES}
            DEPENDS tavrel_make_icons
            COMMENT "Drawing the window's icon for the icon theme")
        add_custom_target(tavrel_icons ALL DEPENDS ${TAVREL_ICON_FILES})
        add_dependencies(tavrel_install_files tavrel_icons)
        foreach(size ${TAVREL_ICON_SIZES})
            install(FILES ${PROJECT_BINARY_DIR}/icons/${size}x${size}.png
                    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
                    RENAME tavrel-interface.png)
        endforeach()
    endif()

    # Debian's copyright and changelog files, in the package's documents.
    set(VERSION ${PROJECT_VERSION})
    configure_file(packaging/linux/changelog ${PROJECT_BINARY_DIR}/debian/changelog @ONLY)
    add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/debian/changelog.gz
        COMMAND ${TAVREL_GZIP} -9nf -k ${PROJECT_BINARY_DIR}/debian/changelog
        DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog)
    add_custom_target(tavrel_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog.gz)
    add_dependencies(tavrel_install_files tavrel_changelog)
    install(FILES packaging/linux/copyright ${PROJECT_BINARY_DIR}/debian/changelog.gz
            DESTINATION ${TAVREL_INSTALL_DOCDIR})
endif()
