# The libraries of the browser build: built from Debian's sources by
# scripts/build-web-deps.sh into VORNIX_WEB_DEPS (include/ and lib/), offered under
# the names the desktop build finds them by, so the subsystems link the same way.
set(VORNIX_WEB_DEPS "" CACHE PATH "prefix holding the libraries built for the browser")
if(NOT EXISTS "${VORNIX_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "no browser libraries in '${VORNIX_WEB_DEPS}' (run scripts/build-web-deps.sh)")
endif()

function(vornix_web_library target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(name IN LISTS ARGN)
    list(APPEND libs ${VORNIX_WEB_DEPS}/lib/${name})
  endforeach()
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${VORNIX_WEB_DEPS}/include"
    INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

vornix_web_library(nlohmann_json::nlohmann_json)
vornix_web_library(CLI11::CLI11)
vornix_web_library(ZLIB::ZLIB libz.a)
vornix_web_library(PNG::PNG libpng16.a libz.a)
vornix_web_library(OpenSSL::Crypto libcrypto.a)
vornix_web_library(SQLite::SQLite3 libsqlite3.a)
# SDL's headers are included as <SDL.h>.
vornix_web_library(PkgConfig::SDL2 libSDL2_mixer.a libSDL2_ttf.a libSDL2_image.a libSDL2.a libwebp.a libfreetype.a
  libpng16.a libz.a)
set_property(TARGET PkgConfig::SDL2 APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${VORNIX_WEB_DEPS}/include/SDL2")

# What emscripten's standard library leaves out (<coroutine>), and C++ exceptions,
# which emscripten turns off unless asked.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/platform/web/compat)
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Built for size: -Oz, link-time optimisation over the game's code and emscripten's
# own libraries, and emcc's wasm-opt pass (Debian's binaryen) at -Oz when linking.
set(CMAKE_INTERPROCEDURAL_OPTIMIZATION ON)
add_compile_options(-Oz)
add_link_options(-Oz -flto)
