# The web build, configured by the "web" preset from scripts/build-web: Debian's emscripten, with
# the libraries that script built from Debian's sources in build/web-deps/prefix.

# wasm tail calls: the game's tasks resume one another directly (symmetric transfer). C++
# exceptions: the game reports bad data with them.
add_compile_options(-mtail-call -fexceptions)
add_link_options(-mtail-call -fexceptions -sALLOW_MEMORY_GROWTH=1)

# Static-only builds of the SDL libraries name their targets *-static.
foreach(lib SDL2::SDL2 SDL2_ttf::SDL2_ttf SDL2_image::SDL2_image)
  if(NOT TARGET ${lib} AND TARGET ${lib}-static)
    add_library(${lib} INTERFACE IMPORTED)
    set_target_properties(${lib} PROPERTIES INTERFACE_LINK_LIBRARIES ${lib}-static)
  endif()
endforeach()

set(FLIPLINE_WEB_DIR ${CMAKE_SOURCE_DIR}/build/web CACHE PATH "Where the web build puts the page")
set(FLIPLINE_WEB_FONTS
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)

# Two programs from the same game: the page (index.html, .js, .wasm, .data in build/web) and a
# headless one for node (build/web/node/flipline.js), which reads the real file system and which
# the end-to-end tests run like the desktop program.
function(flipline_web_programs sources)
  add_executable(flipline ${sources})
  target_link_libraries(flipline PRIVATE flipline_game CLI11::CLI11)
  set(page_files ${CMAKE_SOURCE_DIR}/web/shell.html ${CMAKE_SOURCE_DIR}/web/page.js
                 ${CMAKE_SOURCE_DIR}/web/library-funcs.json)
  # (Each "SHELL:" keeps an option with its value: CMake drops repeated options otherwise.)
  set(preload "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data"
              "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/data/promo")
  foreach(font ${FLIPLINE_WEB_FONTS})
    list(APPEND preload "SHELL:--preload-file ${font}@${font}")
  endforeach()
  set_target_properties(flipline PROPERTIES OUTPUT_NAME index SUFFIX .html
    RUNTIME_OUTPUT_DIRECTORY ${FLIPLINE_WEB_DIR} LINK_DEPENDS "${page_files}")
  target_link_options(flipline PRIVATE
    --shell-file ${CMAKE_SOURCE_DIR}/web/shell.html -sMINIFY_HTML=0
    # JavaScript helpers SDL's sound and callbacks use (in a file: their names start with "$").
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-funcs.json
    --pre-js ${CMAKE_SOURCE_DIR}/web/page.js -lidbfs.js
    ${preload})

  add_executable(flipline_node ${sources})
  target_link_libraries(flipline_node PRIVATE flipline_game CLI11::CLI11)
  set_target_properties(flipline_node PROPERTIES OUTPUT_NAME flipline SUFFIX .js
    RUNTIME_OUTPUT_DIRECTORY ${FLIPLINE_WEB_DIR}/node)
  target_link_options(flipline_node PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1)
  # build/web/node/flipline: starts it as a program of its own.
  file(MAKE_DIRECTORY ${FLIPLINE_WEB_DIR}/node)
  file(COPY_FILE ${CMAKE_SOURCE_DIR}/web/flipline-node.sh.in ${FLIPLINE_WEB_DIR}/node/flipline)
  file(CHMOD ${FLIPLINE_WEB_DIR}/node/flipline PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
       GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endfunction()
