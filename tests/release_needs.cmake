# Configures a release build of the game in a scratch folder, and fails
# when it looked for a library only the tests or the benchmarks use, or
# would use a file of the system that the packages of
# `scripts/install-deps build` do not bring (themselves or through their
# dependencies): a program or library the configuration found, a file a
# build command names, a header the compiler read. So `make build` builds
# on a machine with only those installed.
#
# The headers are those the compiler read for the same objects in the
# build this runs in (BUILD_DIR, built with the same sources and options
# and the tests on): the program's code is not compiled a second time.
# Run as: cmake -DSOURCE_DIR=<project> -DBUILD_DIR=<built tree> -DSCRATCH_DIR=<folder> -P release_needs.cmake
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

# The program's objects, as the release build would compile them.
file(READ ${SCRATCH_DIR}/build.ninja commands)
string(REGEX MATCHALL "\nbuild CMakeFiles/[^ :\n]+\\.o:" object_rules "${commands}")
set(objects "")
foreach(rule IN LISTS object_rules)
  string(REGEX REPLACE "^\nbuild (.*):$" "\\1" object "${rule}")
  list(APPEND objects ${object})
endforeach()
if(NOT objects)
  message(FATAL_ERROR "The release build names no object files in ${SCRATCH_DIR}/build.ninja")
endif()
execute_process(COMMAND ninja -C ${BUILD_DIR} -t deps ${objects}
                RESULT_VARIABLE status OUTPUT_VARIABLE read_files ERROR_VARIABLE error)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "The build in ${BUILD_DIR} does not have the release build's objects: ${error}")
endif()
string(REGEX MATCHALL "[^\n]+: #deps [0-9]+[^\n]*\\(VALID\\)" compiled "${read_files}")
list(LENGTH objects object_count)
list(LENGTH compiled compiled_count)
if(NOT compiled_count EQUAL object_count)
  message(FATAL_ERROR "${BUILD_DIR} has compiled ${compiled_count} of the release build's ${object_count} "
                      "objects: build it first")
endif()

# Every file of the system the build used.
file(STRINGS ${SCRATCH_DIR}/CMakeCache.txt cached_paths REGEX ":(FILEPATH|PATH|STRING)=/")
list(TRANSFORM cached_paths REPLACE "^[^=]*=" "")
string(REGEX MATCHALL "/usr/[^ \t\n:;\"'$]+" named_files "${read_files}\n${commands}")
set(used_files "")
foreach(path IN LISTS cached_paths named_files)
  if(EXISTS ${path} AND NOT IS_DIRECTORY ${path})
    list(APPEND used_files ${path})
  endif()
endforeach()
list(REMOVE_DUPLICATES used_files)
file(REMOVE_RECURSE ${SCRATCH_DIR})

find_program(DPKG_QUERY_PROGRAM dpkg-query)
if(NOT DPKG_QUERY_PROGRAM)
  message(STATUS "No dpkg-query: the packages the build used are not checked")
  return()
endif()

# What the build list installs: its packages and, through the installed
# packages' dependencies, everything they bring (any alternative that is
# installed, any installed package that provides a virtual one).
execute_process(COMMAND ${DPKG_QUERY_PROGRAM} -W [=[-f=${db:Status-Abbrev}|${Package}|${Provides}|${Depends},${Pre-Depends}\n]=]
                OUTPUT_VARIABLE installed_lines ERROR_QUIET)
string(REPLACE "\n" ";" installed_lines "${installed_lines}")
foreach(line IN LISTS installed_lines)
  if(NOT line MATCHES "^ii \\|([^|]+)\\|([^|]*)\\|(.*)$")
    continue()
  endif()
  set(package ${CMAKE_MATCH_1})
  set(provided "${CMAKE_MATCH_2}")
  set(depends "${CMAKE_MATCH_3}")
  string(REGEX REPLACE "\\([^)]*\\)|:[a-z0-9]+| " "" depends "${depends}")
  string(REGEX REPLACE "[,|]+" ";" depends "${depends}")
  set("depends_${package}" ${depends})
  set("installed_${package}" TRUE)
  string(REGEX REPLACE "\\([^)]*\\)|:[a-z0-9]+| " "" provided "${provided}")
  string(REPLACE "," ";" provided "${provided}")
  foreach(virtual IN LISTS provided)
    list(APPEND "providers_${virtual}" ${package})
  endforeach()
endforeach()
set(brought "")
set(to_visit ${build_packages})
while(to_visit)
  list(POP_FRONT to_visit package)
  if(package IN_LIST brought)
    continue()
  endif()
  if(installed_${package})
    list(APPEND brought ${package})
    list(APPEND to_visit ${depends_${package}})
  endif()
  list(APPEND to_visit ${providers_${package}})
endwhile()

# The packages of the files used: "package[:arch][, package...]: path",
# one a line. A file of none (made here, or not installed from a package)
# is left out.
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
  set(from_build FALSE)
  foreach(package IN LISTS packages)
    if(package IN_LIST brought)
      set(from_build TRUE)
    endif()
  endforeach()
  if(NOT from_build)
    set(listed_elsewhere "")
    foreach(package IN LISTS packages)
      if(package IN_LIST other_packages)
        set(listed_elsewhere ", which only another purpose installs")
      endif()
    endforeach()
    list(JOIN packages ", " package_list)
    list(APPEND outside "${path} (${package_list}${listed_elsewhere})")
  endif()
endforeach()
if(outside)
  list(JOIN outside "\n  " outside_list)
  message(FATAL_ERROR "The release build uses files that `scripts/install-deps build` does not install:\n  "
                      "${outside_list}")
endif()
list(LENGTH used_files used_count)
list(LENGTH brought brought_count)
message(STATUS "The release build used ${used_count} files of the system, all from the ${brought_count} "
               "packages the build list installs")
