# Fails when a file of src/ reaches across the program's layers, by whatever
# path:
#   - the stand-in PC and the game include no host and no host's libraries;
#   - the stand-in PC includes no game folder, and no host includes one: the
#     hosts present the PC, and the game is only the entry points' to join;
#   - of the game, only the console services (screen/console.*) reach the
#     machine's host;
#   - the game reads downward: the screen reads no other game folder, and
#     only the program flow (app) reads app.
# Run as: cmake -DSOURCE_DIR=<src> -P layering.cmake
set(game_folders screen input game computer app)
set(include_line "^[ \t]*#[ \t]*include[ \t]*[<\"]")
set(host_libraries "([^>\"]*/)?(hosts/|SDL|curses|ncurses|term\\.h|emscripten)")
set(offences "")

# The files of the given folders under src/ (none where a folder is absent).
function(zifferon_files_of out)
  set(found "")
  foreach(folder IN LISTS ARGN)
    file(GLOB_RECURSE folder_files ${SOURCE_DIR}/${folder}/*)
    list(APPEND found ${folder_files})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Every line of the files that matches, as an offence against the rule.
function(zifferon_forbid rule regex)
  foreach(file IN LISTS ARGN)
    file(STRINGS ${file} lines REGEX "${regex}")
    file(RELATIVE_PATH name ${SOURCE_DIR} ${file})
    foreach(line IN LISTS lines)
      list(APPEND offences "${rule}: src/${name}: ${line}")
    endforeach()
  endforeach()
  set(offences ${offences} PARENT_SCOPE)
endfunction()

# A game folder's header by its path from src/, or relatively from anywhere.
function(zifferon_game_header_regex out)
  list(JOIN ARGN "|" alternatives)
  set(${out} "${include_line}([.][.]/)*(${alternatives})/" PARENT_SCOPE)
endfunction()

zifferon_files_of(pc_files pc)
zifferon_files_of(game_files ${game_folders})
zifferon_files_of(host_files hosts)
zifferon_game_header_regex(any_game_header ${game_folders})

zifferon_forbid("includes a host" "${include_line}${host_libraries}" ${pc_files} ${game_files})
zifferon_forbid("the stand-in PC includes the game" "${any_game_header}" ${pc_files})
zifferon_forbid("a host includes the game" "${any_game_header}" ${host_files})

set(reaching_game_files ${game_files})
list(FILTER reaching_game_files EXCLUDE REGEX "^${SOURCE_DIR}/screen/console\\.(h|cpp)$")
zifferon_forbid("reaches the host beside the console"
                "pc/host\\.h|Pc::Host([^A-Za-z0-9_]|$)|(\\.|->)host([^A-Za-z0-9_]|$)" ${reaching_game_files})

zifferon_files_of(screen_files screen)
zifferon_game_header_regex(above_screen input game computer app)
zifferon_forbid("the screen reads upward" "${above_screen}" ${screen_files})
zifferon_files_of(below_app_files screen input game computer)
zifferon_game_header_regex(app_header app)
zifferon_forbid("reads the program flow upward" "${app_header}" ${below_app_files})

if(offences)
  list(JOIN offences "\n  " offence_list)
  message(FATAL_ERROR "Files reach across the program's layers:\n  ${offence_list}")
endif()
