# Where `cmake --install` (and so `make install` and the Debian package) puts
# the game: the program in the games directory, the manual page, the desktop
# entry with its icon, the AppStream metadata and the package's documents.
include(GNUInstallDirs)

set(ZIFFERON_INSTALL_GAMESDIR "games" CACHE PATH
    "Where the program is installed, relative to the prefix (/usr/local/games, /usr/games)")
set(ZIFFERON_APP_ID "org.zifferon.Zifferon")

find_program(GZIP_PROGRAM gzip REQUIRED)

# Debian keeps manual pages and changelogs compressed, without a name or a
# time in the gzip header, so that a rebuild gives the same bytes.
function(zifferon_gzip source output)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${GZIP_PROGRAM} -9 -n -c ${source} > ${output}
    DEPENDS ${source}
    VERBATIM)
endfunction()

set(ZIFFERON_MAN_PAGE ${CMAKE_BINARY_DIR}/dist/zifferon.6.gz)
set(ZIFFERON_CHANGELOG ${CMAKE_BINARY_DIR}/dist/changelog.gz)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/dist)
zifferon_gzip(${CMAKE_SOURCE_DIR}/dist/zifferon.6 ${ZIFFERON_MAN_PAGE})
zifferon_gzip(${CMAKE_SOURCE_DIR}/dist/changelog ${ZIFFERON_CHANGELOG})
add_custom_target(zifferon_documents ALL DEPENDS ${ZIFFERON_MAN_PAGE} ${ZIFFERON_CHANGELOG})

if(TARGET zifferon)
  install(TARGETS zifferon RUNTIME DESTINATION ${ZIFFERON_INSTALL_GAMESDIR})
endif()
install(FILES ${ZIFFERON_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/dist/${ZIFFERON_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/dist/${ZIFFERON_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
if(ZIFFERON_ICON_FOLDER)
  install(DIRECTORY ${ZIFFERON_ICON_FOLDER}/ DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor)
endif()
install(FILES ${CMAKE_SOURCE_DIR}/dist/copyright ${ZIFFERON_CHANGELOG}
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# What the last `cmake --install` wrote, with DESTDIR, for `make uninstall`.
# CMake's own install_manifest.txt leaves DESTDIR out, and CPack's staging
# install overwrites it.
set(ZIFFERON_INSTALLED_LIST ${CMAKE_BINARY_DIR}/installed_files.txt)
install(CODE "set(installedList [[${ZIFFERON_INSTALLED_LIST}]])")
install(CODE [[
  if(NOT "$ENV{DESTDIR}" MATCHES "/_CPack_Packages/")
    set(root "")
    if(NOT "$ENV{DESTDIR}" STREQUAL "")
      get_filename_component(root "$ENV{DESTDIR}" ABSOLUTE)
    endif()
    list(TRANSFORM CMAKE_INSTALL_MANIFEST_FILES PREPEND "${root}" OUTPUT_VARIABLE installed)
    list(JOIN installed "
" installed)
    file(WRITE "${installedList}" "${installed}
")
  endif()
]])
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${ZIFFERON_INSTALLED_LIST} -P ${CMAKE_SOURCE_DIR}/cmake/Uninstall.cmake
  VERBATIM)
