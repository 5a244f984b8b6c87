# Fails when a file of the stand-in PC or of the game includes a host or a
# host's libraries, by whatever path: they are presented by the hosts and
# know none of them.
# Run as: cmake -DSOURCE_DIR=<src> -P layering.cmake
set(offences "")
foreach(folder IN ITEMS pc screen input game computer app)
  file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*)
  foreach(file IN LISTS files)
    file(STRINGS ${file} includes
         REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*/)?(hosts/|SDL|curses|ncurses|term\\.h|emscripten)")
    foreach(line IN LISTS includes)
      file(RELATIVE_PATH name ${SOURCE_DIR} ${file})
      list(APPEND offences "src/${name}: ${line}")
    endforeach()
  endforeach()
endforeach()
if(offences)
  list(JOIN offences "\n  " offence_list)
  message(FATAL_ERROR "The stand-in PC and the game include what only hosts may:\n  ${offence_list}")
endif()
