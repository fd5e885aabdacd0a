# The planner-building program zereruze, its page builder, the package's
# HOLIDAYS.DAT and the sample planner SAMPLE.B07, and their tests.

# The page builder and the program's work, for the program, the build
# tools and the tests.
file(GLOB ORBIDEX_ZERERUZE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/siblings/zereruze/*.cpp)
add_library(orbidex_zereruze STATIC ${ORBIDEX_ZERERUZE_SOURCES})
# The sibling programs' shared screen pieces and file texts come with the
# natal-details and planet-locations programs (cmake/sibling_programs.cmake).
target_link_libraries(orbidex_zereruze PUBLIC orbidex_core orbidex_astro orbidex_sibling_ui)

add_executable(zereruze ${CMAKE_SOURCE_DIR}/src/siblings/zereruze/main/zereruze_main.cpp)
target_link_libraries(zereruze PRIVATE orbidex_zereruze orbidex_linux)
set_target_properties(zereruze PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ORBIDEX_PACKAGE_DIR})

# HOLIDAYS.DAT: the US federal holidays and daylight saving changes of the
# first year and the two after it. A release for later years sets the year.
set(ORBIDEX_HOLIDAYS_FIRST_YEAR 2026 CACHE STRING "First year of the package's HOLIDAYS.DAT")
add_executable(orbidex_holidays_file ${CMAKE_SOURCE_DIR}/src/siblings/zereruze/tools/holidays_file_main.cpp)
target_link_libraries(orbidex_holidays_file PRIVATE orbidex_zereruze)
add_custom_command(OUTPUT ${ORBIDEX_PACKAGE_DIR}/HOLIDAYS.DAT
  COMMAND orbidex_holidays_file ${ORBIDEX_HOLIDAYS_FIRST_YEAR} ${ORBIDEX_PACKAGE_DIR}/HOLIDAYS.DAT
  DEPENDS orbidex_holidays_file
  COMMENT "Writing HOLIDAYS.DAT"
  VERBATIM)

# SAMPLE.B07: the sample person's planner, built by the program's own page
# builder from the sample natal file that the natal-details helper writes.
add_executable(orbidex_sample_planner ${CMAKE_SOURCE_DIR}/src/siblings/zereruze/tools/sample_planner_main.cpp)
target_link_libraries(orbidex_sample_planner PRIVATE orbidex_zereruze)
add_custom_command(OUTPUT ${ORBIDEX_PACKAGE_DIR}/SAMPLE.B07
  COMMAND orbidex_sample_planner ${ORBIDEX_PACKAGE_DIR}/SAMPLE.NAT
          ${ORBIDEX_PACKAGE_DIR}/HOLIDAYS.DAT ${ORBIDEX_PACKAGE_DIR}/SAMPLE.B07
  DEPENDS orbidex_sample_planner ${ORBIDEX_PACKAGE_DIR}/SAMPLE.NAT
          ${ORBIDEX_PACKAGE_DIR}/HOLIDAYS.DAT
  COMMENT "Building the sample planner SAMPLE.B07"
  VERBATIM)
add_custom_target(zereruze_package_files ALL
  DEPENDS ${ORBIDEX_PACKAGE_DIR}/HOLIDAYS.DAT ${ORBIDEX_PACKAGE_DIR}/SAMPLE.B07)
if(TARGET sample_natal_files)
  add_dependencies(zereruze_package_files sample_natal_files)
endif()

# Tests.
enable_testing()
find_package(GTest REQUIRED)
include(GoogleTest)
file(GLOB ORBIDEX_ZERERUZE_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/siblings/zereruze/*.cpp)
if(ORBIDEX_ZERERUZE_TESTS)
  add_executable(orbidex_zereruze_tests ${ORBIDEX_ZERERUZE_TESTS})
  target_link_libraries(orbidex_zereruze_tests PRIVATE
    orbidex_zereruze orbidex_test_support GTest::gtest_main)
  target_compile_definitions(orbidex_zereruze_tests PRIVATE
    ORBIDEX_PACKAGE_DIR="${ORBIDEX_PACKAGE_DIR}")
  # The package test reads what the build wrote.
  add_dependencies(orbidex_zereruze_tests zereruze_package_files)
  gtest_discover_tests(orbidex_zereruze_tests TEST_PREFIX "zereruze." DISCOVERY_TIMEOUT 60)
endif()
