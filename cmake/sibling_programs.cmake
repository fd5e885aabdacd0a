# The natal-details program rezazeva and the planet-locations program
# dovoziri, the sample natal files the build makes with rezazeva's own
# writer, and their tests. The programs share the shell's platform and UI kit
# and the astronomy library orbidex_astro (cmake/siblings.cmake).

file(GLOB ORBIDEX_SIBLING_UI_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/siblings/common/*.cpp)
add_library(orbidex_sibling_ui STATIC ${ORBIDEX_SIBLING_UI_SOURCES})
target_link_libraries(orbidex_sibling_ui PUBLIC orbidex_core orbidex_astro)

# Each program is a library of its screens and rules (what the tests drive)
# and a main that puts it on the Linux host.
foreach(program rezazeva dovoziri)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/siblings/${program}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "_main\\.cpp$")
  add_library(orbidex_${program} STATIC ${sources})
  target_link_libraries(orbidex_${program} PUBLIC orbidex_sibling_ui)

  add_executable(${program} ${CMAKE_SOURCE_DIR}/src/siblings/${program}/${program}_main.cpp)
  target_link_libraries(${program} PRIVATE orbidex_${program} orbidex_linux)
  set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ORBIDEX_PACKAGE_DIR})
endforeach()

# The sample persons' natal files, written into the package directory by the
# same code path as the form's.
add_executable(orbidex_sample_natals ${CMAKE_SOURCE_DIR}/src/siblings/rezazeva/sample_natals_main.cpp)
target_link_libraries(orbidex_sample_natals PRIVATE orbidex_rezazeva)
set(ORBIDEX_SAMPLE_NATALS
  ${ORBIDEX_PACKAGE_DIR}/SAMPLE.NAT ${ORBIDEX_PACKAGE_DIR}/ANNA.NAT ${ORBIDEX_PACKAGE_DIR}/JONES.NAT)
add_custom_command(OUTPUT ${ORBIDEX_SAMPLE_NATALS}
  COMMAND orbidex_sample_natals ${ORBIDEX_PACKAGE_DIR}
  DEPENDS orbidex_sample_natals
  COMMENT "Writing the sample natal files"
  VERBATIM)
add_custom_target(sample_natal_files ALL DEPENDS ${ORBIDEX_SAMPLE_NATALS})

# Tests. They live in tests/siblings/programs/ so that the astronomy
# library's glob of tests/siblings/*.cpp does not take them in.
enable_testing()
find_package(GTest REQUIRED)
include(GoogleTest)
file(GLOB ORBIDEX_PROGRAM_TESTS CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/tests/siblings/programs/programs_*_test.cpp)
if(ORBIDEX_PROGRAM_TESTS)
  add_executable(orbidex_program_tests ${ORBIDEX_PROGRAM_TESTS})
  target_link_libraries(orbidex_program_tests PRIVATE
    orbidex_rezazeva orbidex_dovoziri orbidex_core orbidex_astro orbidex_test_support
    GTest::gtest_main)
  target_compile_definitions(orbidex_program_tests PRIVATE
    ORBIDEX_PACKAGE_DIR="${ORBIDEX_PACKAGE_DIR}")
  # The sample files test reads what the build wrote.
  add_dependencies(orbidex_program_tests sample_natal_files)
  gtest_discover_tests(orbidex_program_tests TEST_PREFIX "programs." DISCOVERY_TIMEOUT 60)
endif()
