# Desktop integration and the Debian package (cpack -G DEB in the build folder).
# The program folder stays whole under lib/zaveduve; bin gets links to the two
# programs, the menu gets an entry with the program's icon. Installed that way
# the program folder is read-only for users, so the program keeps its settings
# file and embedded database in each user's data folder.

set(ZV_LINKED_PROGRAMS zaveduve-admin)
if(ZV_BUILD_GUI)
  list(APPEND ZV_LINKED_PROGRAMS zaveduve)
  set(ZV_DESKTOP_EXEC zaveduve)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/zaveduve.desktop.in ${CMAKE_BINARY_DIR}/zaveduve.desktop @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/zaveduve.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${CMAKE_SOURCE_DIR}/resources/images/logo.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps RENAME zaveduve.png)
endif()
foreach(program ${ZV_LINKED_PROGRAMS})
  install(CODE "
    set(bindir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(MAKE_DIRECTORY \"\${bindir}\")
    file(CREATE_LINK \"../${ZV_INSTALL_DIR}/${program}\" \"\${bindir}/${program}\" SYMBOLIC)
    message(STATUS \"Link: \${bindir}/${program}\")")
endforeach()

set(CPACK_PACKAGE_NAME zaveduve)
set(CPACK_PACKAGE_VENDOR "Raroruzed")
set(CPACK_PACKAGE_CONTACT "Raroruzed rendszergazda <rendszergazda@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Information system of a metal-parts coating plant")
set(CPACK_PACKAGE_DESCRIPTION "Master data, product sheets with cost calculation, job tickets, work registration with piece wages, paint movements, bulk invoicing and printed reports. Hungarian user interface; embedded database or PostgreSQL server.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so not found by the library scan.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, libqt6sql6-psql, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, libreoffice-writer, libreoffice-calc, xdg-utils")
include(CPack)
