# The WebAssembly build (emcmake cmake ... from scripts/web): the libraries come from the folders
# that scripts/setup-web built them into, under the same target names as the desktop's packages,
# so the modules' own CMakeLists stay as they are. SQLite is not needed: saves go to the
# browser's storage. Tests run under Node, one program per module.
include_guard(GLOBAL)

foreach(dep SDL2 SDL2_MIXER BULLET GTEST HEADERS)
  if(NOT SR_WEB_${dep} OR NOT EXISTS "${SR_WEB_${dep}}")
    message(FATAL_ERROR "SR_WEB_${dep} names no folder: run scripts/setup-web (scripts/web does)")
  endif()
endforeach()

# The page is compiled for size (the download is what a phone waits for); the simulation's
# modules are compiled for speed (web/web.cmake).
add_compile_options($<$<CONFIG:Release>:-Os>)
# Exceptions carry errors from the parsers and the loaders as on the desktop.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The C++ library keeps the coroutine types in <experimental/coroutine> and parses no floats
# with from_chars: two small headers in web_compat/ fill that in.
include_directories(SYSTEM ${PROJECT_SOURCE_DIR}/engine/platform/web_compat)
add_compile_options(-Wno-deprecated-experimental-coroutine)
# Clang alone warns of typeid on an expression that calls (the same code builds clean with g++).
add_compile_options(-Wno-potentially-evaluated-expression)
# The game reaches the browser's storage through emscripten's JS helpers in engine/platform.
add_compile_definitions(SR_WEB=1)
# fmt has no library built for the web: every file that includes it gets it whole.
add_compile_definitions(FMT_HEADER_ONLY)

function(sr_web_library name)
  cmake_parse_arguments(L "" "" "INCLUDES;LIBS;DEFINES;LINK;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(L_INCLUDES)
    set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${L_INCLUDES}")
  endif()
  if(L_LIBS OR L_LINK)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${L_LIBS};${L_LINK}")
  endif()
  if(L_OPTIONS)
    set_target_properties(${name} PROPERTIES INTERFACE_COMPILE_OPTIONS "${L_OPTIONS}")
  endif()
  if(L_DEFINES)
    set_target_properties(${name} PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${L_DEFINES}")
  endif()
endfunction()

set(headers ${SR_WEB_HEADERS}/include)
sr_web_library(spdlog::spdlog INCLUDES ${headers} DEFINES SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)
sr_web_library(fmt::fmt INCLUDES ${headers} DEFINES FMT_HEADER_ONLY)
sr_web_library(nlohmann_json::nlohmann_json INCLUDES ${headers})
sr_web_library(glm::glm INCLUDES ${headers})
sr_web_library(tsl::ordered_map INCLUDES ${headers})
# stb's functions, which the desktop takes from the package's library.
add_library(sr_web_stb STATIC ${PROJECT_SOURCE_DIR}/engine/platform/web_compat/stb_impl.c)
target_include_directories(sr_web_stb SYSTEM PRIVATE ${headers})
target_compile_options(sr_web_stb PRIVATE -w)
sr_web_library(PkgConfig::STB INCLUDES ${headers} LIBS sr_web_stb)
sr_web_library(PkgConfig::RENDER_STB INCLUDES ${headers} LIBS sr_web_stb)
sr_web_library(PkgConfig::GLES LINK "-sMIN_WEBGL_VERSION=2;-sMAX_WEBGL_VERSION=2")
# Plain -I, ahead of the SDL 1 headers that emscripten puts on the system include path.
sr_web_library(PkgConfig::SDL2
  OPTIONS -I${SR_WEB_SDL2}/include -I${SR_WEB_SDL2}/include/SDL2
  LIBS ${SR_WEB_SDL2}/lib/libSDL2.a)
sr_web_library(PkgConfig::SDL2_MIXER
  OPTIONS -I${SR_WEB_SDL2_MIXER}/include/SDL2
  LIBS ${SR_WEB_SDL2_MIXER}/lib/libSDL2_mixer.a PkgConfig::SDL2)
sr_web_library(PkgConfig::BULLET
  INCLUDES ${SR_WEB_BULLET}/include/bullet
  LIBS ${SR_WEB_BULLET}/lib/libBulletDynamics.a ${SR_WEB_BULLET}/lib/libBulletCollision.a
       ${SR_WEB_BULLET}/lib/libLinearMath.a)
sr_web_library(GTest::gtest INCLUDES ${SR_WEB_GTEST}/include LIBS ${SR_WEB_GTEST}/lib/libgtest.a)
sr_web_library(GTest::gmock INCLUDES ${SR_WEB_GTEST}/include
  LIBS ${SR_WEB_GTEST}/lib/libgmock.a GTest::gtest)
sr_web_library(GTest::gtest_main INCLUDES ${SR_WEB_GTEST}/include
  LIBS ${SR_WEB_GTEST}/lib/libgtest_main.a GTest::gtest)

# The modules look their libraries up by these names; here they are the targets above.
function(pkg_check_modules prefix)
  if(NOT TARGET PkgConfig::${prefix})
    message(FATAL_ERROR "the web build has no library for ${prefix}")
  endif()
endfunction()

# Each test runs in its own Node process, as each runs in its own process on the desktop; the
# programs read the source tree's files directly and bring a small localStorage (Node has none).
if(SR_BUILD_TESTS)
  enable_testing()
  set(CMAKE_CROSSCOMPILING_EMULATOR node --no-experimental-fetch)
  include(GoogleTest)
  # Left out in the browser build, by program: tests that start child processes (fork has no
  # counterpart in a page), and the data folder's lock, which guards files the page does not
  # have (its folder is in the page's memory; file locks are no-ops there).
  set(SR_WEB_LEFT_OUT_game_logic_tests "BootTwice.*:BootUnwritable.*")
  set(SR_WEB_LEFT_OUT_engine_platform_tests "DataFolderLock.*")
  function(gtest_discover_tests target)
    # Compiled with the build's optimisation; linked without the slow whole-program passes.
    target_link_options(${target} PRIVATE -O1 -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
      "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/engine/platform/web_test_storage.js")
    set(filter)
    if(SR_WEB_LEFT_OUT_${target})
      set(filter TEST_FILTER "-${SR_WEB_LEFT_OUT_${target}}")
    endif()
    _gtest_discover_tests(${target} ${ARGN} ${filter})
  endfunction()
endif()
