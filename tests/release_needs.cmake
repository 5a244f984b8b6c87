# Configures a release build of the game in a scratch folder and fails when
# it looked for something only the tests or the benchmarks use.
# Run as: cmake -DSOURCE_DIR=<project> -DSCRATCH_DIR=<folder> -P release_needs.cmake
file(REMOVE_RECURSE ${SCRATCH_DIR})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${SCRATCH_DIR} -G Ninja -DCMAKE_BUILD_TYPE=Release
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "The release build does not configure:\n${output}")
endif()
file(STRINGS ${SCRATCH_DIR}/CMakeCache.txt looked_for REGEX "(VTERM|GTest|GTEST|gtest|vterm)")
file(REMOVE_RECURSE ${SCRATCH_DIR})
if(looked_for)
  list(JOIN looked_for "\n  " found_list)
  message(FATAL_ERROR "The release build looks for test or benchmark libraries:\n  ${found_list}")
endif()
