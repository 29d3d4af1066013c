# The graphics screen's glyphs, generated from two free console fonts of
# Debian packages: Terminus 8x14 (console-setup-linux, SIL Open Font
# Licence) and Spleen 5x8 (fonts-spleen, BSD licence).
find_package(ZLIB REQUIRED)

find_file(KOVRIL_FONT_8X14 Uni2-Terminus14.psf.gz PATHS /usr/share/consolefonts NO_DEFAULT_PATH)
find_file(KOVRIL_FONT_8X8 spleen-5x8.psfu.gz PATHS /usr/share/consolefonts NO_DEFAULT_PATH)
if(NOT KOVRIL_FONT_8X14)
  message(FATAL_ERROR "The graphics font /usr/share/consolefonts/Uni2-Terminus14.psf.gz is missing: "
                      "install the Debian package console-setup-linux (apt-get install console-setup-linux).")
endif()
if(NOT KOVRIL_FONT_8X8)
  message(FATAL_ERROR "The graphics font /usr/share/consolefonts/spleen-5x8.psfu.gz is missing: "
                      "install the Debian package fonts-spleen (apt-get install fonts-spleen).")
endif()

add_executable(kovril_font_generator font/generate_font.cpp font/psf.cpp cp437.cpp)
target_include_directories(kovril_font_generator PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(kovril_font_generator PRIVATE ZLIB::ZLIB)

set(KOVRIL_FONT_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/font_data.cpp)
add_custom_command(
  OUTPUT ${KOVRIL_FONT_SOURCE}
  COMMAND kovril_font_generator ${KOVRIL_FONT_SOURCE} ${KOVRIL_FONT_8X14} ${KOVRIL_FONT_8X8}
  DEPENDS kovril_font_generator ${KOVRIL_FONT_8X14} ${KOVRIL_FONT_8X8}
  COMMENT "Making the graphics screen's glyphs from the console fonts"
  VERBATIM)
target_sources(kovril_platform PRIVATE ${KOVRIL_FONT_SOURCE})
