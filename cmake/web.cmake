# The browser build (emscripten): imported targets with the desktop build's names, made from
# the libraries that web/build_deps.sh built into WS_WEB_PREFIX, and the page itself.
set(WS_WEB_PREFIX "$ENV{HOME}/.cache/wildscope-web/prefix" CACHE PATH "Where web/build_deps.sh put the libraries")
if(NOT EXISTS "${WS_WEB_PREFIX}/lib/libBulletDynamics.a")
  message(FATAL_ERROR "No browser libraries in ${WS_WEB_PREFIX}: run web/build_deps.sh first")
endif()

# ws_web_lib(TARGET "INCLUDE_DIRS" LIB...): LIB names lib<LIB>.a in the prefix.
function(ws_web_lib name includes)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib IN LISTS ARGN)
    list(APPEND libs "${WS_WEB_PREFIX}/lib/lib${lib}.a")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${includes}"
                        INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

set(inc "${WS_WEB_PREFIX}/include")
ws_web_lib(SQLite::SQLite3 "${inc}" sqlite3)
ws_web_lib(nlohmann_json::nlohmann_json "${inc}")
ws_web_lib(PkgConfig::BULLET "${inc}/bullet" BulletDynamics BulletCollision LinearMath)
ws_web_lib(PkgConfig::SODIUM "${inc}" sodium)
ws_web_lib(PkgConfig::SDL2 "${inc};${inc}/SDL2" SDL2)
# WebGL 2 needs no loader: the stand-in header maps it to emscripten's GLES 3 headers.
ws_web_lib(PkgConfig::EPOXY "${CMAKE_SOURCE_DIR}/src/platform/web/include")
# CLI11 is header-only: Debian's headers serve (the page has no command line, but the app
# library's option checks include them), seen through a folder of their own so that nothing
# else of /usr/include is.
set(ws_cli_dir "${CMAKE_BINARY_DIR}/cli11-include")
file(MAKE_DIRECTORY "${ws_cli_dir}")
file(CREATE_LINK /usr/include/CLI "${ws_cli_dir}/CLI" SYMBOLIC)
add_library(CLI11::CLI11 INTERFACE IMPORTED GLOBAL)
set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ws_cli_dir}")

# clang 14's libc++: coroutines under std::experimental, no floating-point charconv.
target_include_directories(ws_options SYSTEM INTERFACE "${CMAKE_SOURCE_DIR}/src/platform/web/include" "${inc}")
target_compile_options(ws_options INTERFACE
  "SHELL:-include ${CMAKE_SOURCE_DIR}/src/platform/web/charconv_float.h"
  -Wno-deprecated-experimental-coroutine -Wno-gnu-zero-variadic-macro-arguments -Wno-overloaded-virtual
  # The loop catches a failed reference around each callback: C++ exceptions must work.
  -fexceptions)
target_link_options(ws_options INTERFACE -fexceptions)

set(WS_WEB_FONTS /usr/share/fonts/truetype/dejavu CACHE PATH "Folder of DejaVuSans.ttf and DejaVuSans-Bold.ttf")

set(WS_WEB_OUT "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Folder of the finished page")

# The page: index.html with its .js, .wasm and .data (the game's data) in WS_WEB_OUT.
function(ws_add_web_page)
  add_executable(wildscope_web ${CMAKE_SOURCE_DIR}/src/app/web_main.cpp)
  target_link_libraries(wildscope_web PRIVATE ws_app)
  set(web ${CMAKE_SOURCE_DIR}/web)
  set_target_properties(wildscope_web PROPERTIES OUTPUT_NAME index SUFFIX ".html"
    RUNTIME_OUTPUT_DIRECTORY ${WS_WEB_OUT}
    LINK_DEPENDS "${web}/shell.html;${web}/pre.js;${web}/library.js")
  # WebGL 2's own subset (no FULL_ES3): every vertex and index comes from a buffer, so the
  # client-side array emulation, which asked WebGL for the bound element buffer at every
  # vertex-array bind and walked the attributes at every draw, is left out.
  target_link_options(wildscope_web PRIVATE
    -sUSE_SDL=0 -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
    -sMINIFY_HTML=0 -sENVIRONMENT=web -sEXIT_RUNTIME=0
    -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,FS -sEXPORTED_FUNCTIONS=_main,_ws_web_console,_ws_web_rect,_ws_web_screen_of_tag,_ws_web_sync_now,_ws_web_renderer
    -lidbfs.js "SHELL:--js-library ${web}/library.js"
    "SHELL:--shell-file ${web}/shell.html" "SHELL:--pre-js ${web}/pre.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${WS_WEB_FONTS}/DejaVuSans.ttf@/assets/fonts/DejaVuSans.ttf"
    "SHELL:--preload-file ${WS_WEB_FONTS}/DejaVuSans-Bold.ttf@/assets/fonts/DejaVuSans-Bold.ttf")
endfunction()

# The tools for node (WS_WEB_NODE): the game binary (its `script`, `bench` and other commands)
# and the unit tests, built with emscripten to run under node with the host's files
# (NODERAWFS), so the browser build's code is tested where no browser is needed.
option(WS_WEB_NODE "Build the game binary and the unit tests for node instead of the page" OFF)
if(WS_WEB_NODE)
  # Plain node: the emulator emcmake names asks for a flag today's node refuses.
  find_program(WS_NODE_JS NAMES node nodejs REQUIRED)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${WS_NODE_JS}" CACHE FILEPATH "Runs the node programs" FORCE)
  # GoogleTest from Debian's sources.
  # No threads in this build; the tests that start processes or threads are left out.
  add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
  if(WS_BUILD_TESTS)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
  endif()
endif()

# ws_node_tool(TARGET): links TARGET as a node program: the host's files, an exit status,
# a heap that grows. The code is compiled optimised as the page's is; the link skips the
# whole-binary -O3 pass, which takes a quarter of an hour on the unit tests' binary.
function(ws_node_tool target)
  # Compiled at once: the start-up path through fetch() takes a file name for an address.
  target_link_options(${target} PRIVATE -O1 -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=8388608 -sMAX_WEBGL_VERSION=2)
endfunction()
