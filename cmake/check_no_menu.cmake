# Fails when the program named by PROGRAM holds any of the shell's menu
# functions: the sibling programs must stand on the UI kit alone.
execute_process(COMMAND nm -C ${PROGRAM} OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm could not read ${PROGRAM}")
endif()
foreach(name MenuLoop DispatchItem TitleScreen InstallationOptionsDialog ViewDocument DrawMenuScreen)
  if(symbols MATCHES "orbidex::${name}\\(")
    message(FATAL_ERROR "${PROGRAM} contains orbidex::${name}")
  endif()
endforeach()
