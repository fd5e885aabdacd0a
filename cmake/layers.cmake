# One static library per source folder, linked downward only. Each library
# and program also records which folders it may include, so that a test can
# hold every #include against the link graph (tests/unit/layers_test.cpp),
# and which outside libraries it links (PkgConfig::NCURSESW, say), so that a
# test can tell what a library reaches.

set(ORBIDEX_LAYERS_FILE ${CMAKE_BINARY_DIR}/layers.txt)
set_property(GLOBAL PROPERTY ORBIDEX_LAYER_LINES "")

function(_orbidex_record_layer kind target where)
  set(folders)
  foreach(dep ${ARGN})
    if(TARGET ${dep})
      get_target_property(folder ${dep} ORBIDEX_FOLDER)
      if(folder)
        list(APPEND folders ${folder})
      else()
        list(APPEND folders ${dep})
      endif()
    else()
      list(APPEND folders ${dep})
    endif()
  endforeach()
  list(JOIN folders "," folder_text)
  set_property(GLOBAL APPEND PROPERTY ORBIDEX_LAYER_LINES
    "${kind} ${target} ${where} deps=${folder_text}")
endfunction()

# orbidex_library(<target> <folder under src> [DEPENDS libs...])
function(orbidex_library target folder)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
  set_target_properties(${target} PROPERTIES ORBIDEX_FOLDER ${folder})
  _orbidex_record_layer(library ${target} ${folder} ${ARG_DEPENDS})
endfunction()

# orbidex_program(<target> <main source under src> [PACKAGE] DEPENDS libs...)
# PACKAGE puts the program into the package directory, its debug information
# split off into the package directory's .debug/, where a debugger finds it
# and neither scripts/run nor the installation copies it: a package
# directory of 7 MB rather than 70.
function(orbidex_program target main)
  cmake_parse_arguments(ARG "PACKAGE" "" "DEPENDS" ${ARGN})
  add_executable(${target} ${CMAKE_SOURCE_DIR}/src/${main})
  target_link_libraries(${target} PRIVATE ${ARG_DEPENDS})
  if(ARG_PACKAGE)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ORBIDEX_PACKAGE_DIR})
    # The sanitizers' reports read the debug information from the program.
    if(NOT ORBIDEX_SANITIZE)
      set(debug ${ORBIDEX_PACKAGE_DIR}/.debug/${target}.debug)
      add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E make_directory ${ORBIDEX_PACKAGE_DIR}/.debug
        COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}> ${debug}
        COMMAND ${CMAKE_OBJCOPY} --strip-debug --add-gnu-debuglink=${debug}
                $<TARGET_FILE:${target}>
        VERBATIM)
    endif()
  endif()
  _orbidex_record_layer(program ${target} ${main} ${ARG_DEPENDS})
endfunction()

function(orbidex_write_layers)
  get_property(lines GLOBAL PROPERTY ORBIDEX_LAYER_LINES)
  list(JOIN lines "\n" text)
  file(GENERATE OUTPUT ${ORBIDEX_LAYERS_FILE} CONTENT "${text}\n")
endfunction()
