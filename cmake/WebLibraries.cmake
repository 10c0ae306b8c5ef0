# The browser build (emscripten): the libraries come from SPINFORGE_WEB_PREFIX, where
# scripts/web-deps builds them from Debian's sources and stages the header-only ones. They get
# the target names the desktop build finds, so the targets above link the same way.
set(SPINFORGE_WEB_PREFIX "" CACHE PATH "libraries built for the browser (scripts/web-deps)")
if(NOT EXISTS "${SPINFORGE_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "SPINFORGE_WEB_PREFIX must name the folder scripts/web-deps fills")
endif()
set(WEB_INCLUDE "${SPINFORGE_WEB_PREFIX}/include")
set(WEB_LIB "${SPINFORGE_WEB_PREFIX}/lib")

# web_library(target [LIBS lib...] [INCLUDES dir...] [LINK option...])
function(web_library target)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES;LINK" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libs "")
  foreach(lib IN LISTS ARG_LIBS)
    list(APPEND libs "${WEB_LIB}/lib${lib}.a")
  endforeach()
  target_link_libraries(${target} INTERFACE ${libs} ${ARG_LINK})
  if(ARG_INCLUDES)
    target_include_directories(${target} SYSTEM INTERFACE ${ARG_INCLUDES})
  endif()
endfunction()

web_library(SDL2::SDL2 LIBS SDL2 INCLUDES "${WEB_INCLUDE}/SDL2")
web_library(PkgConfig::BULLET LIBS BulletCollision LinearMath INCLUDES "${WEB_INCLUDE}/bullet")
web_library(SQLite::SQLite3 LIBS sqlite3 INCLUDES "${WEB_INCLUDE}")
web_library(SQLiteCpp LIBS SQLiteCpp INCLUDES "${WEB_INCLUDE}")
target_link_libraries(SQLiteCpp INTERFACE SQLite::SQLite3)
# libsndfile with the codecs it was built with (the clips are Ogg Vorbis).
web_library(PkgConfig::SNDFILE LIBS sndfile vorbisenc vorbis FLAC opus ogg INCLUDES "${WEB_INCLUDE}")
web_library(PkgConfig::OGG LIBS ogg INCLUDES "${WEB_INCLUDE}")
web_library(nlohmann_json::nlohmann_json INCLUDES "${WEB_INCLUDE}")
web_library(glm::glm INCLUDES "${WEB_INCLUDE}")
web_library(CLI11::CLI11 INCLUDES "${WEB_INCLUDE}")
# The browser's own audio and requests, through emscripten's OpenAL and fetch; no threads.
web_library(OpenAL::OpenAL LINK -lopenal)
web_library(CURL::libcurl LINK -sFETCH=1)
web_library(Threads::Threads)
set(TWEENY_INCLUDE_DIR "${WEB_INCLUDE}")

add_library(web_stb STATIC cmake/web/stb_image.cpp)
target_include_directories(web_stb SYSTEM PUBLIC "${WEB_INCLUDE}/stb")
add_library(PkgConfig::STB ALIAS web_stb)

# Every object is built with exceptions on: the store, JSON and command line report through them.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# spinforge_web_page(target): links `target` as the page: WebGL 2, content preloaded at /content,
# saves on IndexedDB, the page shell and the engine's script glue.
function(spinforge_web_page target)
  set(page "${CMAKE_SOURCE_DIR}/web")
  set(glue "${CMAKE_SOURCE_DIR}/src/engine/app/web/engine.pre.js")
  set_target_properties(${target} PROPERTIES SUFFIX ".html" OUTPUT_NAME "index"
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/page")
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    # SDL's audio and events call these script helpers (read from a file: make eats the '$').
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web/library-functions.json"
    "-sEXPORTED_FUNCTIONS=['_main','_spinforge_back','_spinforge_query']"
    "-sEXPORTED_RUNTIME_METHODS=['ccall']"
    -lidbfs.js -sMINIFY_HTML=0
    "--shell-file=${page}/shell.html"
    "--pre-js=${glue}"
    "--preload-file=${CMAKE_SOURCE_DIR}/content@/content")
  # The page is linked again when the shell, the glue or any content file changes.
  file(GLOB_RECURSE content CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/content/*")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${page}/shell.html" "${glue}" ${content})
endfunction()
