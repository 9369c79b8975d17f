# The web build's libraries: built with emcc by scripts/web/libs.sh into
# BL_WEB_PREFIX, and offered under the same target names as the desktop's
# packages, so the rest of the build does not know the difference.
if(NOT BL_WEB_PREFIX)
  message(FATAL_ERROR "BL_WEB_PREFIX is not set: build the web version with scripts/web/build.sh")
endif()

function(bl_web_library target)
  add_library(${target} INTERFACE IMPORTED)
  set(libs)
  foreach(lib ${ARGN})
    list(APPEND libs ${BL_WEB_PREFIX}/lib/lib${lib}.a)
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}"
                        INTERFACE_INCLUDE_DIRECTORIES "${BL_WEB_PREFIX}/include;${BL_WEB_PREFIX}/include/SDL2")
endfunction()

# Order matters to the linker: each library before the ones it uses.
bl_web_library(PkgConfig::SDL2 SDL2_image SDL2_ttf freetype SDL2_mixer SDL2)
bl_web_library(OpenSSL::Crypto crypto)
bl_web_library(SQLite::SQLite3 sqlite3)

# Header-only libraries come from the desktop's -dev packages, through a
# folder of their own so that no other host header can leak into the build.
set(BL_WEB_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${BL_WEB_HEADERS})
foreach(dir nlohmann CLI fmt)
  if(NOT EXISTS ${BL_WEB_HEADERS}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${BL_WEB_HEADERS}/${dir} SYMBOLIC)
  endif()
endforeach()
foreach(target nlohmann_json::nlohmann_json CLI11::CLI11 fmt::fmt)
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${BL_WEB_HEADERS})
endforeach()
set_target_properties(fmt::fmt PROPERTIES INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1)
# Fetches go through the browser.
add_library(CURL::libcurl INTERFACE IMPORTED)

add_compile_options(-fexceptions)
add_link_options(-fexceptions)
set(BL_SOURCE_ASSETS "/assets")
