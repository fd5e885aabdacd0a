# The renderer of the package's printer streams (tivorepa: LPT1.PRN to PDF
# and PNG for any printer) and SAMPLE.PDF, the sample planner's print job
# rendered at build time so that a new user sees the product first.
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo-pdf)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)

# The streams the shell's print jobs send, built from the package's files.
orbidex_library(orbidex_print_streams render/streams DEPENDS orbidex_print_layout orbidex_natal_file)
# The renderer reads the print contract for a planner's pages and builds a
# planner file's job stream for its reading order.
orbidex_library(orbidex_render render
  DEPENDS orbidex_print_streams orbidex_platform PkgConfig::CAIRO PkgConfig::PNG)
orbidex_program(tivorepa render/main/tivorepa_main.cpp PACKAGE DEPENDS orbidex_render orbidex_core)

orbidex_program(orbidex_planner_stream render/streams/main/planner_stream_main.cpp
  DEPENDS orbidex_print_streams)

set(ORBIDEX_SAMPLE_STREAM ${CMAKE_BINARY_DIR}/SAMPLE.PRN)
add_custom_command(OUTPUT ${ORBIDEX_SAMPLE_STREAM}
  COMMAND orbidex_planner_stream ${ORBIDEX_PACKAGE_DIR}/SAMPLE.B07
          ${ORBIDEX_PACKAGE_DIR}/ZODIAC.07L ${ORBIDEX_SAMPLE_STREAM}
  DEPENDS orbidex_planner_stream ${ORBIDEX_PACKAGE_DIR}/SAMPLE.B07 ${ORBIDEX_PACKAGE_DIR}/ZODIAC.07L
  COMMENT "Writing the sample planner's print stream"
  VERBATIM)
add_custom_command(OUTPUT ${ORBIDEX_PACKAGE_DIR}/SAMPLE.PDF
  COMMAND tivorepa -o ${ORBIDEX_PACKAGE_DIR}/SAMPLE.PDF ${ORBIDEX_SAMPLE_STREAM}
  DEPENDS tivorepa ${ORBIDEX_SAMPLE_STREAM}
  COMMENT "Rendering SAMPLE.PDF"
  VERBATIM)
add_custom_target(sample_pdf ALL DEPENDS ${ORBIDEX_PACKAGE_DIR}/SAMPLE.PDF)
add_dependencies(sample_pdf softfonts zereruze_package_files)
