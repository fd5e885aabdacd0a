# The astronomy and file-format library of the sibling programs, its tests
# and its benchmark. It alone links the Swiss Ephemeris; the shell does not.
pkg_check_modules(SWE REQUIRED IMPORTED_TARGET swe)

file(GLOB ORBIDEX_ASTRO_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/siblings/astro/*.cpp)
add_library(orbidex_astro STATIC ${ORBIDEX_ASTRO_SOURCES})
# Only the header-only parts of the platform layer (the code page literal)
# are used, so the library needs the source root and not the core library.
target_include_directories(orbidex_astro PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(orbidex_astro PUBLIC PkgConfig::SWE)

# ctest in the build directory runs these; enable_testing() must come first
# so the discovered tests are written into this directory's test file.
enable_testing()
find_package(GTest REQUIRED)
include(GoogleTest)
file(GLOB ORBIDEX_SIBLING_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/siblings/*.cpp)
if(ORBIDEX_SIBLING_TESTS)
  add_executable(orbidex_sibling_tests ${ORBIDEX_SIBLING_TESTS})
  target_link_libraries(orbidex_sibling_tests PRIVATE orbidex_astro GTest::gtest_main)
  # The prefix lets "ctest -R ^siblings\\." pick these out of the whole build.
  gtest_discover_tests(orbidex_sibling_tests TEST_PREFIX "siblings." DISCOVERY_TIMEOUT 60)
endif()

find_package(benchmark QUIET)
file(GLOB ORBIDEX_SIBLING_BENCHES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/siblings/bench/*.cpp)
if(benchmark_FOUND AND ORBIDEX_SIBLING_BENCHES)
  foreach(src ${ORBIDEX_SIBLING_BENCHES})
    get_filename_component(name ${src} NAME_WE)
    add_executable(bench_${name} ${src})
    target_link_libraries(bench_${name} PRIVATE orbidex_astro benchmark::benchmark)
  endforeach()
endif()
