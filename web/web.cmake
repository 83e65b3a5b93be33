# The page: shieldrush built as index.js + index.wasm + index.data (the packed resource folder
# and the font), beside web/index.html; the sounds are made in the page as it starts, by the
# desktop's synthesiser (app/page_sounds.cpp). Included from app/CMakeLists.txt.
target_sources(shieldrush PRIVATE ${PROJECT_SOURCE_DIR}/app/page_hooks.cpp
  ${PROJECT_SOURCE_DIR}/app/page_sounds.cpp)
target_link_libraries(shieldrush PRIVATE soundgen_lib)
set_target_properties(shieldrush PROPERTIES OUTPUT_NAME index SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})

# The font, cut down to the Latin letters and the punctuation the game's texts are written in
# (all its shipped texts are), at the path the desktop reads it from: a tenth of the download.
set(font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
set(web_font ${PROJECT_BINARY_DIR}/font/DejaVuSans.ttf)
find_program(SR_PYFTSUBSET pyftsubset REQUIRED)
add_custom_command(OUTPUT ${web_font}
  COMMAND ${SR_PYFTSUBSET} ${font} --output-file=${web_font} --no-hinting
          --unicodes=U+0020-007E,U+00A0-017F,U+2010-2044,U+20AC,U+2122,U+FFFD
  DEPENDS ${font}
  COMMENT "Cutting the font down to the game's letters")
add_custom_target(web_font DEPENDS ${web_font})
add_dependencies(shieldrush web_font)
target_link_options(shieldrush PRIVATE
  # The code is compiled for speed; the link's last pass (wasm-opt) shapes the module for size,
  # which costs the frame nothing measurable and the download a fifth of the module.
  $<$<CONFIG:Release>:-Oz>
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  "-sEXPORTED_FUNCTIONS=_main,_shieldrush_frames,_shieldrush_hero_position,_shieldrush_music_on,_shieldrush_set_music,_shieldrush_release_save,_shieldrush_hero_state,_shieldrush_restart,_shieldrush_hold_frames,_shieldrush_step_frame"
  "-sEXPORTED_RUNTIME_METHODS=ccall,FS,UTF8ToString"
  # SDL's audio resumes the browser's sound at the first touch with emscripten's helper.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/web/library_funcs.json"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${web_font}@${font}")
set_property(TARGET shieldrush APPEND PROPERTY LINK_DEPENDS ${web_font})
# The simulation's modules, which run in every frame, are compiled for speed; everything else
# for size (cmake/web.cmake).
foreach(lib engine_core engine_physics engine_anim engine_render engine_ui game_battle)
  target_compile_options(${lib} PRIVATE $<$<CONFIG:Release>:-O2>)
endforeach()

# The page, its script and manifest beside the build, the icons drawn for it, and the build's
# list with its offline copy (web/site.py, after every build, so that the folder served as it is
# is a whole site). scripts/web adds the compressed copies when it makes a site to serve.
foreach(page index.html shell.js manifest.webmanifest)
  configure_file(${PROJECT_SOURCE_DIR}/web/${page} ${PROJECT_BINARY_DIR}/${page} COPYONLY)
endforeach()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(web_icons ${PROJECT_BINARY_DIR}/icons/icon-192.png ${PROJECT_BINARY_DIR}/icons/icon-512.png)
add_custom_command(OUTPUT ${web_icons}
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/web_icons.py ${PROJECT_BINARY_DIR}/icons 192 512
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/web_icons.py
  COMMENT "Drawing the web app's icons")
add_custom_target(web_site ALL
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/web/site.py ${PROJECT_BINARY_DIR}
  DEPENDS shieldrush ${web_icons} ${PROJECT_SOURCE_DIR}/web/sw.js ${PROJECT_SOURCE_DIR}/web/site.py
  BYPRODUCTS ${PROJECT_BINARY_DIR}/build.json ${PROJECT_BINARY_DIR}/sw.js
  COMMENT "Listing the web build for its offline copy")
