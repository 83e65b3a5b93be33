# shieldrush-node.js: the game's program for Node, reading the real file system, for headless runs
# with the desktop's flags (give it --assets DIR: the resource folder is not packed in):
#   node --no-experimental-fetch build-web/shieldrush-node.js --headless --assets assets ...
# scripts/test-web replays the input files of app/plays/ with it and compares each run's state
# hash with the desktop's. The same libraries as the page's; only the JS around them differs.
# Included from app/CMakeLists.txt in the web build.
add_executable(shieldrush_node main.cpp)
target_link_libraries(shieldrush_node PRIVATE app_lib engine_counting_allocator)
set_target_properties(shieldrush_node PROPERTIES OUTPUT_NAME shieldrush-node SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
target_link_options(shieldrush_node PRIVATE
  -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/node_frames.js"
  # The saves go through the page's storage code, to a localStorage in the process's memory.
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/engine/platform/web_test_storage.js")
set_property(TARGET shieldrush_node APPEND PROPERTY LINK_DEPENDS
  ${PROJECT_SOURCE_DIR}/web/node_frames.js ${PROJECT_SOURCE_DIR}/engine/platform/web_test_storage.js)
