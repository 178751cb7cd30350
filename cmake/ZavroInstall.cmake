# `cmake --install`: the deliverables, resources and language files into the private folder the
# device sees as \Windows (lib/zavro below the prefix), launchers on PATH, and a desktop entry.

include(GNUInstallDirs)

set(ZAVRO_PRIVATE_DIR ${CMAKE_INSTALL_LIBDIR}/zavro)

# Everything the build put into the private folder: programs, libraries, language files.
install(DIRECTORY ${ZAVRO_INSTALL_DIR}/ DESTINATION ${ZAVRO_PRIVATE_DIR} USE_SOURCE_PERMISSIONS)

file(RELATIVE_PATH ZAVRO_RELATIVE_DIR /${CMAKE_INSTALL_BINDIR} /${ZAVRO_PRIVATE_DIR})
foreach(pair "zavro-explorer:Explorer.exe" "zavro-today:zavro-today" "zavro:zavro")
    string(REPLACE ":" ";" parts ${pair})
    list(GET parts 0 launcher)
    list(GET parts 1 ZAVRO_PROGRAM)
    configure_file(${CMAKE_SOURCE_DIR}/cmake/install/zavro-launcher.in
                   ${CMAKE_BINARY_DIR}/launchers/${launcher} @ONLY)
    install(PROGRAMS ${CMAKE_BINARY_DIR}/launchers/${launcher} DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()

install(FILES ${CMAKE_SOURCE_DIR}/cmake/install/zavro-explorer.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/cmake/install/zavro-explorer.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
