# The four PCL softfonts of the package (ZODIAC.07L, .05P, .04P, .07P),
# rasterised at build time from Debian's DejaVu fonts by our own generator,
# and the check that every code the package prints has a glyph in its font.
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)

find_file(ORBIDEX_TEXT_FACE DejaVuSansMono.ttf
  PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH REQUIRED)
find_file(ORBIDEX_SYMBOL_FACE DejaVuSans.ttf
  PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH REQUIRED)

orbidex_library(orbidex_softfont tools/softfont
  DEPENDS orbidex_print_layout PkgConfig::FREETYPE)
orbidex_program(orbidex_make_softfonts tools/softfont/main/make_softfonts_main.cpp
  DEPENDS orbidex_softfont)

set(ORBIDEX_SOFTFONTS
  ${ORBIDEX_PACKAGE_DIR}/ZODIAC.07L ${ORBIDEX_PACKAGE_DIR}/ZODIAC.05P
  ${ORBIDEX_PACKAGE_DIR}/ZODIAC.04P ${ORBIDEX_PACKAGE_DIR}/ZODIAC.07P)
add_custom_command(OUTPUT ${ORBIDEX_SOFTFONTS}
  COMMAND orbidex_make_softfonts ${ORBIDEX_TEXT_FACE} ${ORBIDEX_SYMBOL_FACE} ${ORBIDEX_PACKAGE_DIR}
  DEPENDS orbidex_make_softfonts ${ORBIDEX_TEXT_FACE} ${ORBIDEX_SYMBOL_FACE}
  COMMENT "Rasterising the softfonts"
  VERBATIM)
add_custom_target(softfonts ALL DEPENDS ${ORBIDEX_SOFTFONTS})

# The check runs whenever a font or a printed file of the package changes.
orbidex_program(orbidex_check_printed_codes tools/softfont/main/check_printed_codes_main.cpp
  DEPENDS orbidex_softfont orbidex_natal_file)
set(ORBIDEX_PRINTED_FILES ${ORBIDEX_PACKAGE_DIR}/SAMPLE.B07
  ${ORBIDEX_PACKAGE_DIR}/SAMPLE.NAT ${ORBIDEX_PACKAGE_DIR}/ANNA.NAT ${ORBIDEX_PACKAGE_DIR}/JONES.NAT)
foreach(output ${ORBIDEX_PACKAGE_OUTPUTS})
  if(output MATCHES "\\.DOC$")
    list(APPEND ORBIDEX_PRINTED_FILES ${output})
  endif()
endforeach()
set(ORBIDEX_PRINTED_CODES_STAMP ${CMAKE_BINARY_DIR}/printed_codes.checked)
add_custom_command(OUTPUT ${ORBIDEX_PRINTED_CODES_STAMP}
  COMMAND orbidex_check_printed_codes ${ORBIDEX_PACKAGE_DIR} ${ORBIDEX_PRINTED_CODES_STAMP}
  DEPENDS orbidex_check_printed_codes ${ORBIDEX_SOFTFONTS} ${ORBIDEX_PRINTED_FILES}
  COMMENT "Checking that every printed code has its softfont glyph"
  VERBATIM)
add_custom_target(printed_codes_check ALL DEPENDS ${ORBIDEX_PRINTED_CODES_STAMP})
add_dependencies(printed_codes_check softfonts package_data zereruze_package_files)
