# Configures builds with hosts left out, in scratch folders, and fails when
# one silently builds no program or leaves tests out without a word: with a
# host option off the program is still built with the hosts that are on,
# and the tests of the hosts left out are named; an option that would leave
# no program stops the configuration with a message.
# Run as: cmake -DSOURCE_DIR=<project> -DSCRATCH_DIR=<folder> -P host_options.cmake
set(failures "")

# Configures with the given options; leaves the status and the output in
# status and output.
function(zifferon_configure name)
  set(folder ${SCRATCH_DIR}/${name})
  file(REMOVE_RECURSE ${folder})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${folder} -G Ninja -DCMAKE_BUILD_TYPE=Release ${ARGN}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(program FALSE)
  if(EXISTS ${folder}/build.ninja)
    file(STRINGS ${folder}/build.ninja program_rule REGEX "^build zifferon: ")
    if(program_rule)
      set(program TRUE)
    endif()
  endif()
  file(REMOVE_RECURSE ${folder})
  set(status ${result} PARENT_SCOPE)
  set(output "${out}" PARENT_SCOPE)
  set(builds_program ${program} PARENT_SCOPE)
endfunction()

# Only the terminal host, with the tests.
zifferon_configure(terminal_only -DZIFFERON_TESTS=ON -DZIFFERON_BENCH=OFF -DZIFFERON_SOUND=OFF
                   -DZIFFERON_WINDOW=OFF -DZIFFERON_VGA=OFF)
if(NOT status EQUAL 0)
  list(APPEND failures "The terminal host alone does not configure:\n${output}")
elseif(NOT builds_program)
  list(APPEND failures "The terminal host alone builds no zifferon")
else()
  foreach(folder IN ITEMS tests/hosts/sound tests/hosts/sdl tests/hosts/vga tests/hosts/web tests/hosts/window
                          tests/xvfb)
    string(FIND "${output}" "Tests left out of this build: ${folder} " at)
    if(at EQUAL -1)
      list(APPEND failures "The configure output does not name ${folder} as left out:\n${output}")
    endif()
  endforeach()
endif()

# Without the window host, the rest as usual.
zifferon_configure(no_window -DZIFFERON_WINDOW=OFF)
if(NOT status EQUAL 0 OR NOT builds_program)
  list(APPEND failures "Without the window host no zifferon is built:\n${output}")
endif()

# Without the terminal host: a message, no silent build without a program.
zifferon_configure(no_terminal -DZIFFERON_TERMINAL=OFF)
if(status EQUAL 0)
  list(APPEND failures "ZIFFERON_TERMINAL=OFF configures (a build without a program)")
elseif(NOT output MATCHES "zifferon needs the terminal host")
  list(APPEND failures "ZIFFERON_TERMINAL=OFF stops without saying why:\n${output}")
endif()

if(failures)
  list(JOIN failures "\n" failure_list)
  message(FATAL_ERROR "${failure_list}")
endif()
