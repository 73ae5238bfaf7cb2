# The WebAssembly page: build-web/index.html, index.js, index.wasm and index.data (the
# packed assets). Configured by scripts/web/build.sh, which points pkg-config and CMake at
# the libraries built from Debian's sources.

# No test or benchmark runs in a browser.
set(JK_BUILD_TESTS OFF)
set(JK_BUILD_BENCH OFF)
set_target_properties(junction-keeper PROPERTIES EXCLUDE_FROM_ALL TRUE)
# clang warns where GCC does not; the desktop build keeps the code warning-free, and a
# clang-only warning must not stop the page from building.
foreach(t jk_platform jk_game)
  target_compile_options(${t} PRIVATE -Wno-error -Wno-unknown-warning-option)
endforeach()

# Our own SHA-256 in place of the one through OpenSSL (web/cmake/FindOpenSSL.cmake).
get_target_property(JK_PLATFORM_WEB_SOURCES jk_platform SOURCES)
# Base64 likewise; an HTTP client on the browser's fetch (no libcurl) and a banner page that
# never paints (no litehtml: the web view is an HTML element over the canvas instead).
list(FILTER JK_PLATFORM_WEB_SOURCES EXCLUDE REGEX
     "/platform/(crypto/Sha256|crypto/Base64|net/HttpClient|services/HtmlPage)\\.cpp$")
list(APPEND JK_PLATFORM_WEB_SOURCES "${CMAKE_SOURCE_DIR}/web/Sha256.cpp" "${CMAKE_SOURCE_DIR}/web/Base64.cpp"
     "${CMAKE_SOURCE_DIR}/web/HttpClient.cpp" "${CMAKE_SOURCE_DIR}/web/HtmlPage.cpp")
set_property(TARGET jk_platform PROPERTY SOURCES ${JK_PLATFORM_WEB_SOURCES})

# A few large translation units instead of 130 small ones: emcc starts Python for every
# file, which costs more than compiling most of them.
set_target_properties(jk_platform jk_game PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
# These keep file-local names that another file of their batch also uses.
set_source_files_properties(src/platform/core/Settings.cpp src/platform/ui/RichText.cpp src/app/Gallery.cpp
                            src/ui/UIConfirm.cpp src/ui/UIController.cpp src/ui/UIInfo.cpp src/ui/UIViewScore.cpp
                            src/ui/UIOptions.cpp src/ads/CustomBannerFeed.cpp src/platform/services/AdNetworkView.cpp
                            src/progress/ShopItemAsset.cpp
                            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)

include(CheckIncludeFileCXX)
set(CMAKE_REQUIRED_FLAGS -std=c++20)
check_include_file_cxx(coroutine JK_HAVE_STD_COROUTINE)
unset(CMAKE_REQUIRED_FLAGS)
if(NOT JK_HAVE_STD_COROUTINE)
  target_include_directories(jk_platform SYSTEM BEFORE PUBLIC "${CMAKE_SOURCE_DIR}/web/compat")
  target_compile_options(jk_platform PUBLIC -Wno-deprecated-experimental-coroutine)
endif()

enable_language(C)
add_executable(junction-keeper-web web/WebMain.cpp web/StbVorbis.c)
set_source_files_properties(web/StbVorbis.c PROPERTIES COMPILE_OPTIONS "-w")
target_link_libraries(junction-keeper-web PRIVATE PkgConfig::STB)
target_compile_options(junction-keeper-web PRIVATE ${JK_WARNINGS} -Wno-error -Wno-unknown-warning-option)
target_link_libraries(junction-keeper-web PRIVATE jk_game)
set_target_properties(junction-keeper-web PROPERTIES OUTPUT_NAME index SUFFIX ".html"
                      RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")

# What the game reads at run time, and nothing else: the medium font face, the desktop
# icons and the notes for people stay out of the download, and the music comes in the
# page's own smaller encoding (scripts/web/encode-music.sh) under the same names.
file(GLOB JK_WEB_ICONS RELATIVE "${CMAKE_SOURCE_DIR}/assets" CONFIGURE_DEPENDS
     "${CMAKE_SOURCE_DIR}/assets/brand/game_icon_*.png")
set(JK_WEB_EXCLUDE fonts/Roboto-Medium.ttf brand/game_icon.ico ${JK_WEB_ICONS}
    brand/junction-keeper.desktop README.md)
file(GLOB JK_WEB_SOUNDS CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/web/sounds/*.ogg")
foreach(f IN LISTS JK_WEB_SOUNDS)
  get_filename_component(n "${f}" NAME)
  list(APPEND JK_WEB_EXCLUDE "sounds/${n}")
endforeach()
# SHELL: keeps each flag with its value; CMake would merge the repeated flags otherwise.
set(JK_WEB_PACK "SHELL:--preload-file '${CMAKE_SOURCE_DIR}/assets@/assets'")
foreach(f IN LISTS JK_WEB_EXCLUDE)
  list(APPEND JK_WEB_PACK "SHELL:--exclude-file '${CMAKE_SOURCE_DIR}/assets/${f}'")
endforeach()
foreach(f IN LISTS JK_WEB_SOUNDS)
  get_filename_component(n "${f}" NAME)
  list(APPEND JK_WEB_PACK "SHELL:--preload-file '${f}@/assets/sounds/${n}'")
endforeach()

set(JK_WEB_DIR "${CMAKE_SOURCE_DIR}/web")
target_link_options(junction-keeper-web PRIVATE
  # The browser calls Engine::Tick from requestAnimationFrame: no threads, no ASYNCIFY.
  -sALLOW_MEMORY_GROWTH=1
  -sFETCH=1
  -sINITIAL_MEMORY=67108864
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
  -sENVIRONMENT=web
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_jk_dump_json,_jk_back,_jk_page_hidden,_jk_page_point_of_widget,_jk_page_point_of_world,_jk_page_rect_of_object
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString
  # SDL's audio and main-loop JavaScript call these; Emscripten's own SDL port asks for them
  # too. A file, since their names start with $ and no shell or make would leave that alone.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${JK_WEB_DIR}/library-funcs.json"
  -sMINIFY_HTML=0
  -lidbfs.js
  "SHELL:--shell-file '${JK_WEB_DIR}/shell.html'"
  "SHELL:--pre-js '${JK_WEB_DIR}/pre.js'"
  "SHELL:--post-js '${JK_WEB_DIR}/post.js'"
  ${JK_WEB_PACK})
file(GLOB_RECURSE JK_WEB_ASSETS CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
set_property(TARGET junction-keeper-web APPEND PROPERTY LINK_DEPENDS
             "${JK_WEB_DIR}/shell.html" "${JK_WEB_DIR}/pre.js" "${JK_WEB_DIR}/post.js" ${JK_WEB_ASSETS}
             ${JK_WEB_SOUNDS})

# The home-screen icon beside the page.
add_custom_command(TARGET junction-keeper-web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_SOURCE_DIR}/assets/brand/game_icon_256.png"
          "${CMAKE_BINARY_DIR}/icon.png")
