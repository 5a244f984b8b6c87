# Configures and builds a release build of the game in a scratch folder,
# as `make build` does with only the packages `scripts/install-deps build`
# installs, and fails when it looked for a library only the tests or the
# benchmarks use, or used a file of a package that only another purpose
# (the tests, the benchmarks, the page, the Debian package) installs: a
# program or library the configuration found, a header the compiler read,
# a file a build command names.
# Run as: cmake -DSOURCE_DIR=<project> -DSCRATCH_DIR=<folder> -P release_needs.cmake
cmake_minimum_required(VERSION 3.25)

# The packages of each purpose, from the installer itself.
function(zifferon_packages_of purpose out)
  execute_process(COMMAND ${SOURCE_DIR}/scripts/install-deps --list ${purpose}
                  RESULT_VARIABLE status OUTPUT_VARIABLE packages ERROR_VARIABLE error)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "scripts/install-deps --list ${purpose} failed: ${error}")
  endif()
  string(REGEX REPLACE "\n$" "" packages "${packages}")
  string(REPLACE "\n" ";" packages "${packages}")
  set(${out} ${packages} PARENT_SCOPE)
endfunction()
zifferon_packages_of(build build_packages)
zifferon_packages_of(test all_packages)  # every purpose's
set(other_packages ${all_packages})
list(REMOVE_ITEM other_packages ${build_packages})

file(REMOVE_RECURSE ${SCRATCH_DIR})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${SCRATCH_DIR} -G Ninja -DCMAKE_BUILD_TYPE=Release
          -DZIFFERON_TESTS=OFF -DZIFFERON_BENCH=OFF -DZIFFERON_FUZZ=OFF
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "The release build does not configure:\n${output}")
endif()
file(STRINGS ${SCRATCH_DIR}/CMakeCache.txt looked_for REGEX "(VTERM|GTest|GTEST|gtest|vterm)")
if(looked_for)
  list(JOIN looked_for "\n  " found_list)
  message(FATAL_ERROR "The release build looks for test or benchmark libraries:\n  ${found_list}")
endif()

# Two compilers at a time: the other tests run meanwhile.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${SCRATCH_DIR} --parallel 2
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "The release build does not build:\n${output}")
endif()

# Every file of the system the build used.
file(STRINGS ${SCRATCH_DIR}/CMakeCache.txt cached_paths REGEX ":(FILEPATH|PATH|STRING)=/")
list(TRANSFORM cached_paths REPLACE "^[^=]*=" "")
execute_process(COMMAND ninja -C ${SCRATCH_DIR} -t deps OUTPUT_VARIABLE read_files)
file(READ ${SCRATCH_DIR}/build.ninja commands)
string(REGEX MATCHALL "/usr/[^ \t\n:;\"'$]+" named_files "${read_files}\n${commands}")
set(used_files "")
foreach(path IN LISTS cached_paths named_files)
  if(EXISTS ${path} AND NOT IS_DIRECTORY ${path})
    list(APPEND used_files ${path})
  endif()
endforeach()
list(REMOVE_DUPLICATES used_files)
file(REMOVE_RECURSE ${SCRATCH_DIR})

# Their packages: "package[:arch][, package...]: path", one a line.
find_program(DPKG_QUERY_PROGRAM dpkg-query)
if(NOT DPKG_QUERY_PROGRAM)
  message(STATUS "No dpkg-query: the packages the build used are not checked")
  return()
endif()
execute_process(COMMAND ${DPKG_QUERY_PROGRAM} -S ${used_files} OUTPUT_VARIABLE owners ERROR_QUIET)
string(REPLACE "\n" ";" owner_lines "${owners}")
set(outside "")
foreach(line IN LISTS owner_lines)
  if(NOT line MATCHES "^([^/]+): (/.*)$")
    continue()
  endif()
  set(path ${CMAKE_MATCH_2})
  string(REGEX REPLACE ":[a-z0-9]+" "" packages "${CMAKE_MATCH_1}")
  string(REPLACE ", " ";" packages "${packages}")
  set(in_build FALSE)
  set(other "")
  foreach(package IN LISTS packages)
    if(package IN_LIST build_packages)
      set(in_build TRUE)
    elseif(package IN_LIST other_packages)
      set(other ${package})
    endif()
  endforeach()
  if(other AND NOT in_build)
    list(APPEND outside "${path} (${other})")
  endif()
endforeach()
if(outside)
  list(JOIN outside "\n  " outside_list)
  message(FATAL_ERROR "The release build uses files of packages that `scripts/install-deps build` does not "
                      "install:\n  ${outside_list}")
endif()
list(LENGTH used_files used_count)
message(STATUS "The release build used ${used_count} files of the system, none outside the build list")
