# The page: shieldrush built as index.js + index.wasm + index.data (the packed resource folder,
# the generated sounds and the font), beside web/index.html. Included from app/CMakeLists.txt.
target_sources(shieldrush PRIVATE ${PROJECT_SOURCE_DIR}/app/page_hooks.cpp)
set_target_properties(shieldrush PROPERTIES OUTPUT_NAME index SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})

if(NOT SR_WEB_SOUNDS OR NOT EXISTS "${SR_WEB_SOUNDS}")
  message(FATAL_ERROR "SR_WEB_SOUNDS names no folder of generated sounds (scripts/web makes it)")
endif()
set(font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
target_link_options(shieldrush PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  "-sEXPORTED_FUNCTIONS=_main,_shieldrush_frames,_shieldrush_hero_position,_shieldrush_music_on,_shieldrush_set_music"
  "-sEXPORTED_RUNTIME_METHODS=ccall,FS,UTF8ToString"
  # SDL's audio resumes the browser's sound at the first touch with emscripten's helper.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/web/library_funcs.json"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${SR_WEB_SOUNDS}@/assets-generated/Sound"
  "SHELL:--preload-file ${font}@${font}")
set_property(TARGET shieldrush APPEND PROPERTY LINK_DEPENDS ${font})

configure_file(${PROJECT_SOURCE_DIR}/web/index.html ${PROJECT_BINARY_DIR}/index.html COPYONLY)
