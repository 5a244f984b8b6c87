# The game on a web page: the game, the stand-in PC and the web host in
# WebAssembly, with the page's own files beside them in one folder.
set(ZIFFERON_PAGE_DIR "${CMAKE_BINARY_DIR}/page" CACHE PATH "The folder the page is built into")
option(ZIFFERON_PAGE_TEST_HOOK "Let the page's tests read the screen and the tones" OFF)

set(page_sources
  ${CMAKE_SOURCE_DIR}/src/hosts/web/browser/browser_page.cpp
  ${CMAKE_SOURCE_DIR}/src/hosts/web/browser/web_main.cpp)
set(page_scripts --pre-js ${CMAKE_SOURCE_DIR}/web/page.js)
set(page_script_files ${CMAKE_SOURCE_DIR}/web/page.js)
if(ZIFFERON_PAGE_TEST_HOOK)
  list(APPEND page_sources ${CMAKE_SOURCE_DIR}/src/hosts/web/browser/test_hook.cpp)
  list(APPEND page_scripts --post-js ${CMAKE_SOURCE_DIR}/web/test_hook.js)
  list(APPEND page_script_files ${CMAKE_SOURCE_DIR}/web/test_hook.js)
endif()

add_executable(zifferon_page ${page_sources})
target_link_libraries(zifferon_page PRIVATE zifferon_game zifferon_web)
set_target_properties(zifferon_page PROPERTIES
  OUTPUT_NAME zifferon
  SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${ZIFFERON_PAGE_DIR}
  LINK_DEPENDS "${page_script_files}")
target_link_options(zifferon_page PRIVATE
  # The game's waits block: Asyncify suspends the program there and lets
  # the browser run.
  -sASYNCIFY
  -sASYNCIFY_STACK_SIZE=16384
  -sENVIRONMENT=web
  -sFILESYSTEM=0
  -sMALLOC=emmalloc
  ${page_scripts})

add_custom_command(OUTPUT ${ZIFFERON_PAGE_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/web/index.html ${ZIFFERON_PAGE_DIR}/index.html
  DEPENDS ${CMAKE_SOURCE_DIR}/web/index.html)
add_custom_target(zifferon_page_files ALL DEPENDS ${ZIFFERON_PAGE_DIR}/index.html)
