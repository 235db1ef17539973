# What `cmake --install` puts in place, and the Debian package CPack makes of
# it (`cpack -G DEB` in the build folder): the program, its menu entry, its
# icon, the AppStream metadata, the manual page and the package's own
# copyright and changelog. scripts/check-package.sh installs it into a
# temporary folder, compares that with packaging/installed-files.txt and runs
# the validators and lintian over it.

include(GNUInstallDirs)

set(_pkg ${CMAKE_SOURCE_DIR}/packaging)
set(_gen ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${_gen})

# Where the README's screenshots (docs/*.png) are published, for software
# centres that show the AppStream metadata.
set(VANTRELO_SCREENSHOT_URL "https://www.vantrelo.de/screenshots" CACHE STRING
  "Web folder holding the README's screenshots (docs/*.png)")
set(VANTRELO_PACKAGE_MAINTAINER "Vantrelo <info@vantrelo.de>" CACHE STRING
  "Maintainer of the Debian package, as \"Name <address>\"")
execute_process(COMMAND date -u -R -d "${VANTRELO_RELEASE_DATE}"
  OUTPUT_VARIABLE VANTRELO_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

configure_file(${_pkg}/${VANTRELO_APP_ID}.metainfo.xml.in ${_gen}/${VANTRELO_APP_ID}.metainfo.xml @ONLY)
configure_file(${_pkg}/vantrelo.1.in ${_gen}/vantrelo.1.in @ONLY)
# Its synopsis and switches come from the table the parser reads, so a
# switch cannot be missing from the page.
add_custom_command(OUTPUT ${_gen}/vantrelo.1
  COMMAND vantrelo_manpage ${_gen}/vantrelo.1.in ${_gen}/vantrelo.1
  DEPENDS ${_gen}/vantrelo.1.in vantrelo_manpage VERBATIM)
configure_file(${_pkg}/changelog.in ${_gen}/changelog @ONLY)

# Debian wants the manual page and the changelog compressed, without a time
# stamp, so the package is the same from one build to the next. The icon in
# the usual sizes of the icon theme is drawn from the program's SVG.
find_program(VANTRELO_GZIP gzip REQUIRED)
find_program(VANTRELO_RSVG_CONVERT rsvg-convert REQUIRED)
set(_icon_sizes 16 22 24 32 48 64 128 256)
set(_packaging_files ${_gen}/vantrelo.1.gz ${_gen}/changelog.gz)
add_custom_command(OUTPUT ${_gen}/vantrelo.1.gz
  COMMAND ${VANTRELO_GZIP} -9nf -k ${_gen}/vantrelo.1
  DEPENDS ${_gen}/vantrelo.1 VERBATIM)
add_custom_command(OUTPUT ${_gen}/changelog.gz
  COMMAND ${VANTRELO_GZIP} -9nf -k ${_gen}/changelog
  DEPENDS ${_gen}/changelog VERBATIM)
foreach(_size IN LISTS _icon_sizes)
  set(_png ${_gen}/icons/${_size}/${VANTRELO_APP_ID}.png)
  add_custom_command(OUTPUT ${_png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_gen}/icons/${_size}
    COMMAND ${VANTRELO_RSVG_CONVERT} -w ${_size} -h ${_size} -o ${_png} ${CMAKE_SOURCE_DIR}/ui/resources/vantrelo.svg
    DEPENDS ${CMAKE_SOURCE_DIR}/ui/resources/vantrelo.svg VERBATIM)
  list(APPEND _packaging_files ${_png})
  install(FILES ${_png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps)
endforeach()
add_custom_target(vantrelo_packaging ALL DEPENDS ${_packaging_files})

install(TARGETS vantrelo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS vantrelo-batch vantrelo-window vantrelo-report RUNTIME DESTINATION ${VANTRELO_HELPER_INSTALL_DIR})
install(FILES ${_pkg}/${VANTRELO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/ui/resources/vantrelo.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${VANTRELO_APP_ID}.svg)
install(FILES ${_gen}/${VANTRELO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${_gen}/vantrelo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# Debian's documentation folder is named after the package.
install(FILES ${_pkg}/copyright ${_gen}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vantrelo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantrelo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${VANTRELO_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "electronic flight logbook for model flying clubs")
set(CPACK_PACKAGE_DESCRIPTION "Pilots pick the flying site, check in the models they fly (or their duty as
flight director) and check out again; every logbook line carries its times,
the pilot, the site, the model's data, notes and the pilot's signature. The
logbook is exported as PDF, CSV and exchange files and shared with the club's
FTPS or SFTP server; QR codes check in models and hand over server access.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Whatever the mask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.vantrelo.de/)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VANTRELO_PACKAGE_MAINTAINER})
# The libraries the program links are found by dpkg-shlibdeps; what Qt
# loads as plugins is not: the X11 and Wayland platforms and the SVG icon.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6")
# Mail and file hand-off, the PDF report's font and Qt's own dialog texts.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, fonts-liberation2, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "fonts-wine")
include(CPack)
