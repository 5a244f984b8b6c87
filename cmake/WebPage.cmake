# The game on a web page: the game, the stand-in PC and the web host in
# WebAssembly, with the page's own files beside them in one folder.
set(ZIFFERON_PAGE_DIR "${CMAKE_BINARY_DIR}/page" CACHE PATH "The folder the page is built into")
option(ZIFFERON_PAGE_TEST_HOOK "Let the page's tests read the screen and the tones" OFF)

# The VGA text renderer without its font file reader, which needs zlib: the
# page hands the renderer the font's bytes itself.
file(GLOB vga_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/hosts/vga/*.cpp)
list(REMOVE_ITEM vga_sources ${CMAKE_SOURCE_DIR}/src/hosts/vga/font_file.cpp)
add_library(zifferon_vga STATIC ${vga_sources})
target_include_directories(zifferon_vga PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(zifferon_vga PUBLIC zifferon_pc)

set(page_sources
  ${CMAKE_SOURCE_DIR}/src/hosts/web/browser/browser_page.cpp
  ${CMAKE_SOURCE_DIR}/src/hosts/web/browser/page_journal.cpp
  ${CMAKE_SOURCE_DIR}/src/web_main.cpp)
# SHELL: keeps the second --pre-js, which CMake would fold into the first.
set(page_scripts "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/page.js" "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/read_aloud.js"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/journal.js")
set(page_script_files ${CMAKE_SOURCE_DIR}/web/page.js ${CMAKE_SOURCE_DIR}/web/read_aloud.js
  ${CMAKE_SOURCE_DIR}/web/journal.js)
if(ZIFFERON_PAGE_TEST_HOOK)
  list(APPEND page_sources ${CMAKE_SOURCE_DIR}/src/hosts/web/browser/test_hook.cpp)
  list(APPEND page_scripts --post-js ${CMAKE_SOURCE_DIR}/web/test_hook.js)
  list(APPEND page_script_files ${CMAKE_SOURCE_DIR}/web/test_hook.js)
endif()

add_executable(zifferon_page ${page_sources})
target_link_libraries(zifferon_page PRIVATE zifferon_game zifferon_web)
target_compile_definitions(zifferon_page PRIVATE ZIFFERON_VERSION="v${PROJECT_VERSION}")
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
# The window host's console font, unpacked: the page fetches it beside the
# program.
set(console_font /usr/share/consolefonts/default8x16.psf.gz)
add_custom_command(OUTPUT ${ZIFFERON_PAGE_DIR}/default8x16.psf
  COMMAND gzip -dc ${console_font} > ${ZIFFERON_PAGE_DIR}/default8x16.psf
  DEPENDS ${console_font})
add_custom_command(OUTPUT ${ZIFFERON_PAGE_DIR}/manifest.webmanifest
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest
          ${ZIFFERON_PAGE_DIR}/manifest.webmanifest
  DEPENDS ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest)

# The icons of the installed page: the game's icon, drawn by the game in the
# page's font, by a tool built for node.
zifferon_folder_library(zifferon_headless src/hosts/headless)
target_link_libraries(zifferon_headless PUBLIC zifferon_pc)
add_executable(zifferon_page_icons ${CMAKE_SOURCE_DIR}/tools/page_icons.cpp ${CMAKE_SOURCE_DIR}/tools/icon_picture.cpp)
target_include_directories(zifferon_page_icons PRIVATE ${CMAKE_SOURCE_DIR}/tools)
target_link_libraries(zifferon_page_icons PRIVATE zifferon_game zifferon_headless zifferon_vga)
set_target_properties(zifferon_page_icons PROPERTIES SUFFIX .js)
target_link_options(zifferon_page_icons PRIVATE -sENVIRONMENT=node -sNODERAWFS -sALLOW_MEMORY_GROWTH
  # Node's own fetch cannot read a file: the program is read and compiled at once.
  -sWASM_ASYNC_COMPILATION=0)
set(page_icons ${ZIFFERON_PAGE_DIR}/icon-192.png ${ZIFFERON_PAGE_DIR}/icon-512.png)
add_custom_command(OUTPUT ${page_icons}
  COMMAND zifferon_page_icons ${ZIFFERON_PAGE_DIR}/default8x16.psf ${ZIFFERON_PAGE_DIR}
  DEPENDS zifferon_page_icons ${ZIFFERON_PAGE_DIR}/default8x16.psf VERBATIM)

# The service worker that keeps the page for use without the network, its
# version drawn from every other file of the page.
set(page_files index.html zifferon.js zifferon.wasm default8x16.psf manifest.webmanifest icon-192.png icon-512.png)
set(page_file_paths ${page_files})
list(REMOVE_ITEM page_file_paths zifferon.js zifferon.wasm)  # zifferon_page's
list(TRANSFORM page_file_paths PREPEND ${ZIFFERON_PAGE_DIR}/)
string(REPLACE ";" "," page_file_list "${page_files}")
add_custom_command(OUTPUT ${ZIFFERON_PAGE_DIR}/service_worker.js
  COMMAND ${CMAKE_COMMAND} -DFILES=${page_file_list} -DFOLDER=${ZIFFERON_PAGE_DIR}
          -DTEMPLATE=${CMAKE_SOURCE_DIR}/web/service_worker.js -DOUTPUT=${ZIFFERON_PAGE_DIR}/service_worker.js
          -P ${CMAKE_SOURCE_DIR}/cmake/PageVersion.cmake
  DEPENDS ${page_file_paths} zifferon_page ${CMAKE_SOURCE_DIR}/web/service_worker.js
          ${CMAKE_SOURCE_DIR}/cmake/PageVersion.cmake
  VERBATIM)
add_custom_target(zifferon_page_files ALL DEPENDS ${ZIFFERON_PAGE_DIR}/index.html ${ZIFFERON_PAGE_DIR}/default8x16.psf
  ${ZIFFERON_PAGE_DIR}/manifest.webmanifest ${page_icons} ${ZIFFERON_PAGE_DIR}/service_worker.js)
