# Sets <variable> to the soname of the shared library the linker finds for
# -l<name>, as its development package installs it: the file to dlopen at
# run time for a library the program does not link.
function(zifferon_soname variable name)
  find_library(${variable}_FILE NAMES ${name} HINTS ${ARGN} REQUIRED)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${${variable}_FILE}
                  OUTPUT_VARIABLE dump RESULT_VARIABLE failed ERROR_QUIET)
  if(failed OR NOT dump MATCHES "SONAME +([^ \n]+)")
    message(FATAL_ERROR "No soname found in ${${variable}_FILE}")
  endif()
  set(${variable} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()
