# The three sibling programs, the astronomy library they share, and the
# package files the build makes with their own code: the sample natal files
# and the sample planner. The siblings stand on the UI kit and
# the shared start-up; none of them links the menus.

# The astronomy and file-format library; it alone links the Swiss Ephemeris.
# The natal file's own library lies below it (CMakeLists.txt).
orbidex_library(orbidex_astro astro DEPENDS orbidex_natal_file orbidex_print_layout PkgConfig::SWE)
orbidex_library(orbidex_sibling_ui siblings/common DEPENDS orbidex_ui orbidex_astro)

# rezazeva: the natal-details program.
orbidex_library(orbidex_rezazeva siblings/rezazeva
  DEPENDS orbidex_sibling_ui orbidex_holidays orbidex_public_holidays)
orbidex_program(rezazeva siblings/rezazeva/main/rezazeva_main.cpp PACKAGE
  DEPENDS orbidex_rezazeva orbidex_startup orbidex_linux)

# dovoziri: the planet-locations program.
# Its batch runs on every processor through worker processes.
orbidex_library(orbidex_dovoziri siblings/dovoziri DEPENDS orbidex_sibling_ui orbidex_host_tools)
orbidex_program(dovoziri siblings/dovoziri/main/dovoziri_main.cpp PACKAGE
  DEPENDS orbidex_dovoziri orbidex_startup orbidex_linux)

# The planner's iCalendar file, written with libical (libical-dev).
pkg_check_modules(ICAL REQUIRED IMPORTED_TARGET libical)
orbidex_library(orbidex_calendar_file calendar_file DEPENDS orbidex_astro PkgConfig::ICAL)

# zereruze: the planner-building program.
# It runs the archivers through the host tools alone: no terminal, no sound.
orbidex_library(orbidex_zereruze siblings/zereruze
  DEPENDS orbidex_sibling_ui orbidex_holidays orbidex_public_holidays orbidex_options orbidex_archives
          orbidex_host_tools orbidex_calendar_file)
orbidex_program(zereruze siblings/zereruze/main/zereruze_main.cpp PACKAGE
  DEPENDS orbidex_zereruze orbidex_startup orbidex_linux)

# ATLAS.DAT: the offline atlas of the natal form, from Debian's GeoNames
# city database (libgeonames-dev; its data is CC BY 4.0, geonames.org).
pkg_check_modules(GEONAMES REQUIRED IMPORTED_TARGET geonames)
orbidex_program(orbidex_make_atlas siblings/rezazeva/tools/make_atlas_main.cpp
  DEPENDS orbidex_rezazeva PkgConfig::GEONAMES)
# GLib keeps its caches until a program ends; a sanitizer build must not
# count them as leaks of this tool.
add_custom_command(OUTPUT ${ORBIDEX_PACKAGE_DIR}/ATLAS.DAT
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:orbidex_make_atlas> ${ORBIDEX_PACKAGE_DIR}/ATLAS.DAT
  DEPENDS orbidex_make_atlas
  COMMENT "Writing the atlas ATLAS.DAT"
  VERBATIM)
add_custom_target(atlas_file ALL DEPENDS ${ORBIDEX_PACKAGE_DIR}/ATLAS.DAT)

# The sample persons' natal files, written by the same code path as the form's.
orbidex_program(orbidex_sample_natals siblings/rezazeva/tools/sample_natals_main.cpp
  DEPENDS orbidex_rezazeva)
set(ORBIDEX_SAMPLE_NATALS
  ${ORBIDEX_PACKAGE_DIR}/SAMPLE.NAT ${ORBIDEX_PACKAGE_DIR}/ANNA.NAT ${ORBIDEX_PACKAGE_DIR}/JONES.NAT)
add_custom_command(OUTPUT ${ORBIDEX_SAMPLE_NATALS}
  COMMAND orbidex_sample_natals ${ORBIDEX_PACKAGE_DIR}
  DEPENDS orbidex_sample_natals
  COMMENT "Writing the sample natal files"
  VERBATIM)
add_custom_target(sample_natal_files ALL DEPENDS ${ORBIDEX_SAMPLE_NATALS})

# SAMPLE.B07: the sample person's planner, built by the program's own page
# builder from the sample natal file.
orbidex_program(orbidex_sample_planner siblings/zereruze/tools/sample_planner_main.cpp
  DEPENDS orbidex_zereruze)
add_custom_command(OUTPUT ${ORBIDEX_PACKAGE_DIR}/SAMPLE.B07
  COMMAND orbidex_sample_planner ${ORBIDEX_PACKAGE_DIR}/SAMPLE.NAT
          ${ORBIDEX_PACKAGE_DIR}/HOLIDAYS.DAT ${ORBIDEX_PACKAGE_DIR}/SAMPLE.B07
  DEPENDS orbidex_sample_planner ${ORBIDEX_PACKAGE_DIR}/SAMPLE.NAT
          ${ORBIDEX_PACKAGE_DIR}/HOLIDAYS.DAT
  COMMENT "Building the sample planner SAMPLE.B07"
  VERBATIM)
# HOLIDAYS.DAT, the person's own dates, is a package data file (data/package).
add_custom_target(zereruze_package_files ALL DEPENDS ${ORBIDEX_PACKAGE_DIR}/SAMPLE.B07)
add_dependencies(zereruze_package_files sample_natal_files package_data)
