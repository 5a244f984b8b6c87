# The game on a web page: the game, the stand-in PC and the web host in
# WebAssembly, with the page's own files beside them in one folder.
set(ZIFFERON_PAGE_DIR "${CMAKE_BINARY_DIR}/page" CACHE PATH "The folder the page is built into")
# The page the tests play is the players' page with a hook that lets them
# read the screen and the tones: built beside it from the same libraries and
# icons, it costs one more link.
set(ZIFFERON_TEST_PAGE_DIR "" CACHE PATH "Also the page with the tests' hook, into this folder")

# The VGA text renderer without its font file reader, which needs zlib: the
# page hands the renderer the font's bytes itself.
file(GLOB vga_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/hosts/vga/*.cpp)
list(REMOVE_ITEM vga_sources ${CMAKE_SOURCE_DIR}/src/hosts/vga/font_file.cpp)
add_library(zifferon_vga STATIC ${vga_sources})
target_include_directories(zifferon_vga PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(zifferon_vga PUBLIC zifferon_pc)

# The icons of the installed page: the game's icon, drawn by the game in the
# page's font, by a tool built for node.
set(console_font /usr/share/consolefonts/default8x16.psf.gz)
set(page_font ${CMAKE_BINARY_DIR}/page-files/default8x16.psf)
add_custom_command(OUTPUT ${page_font}
  COMMAND gzip -dc ${console_font} > ${page_font}
  DEPENDS ${console_font})
zifferon_folder_library(zifferon_headless src/hosts/headless)
target_link_libraries(zifferon_headless PUBLIC zifferon_pc)
add_executable(zifferon_page_icons ${CMAKE_SOURCE_DIR}/tools/page_icons.cpp ${CMAKE_SOURCE_DIR}/tools/icon_picture.cpp)
target_include_directories(zifferon_page_icons PRIVATE ${CMAKE_SOURCE_DIR}/tools)
target_link_libraries(zifferon_page_icons PRIVATE zifferon_game zifferon_headless zifferon_vga)
set_target_properties(zifferon_page_icons PROPERTIES SUFFIX .js)
# The page's allocator too: one allocator fewer for emscripten to build.
target_link_options(zifferon_page_icons PRIVATE -sENVIRONMENT=node -sNODERAWFS -sALLOW_MEMORY_GROWTH -sMALLOC=emmalloc
  # Node's own fetch cannot read a file: the program is read and compiled at once.
  -sWASM_ASYNC_COMPILATION=0)
set(page_icons ${CMAKE_BINARY_DIR}/page-files/icon-192.png ${CMAKE_BINARY_DIR}/page-files/icon-512.png)
add_custom_command(OUTPUT ${page_icons}
  COMMAND zifferon_page_icons ${page_font} ${CMAKE_BINARY_DIR}/page-files
  DEPENDS zifferon_page_icons ${page_font} VERBATIM)

# One page into a folder: the program (named zifferon there), the page's
# own files beside it, and the service worker that keeps the page for use
# without the network, its version drawn from every other file of the page.
function(zifferon_page target folder test_hook)
  set(sources ${CMAKE_SOURCE_DIR}/src/hosts/web/browser/browser_page.cpp
    ${CMAKE_SOURCE_DIR}/src/hosts/web/browser/page_journal.cpp ${CMAKE_SOURCE_DIR}/src/web_main.cpp)
  # SHELL: keeps the second --pre-js, which CMake would fold into the first.
  set(scripts "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/page.js" "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/read_aloud.js"
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/journal.js")
  set(script_files ${CMAKE_SOURCE_DIR}/web/page.js ${CMAKE_SOURCE_DIR}/web/read_aloud.js
    ${CMAKE_SOURCE_DIR}/web/journal.js)
  if(test_hook)
    list(APPEND sources ${CMAKE_SOURCE_DIR}/src/hosts/web/browser/test_hook.cpp)
    list(APPEND scripts --post-js ${CMAKE_SOURCE_DIR}/web/test_hook.js)
    list(APPEND script_files ${CMAKE_SOURCE_DIR}/web/test_hook.js)
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE zifferon_game zifferon_web)
  target_compile_definitions(${target} PRIVATE ZIFFERON_VERSION="v${PROJECT_VERSION}")
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME zifferon
    SUFFIX .js
    RUNTIME_OUTPUT_DIRECTORY ${folder}
    LINK_DEPENDS "${script_files}")
  target_link_options(${target} PRIVATE
    # The game's waits block: Asyncify suspends the program there and lets
    # the browser run.
    -sASYNCIFY
    -sASYNCIFY_STACK_SIZE=16384
    -sENVIRONMENT=web
    -sFILESYSTEM=0
    -sMALLOC=emmalloc
    ${scripts})

  set(copied "")
  foreach(file IN ITEMS ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest ${page_font}
                        ${page_icons})
    get_filename_component(name ${file} NAME)
    add_custom_command(OUTPUT ${folder}/${name}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${file} ${folder}/${name}
      DEPENDS ${file})
    list(APPEND copied ${folder}/${name})
  endforeach()

  set(page_files index.html zifferon.js zifferon.wasm default8x16.psf manifest.webmanifest icon-192.png icon-512.png)
  string(REPLACE ";" "," page_file_list "${page_files}")
  add_custom_command(OUTPUT ${folder}/service_worker.js
    COMMAND ${CMAKE_COMMAND} -DFILES=${page_file_list} -DFOLDER=${folder}
            -DTEMPLATE=${CMAKE_SOURCE_DIR}/web/service_worker.js -DOUTPUT=${folder}/service_worker.js
            -P ${CMAKE_SOURCE_DIR}/cmake/PageVersion.cmake
    DEPENDS ${copied} ${target} ${CMAKE_SOURCE_DIR}/web/service_worker.js
            ${CMAKE_SOURCE_DIR}/cmake/PageVersion.cmake
    VERBATIM)
  add_custom_target(${target}_files ALL DEPENDS ${copied} ${folder}/service_worker.js)
endfunction()

zifferon_page(zifferon_page ${ZIFFERON_PAGE_DIR} OFF)
if(ZIFFERON_TEST_PAGE_DIR)
  zifferon_page(zifferon_test_page ${ZIFFERON_TEST_PAGE_DIR} ON)
endif()
