# The page: breachline.js + .wasm + .data (the content, the art and the two
# fonts) beside the shell files of web/.
set(BL_SITE ${CMAKE_BINARY_DIR}/site)
set_target_properties(breachline PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${BL_SITE})
# $-names given on the command line get mangled on their way through CMake.
file(WRITE ${CMAKE_BINARY_DIR}/library-funcs.json "[\"$autoResumeAudioContext\", \"$dynCall\"]")
# The two DejaVu faces, cut down to the characters the game can show (a
# twentieth of their size), at the paths the game looks for them.
set(BL_FONT_DIR /usr/share/fonts/truetype/dejavu)
set(BL_FONT_SUBSETS ${CMAKE_BINARY_DIR}/fonts)
file(GLOB_RECURSE BL_TEXT_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/content/*.json
     ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h ${CMAKE_SOURCE_DIR}/app/*.cpp)
# fontTools is Debian's package, installed for Debian's own python.
find_program(BL_DEBIAN_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
foreach(face DejaVuSans DejaVuSans-Bold)
  add_custom_command(OUTPUT ${BL_FONT_SUBSETS}/${face}.ttf
    COMMAND ${CMAKE_COMMAND} -E make_directory ${BL_FONT_SUBSETS}
    COMMAND ${BL_DEBIAN_PYTHON} ${CMAKE_SOURCE_DIR}/scripts/web/subset_font.py ${BL_FONT_DIR}/${face}.ttf
            ${BL_FONT_SUBSETS}/${face}.ttf ${BL_TEXT_FILES}
    DEPENDS ${BL_FONT_DIR}/${face}.ttf ${CMAKE_SOURCE_DIR}/scripts/web/subset_font.py ${BL_TEXT_FILES} VERBATIM)
  list(APPEND BL_FONTS ${BL_FONT_SUBSETS}/${face}.ttf)
endforeach()
add_custom_target(web_fonts DEPENDS ${BL_FONTS})
add_dependencies(breachline web_fonts)
set_property(TARGET breachline APPEND PROPERTY LINK_DEPENDS ${BL_FONTS})
target_link_options(breachline PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
  "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/library-funcs.json"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=['FS','ccall','addRunDependency','removeRunDependency']"
  "SHELL:-s ENVIRONMENT=web"
  "SHELL:--exclude-file *README.md"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/content@/assets/content"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/art@/assets/art"
  "SHELL:--preload-file ${BL_FONT_SUBSETS}/DejaVuSans.ttf@${BL_FONT_DIR}/DejaVuSans.ttf"
  "SHELL:--preload-file ${BL_FONT_SUBSETS}/DejaVuSans-Bold.ttf@${BL_FONT_DIR}/DejaVuSans-Bold.ttf"
)
file(GLOB BL_WEB_SHELL CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
# Copied on every build (unchanged files stay as they are), so an edit of the
# page alone reaches the site too.
add_custom_target(web_shell ALL COMMAND ${CMAKE_COMMAND} -E copy_if_different ${BL_WEB_SHELL} ${BL_SITE}/ VERBATIM)
add_dependencies(web_shell breachline)
# The icons phones ask for, from the game's own SVG icon.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
foreach(size 180 192 512)
  add_custom_command(OUTPUT ${BL_SITE}/icon-${size}.png
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${BL_SITE}/icon-${size}.png ${CMAKE_SOURCE_DIR}/assets/art/icon.svg
    DEPENDS ${CMAKE_SOURCE_DIR}/assets/art/icon.svg VERBATIM)
  list(APPEND BL_ICONS ${BL_SITE}/icon-${size}.png)
endforeach()
add_custom_target(web_icons ALL DEPENDS ${BL_ICONS})
