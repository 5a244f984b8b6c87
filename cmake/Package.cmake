# `make deb`: the game as a Debian package, built by CPack from the install
# rules with the games directory under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zifferon)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Zifferon developers <zifferon@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "deduce the hidden three-digit number in as few guesses as you can")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# CPack puts the summary first and indents these lines itself.
set(CPACK_PACKAGE_DESCRIPTION "The game hides a number of three different digits. After each guess it
tells you how many of your digits are in the hidden number and how many of
them stand in the right place. Up to four people share the screen, each
with a hidden number of their own, and the computer may join in.

It runs in the terminal (ncurses), or in a window of its own that shows
the screen as a VGA card drew it. Sound and the window need SDL 2, which
is loaded only when they are used.")
# The libraries the program links are found from the binary.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# SDL is loaded at run time, so the binary does not name it: the package
# that holds its soname is recommended, with the version its shlibs file
# asks for, as a dependency on it would be written.
function(zifferon_recommend_sdl)
  find_library(sdl_library NAMES SDL2 PATHS ${SDL2_LIBRARY_DIRS} NO_CACHE)
  find_program(objdump_program objdump)
  find_program(dpkg_query_program dpkg-query)
  if(NOT sdl_library OR NOT objdump_program OR NOT dpkg_query_program)
    message(WARNING "SDL's package is not found: the Debian package will not recommend it")
    return()
  endif()
  execute_process(COMMAND ${objdump_program} -p ${sdl_library} OUTPUT_VARIABLE dynamic)
  string(REGEX MATCH "SONAME +([^\n]+)" _ "${dynamic}")
  set(soname ${CMAKE_MATCH_1})
  get_filename_component(folder ${sdl_library} DIRECTORY)
  execute_process(COMMAND ${dpkg_query_program} -S ${folder}/${soname}
                  OUTPUT_VARIABLE owner OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
  string(REGEX MATCH "^[^:]+" package "${owner}")
  if(NOT status EQUAL 0 OR NOT package)
    message(WARNING "No package holds ${folder}/${soname}: the Debian package will not recommend SDL")
    return()
  endif()
  # libSDL2-2.0.so.0 is "libSDL2-2.0 0" in a shlibs file.
  string(REGEX REPLACE "\\.so\\.([0-9]+)$" " \\1" shlibs_key ${soname})
  execute_process(COMMAND ${dpkg_query_program} --control-show ${package} shlibs
                  OUTPUT_VARIABLE shlibs ERROR_QUIET)
  set(recommends ${package})
  if(shlibs MATCHES "(^|\n)${shlibs_key} ([^\n]+)")
    set(recommends ${CMAKE_MATCH_2})
  endif()
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS ${recommends} PARENT_SCOPE)
endfunction()
zifferon_recommend_sdl()

include(CPack)
