# The Debian package, made by CPack from the install rules (scripts/deb):
# the programs stripped, Depends from the shared libraries the programs link
# (dpkg-shlibdeps) and the data they read at run time, the archivers the
# planner archive needs as Recommends. The package installs nothing into a
# person's home: the launcher sets up ~/Orbidex on its first run, and
# removing the package leaves every package directory as it is.
set(CPACK_PACKAGE_NAME orbidex)
set(CPACK_PACKAGE_VENDOR "the Orbidex developers")
set(CPACK_PACKAGE_CONTACT "Orbidex developers <maintainers@users.noreply.c-seed-9f6d2bb7.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "personal astrological planner for PCL printers")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Orbidex prepares and prints a personal astrological planner: an 80-page
monthly planner booklet (also pocket and wallet sizes) whose daily pages
carry the planet positions computed for one person at the time and place
where the planner will be used, with holidays and reminders. It is a
full-screen keyboard program for a terminal, with sibling programs for the
natal details, the planet locations and the planner building, and tivorepa,
which renders the package's PCL printer stream as a PDF for any printer.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_SET_DESTDIR OFF)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libswe's ephemeris files and the time zones the programs read.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "swe-basic-data, tzdata")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "lhasa, zip, unzip, arc")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "poppler-utils")
# The files' times in the package: SOURCE_DATE_EPOCH when cpack runs with
# it, else the commit's time (cmake/reproducible.cmake).
if(ORBIDEX_SOURCE_DATE_EPOCH)
  set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/install/cpack_dates.cmake)
  file(WRITE ${CPACK_PROJECT_CONFIG_FILE}
    "if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})\n"
    "  set(ENV{SOURCE_DATE_EPOCH} ${ORBIDEX_SOURCE_DATE_EPOCH})\n"
    "endif()\n")
endif()
include(CPack)
