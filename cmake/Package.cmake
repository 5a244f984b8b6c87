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

# The Debian package that holds a file, or nothing.
function(zifferon_package_holding out path)
  set(${out} "" PARENT_SCOPE)
  find_program(DPKG_QUERY_PROGRAM dpkg-query)
  if(NOT DPKG_QUERY_PROGRAM)
    return()
  endif()
  execute_process(COMMAND ${DPKG_QUERY_PROGRAM} -S ${path}
                  OUTPUT_VARIABLE owner RESULT_VARIABLE status ERROR_QUIET)
  if(status EQUAL 0 AND owner MATCHES "^([^:,]+)")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  endif()
endfunction()

# A dependency on the package of a library loaded at run time, written as
# dpkg-shlibdeps writes one for a linked library: with the version that the
# package's shlibs file asks for.
function(zifferon_soname_dependency out soname folder)
  zifferon_package_holding(package ${folder}/${soname})
  if(NOT package)
    message(WARNING "No package holds ${folder}/${soname}: the Debian package does not name it")
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  # libSDL2-2.0.so.0 is "libSDL2-2.0 0" in a shlibs file.
  string(REGEX REPLACE "\\.so\\.([0-9]+)$" " \\1" shlibs_key ${soname})
  string(REPLACE "." "\\." shlibs_pattern "${shlibs_key}")
  execute_process(COMMAND ${DPKG_QUERY_PROGRAM} --control-show ${package} shlibs
                  OUTPUT_VARIABLE shlibs ERROR_QUIET)
  if(shlibs MATCHES "(^|\n)${shlibs_pattern} ([^\n]+)")
    set(${out} ${CMAKE_MATCH_2} PARENT_SCOPE)
  else()
    set(${out} ${package} PARENT_SCOPE)
  endif()
endfunction()

# SDL is loaded at run time, for sound (and the window), so the binary does
# not name it: the game runs without it, and recommends it.
set(recommends "")
if(ZIFFERON_SDL_SONAME)
  get_filename_component(sdl_folder ${ZIFFERON_SDL_SONAME_FILE} DIRECTORY)
  zifferon_soname_dependency(sdl ${ZIFFERON_SDL_SONAME} ${sdl_folder})
  list(APPEND recommends ${sdl})
endif()
# ALSA's library likewise, for the terminal's sound.
if(ZIFFERON_ALSA_SONAME)
  get_filename_component(alsa_folder ${ZIFFERON_ALSA_SONAME_FILE} DIRECTORY)
  zifferon_soname_dependency(alsa ${ZIFFERON_ALSA_SONAME} ${alsa_folder})
  list(APPEND recommends ${alsa})
endif()
# The window's font.
if(ZIFFERON_WINDOW)
  list(APPEND recommends console-data)
endif()
list(JOIN recommends ", " CPACK_DEBIAN_PACKAGE_RECOMMENDS)

include(CPack)
