# The packages, made by CPack from what cmake/Install.cmake installs:
#   Linux:   a Debian package, tavrel_VERSION_amd64.deb (cpack -G DEB)
#   Windows: tavrel-VERSION-win64.zip and the installer
#            tavrel-VERSION-win64-setup.exe (cpack -G "ZIP;NSIS"; Debian's nsis
#            makes it in the cross build)
# scripts/package.sh builds them all into dist/.
set(CPACK_PACKAGE_NAME tavrel)
set(CPACK_PACKAGE_VENDOR "${TAVREL_VENDOR}")
set(CPACK_PACKAGE_CONTACT "${TAVREL_VENDOR} <tavrel@example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "control and test console for a serial colour display module")
set(CPACK_PACKAGE_DESCRIPTION
    "A console for a 320 x 240 colour display module on a serial line: one button\n"
    "per command (drawing, text, pictures, SD card files, whole-file transfer,\n"
    "tone, ADC, DAC, pins), with the module's answer shown for each. It comes with\n"
    "tavrel-emulator, the module in software, so everything works without\n"
    "hardware, and tavrel-cli, which runs the same commands from a shell or a\n"
    "script for automated module tests.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Tavrel_Interface)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES "/build[^/]*/;/dist/;/\\\\.git/")
# Folders in the package get 0755 whatever the builder's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(WIN32)
    set(CPACK_GENERATOR "ZIP;NSIS")
    set(CPACK_PACKAGE_FILE_NAME tavrel-${PROJECT_VERSION}-win64)
    # The installer: per user, without administrator rights (cmake/packaging/NSIS.template.in).
    list(PREPEND CMAKE_MODULE_PATH ${PROJECT_SOURCE_DIR}/cmake/packaging)
    set(CPACK_NSIS_PACKAGE_NAME "Tavrel_Interface ${PROJECT_VERSION}")
    set(CPACK_NSIS_DISPLAY_NAME Tavrel_Interface)
    set(CPACK_NSIS_UNINSTALL_NAME Uninstall)
    set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Tavrel_Interface)
    set(CPACK_NSIS_COMPRESSOR lzma)
    # The installer and the uninstaller carry the programs' own icon.
    set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/resources/tavrel-interface.ico)
    # The installer's own name, tavrel-VERSION-win64-setup.exe; the zip opens
    # to one folder.
    configure_file(${PROJECT_SOURCE_DIR}/cmake/packaging/CPackProjectConfig.cmake.in
                   ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake @ONLY)
    set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake)
else()
    set(CPACK_GENERATOR DEB)
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON) # Depends: from the programs' libraries
    if(TARGET tavrel_python) # its extension is for the Python it was built with
        set(CPACK_DEBIAN_PACKAGE_DEPENDS "${TAVREL_PYTHON_DEPENDS}")
    endif()
endif()

include(CPack)
