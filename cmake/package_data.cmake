# Copies the package's data files (documents, holidays, ...) into the package
# directory. Files under data/package/ go in unchanged; text sources ending in
# .txt are written there as CR LF code page 437 files by the text converter.
file(GLOB ORBIDEX_PACKAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/package/*)
set(ORBIDEX_PACKAGE_OUTPUTS)
foreach(src ${ORBIDEX_PACKAGE_FILES})
  get_filename_component(name ${src} NAME)
  if(name MATCHES "\\.txt$")
    string(REGEX REPLACE "\\.txt$" "" out_name ${name})
    add_custom_command(OUTPUT ${ORBIDEX_PACKAGE_DIR}/${out_name}
      COMMAND orbidex_textconv ${src} ${ORBIDEX_PACKAGE_DIR}/${out_name}
      DEPENDS ${src} orbidex_textconv VERBATIM)
    list(APPEND ORBIDEX_PACKAGE_OUTPUTS ${ORBIDEX_PACKAGE_DIR}/${out_name})
  else()
    add_custom_command(OUTPUT ${ORBIDEX_PACKAGE_DIR}/${name}
      COMMAND ${CMAKE_COMMAND} -E copy ${src} ${ORBIDEX_PACKAGE_DIR}/${name}
      DEPENDS ${src} VERBATIM)
    list(APPEND ORBIDEX_PACKAGE_OUTPUTS ${ORBIDEX_PACKAGE_DIR}/${name})
  endif()
endforeach()

orbidex_program(orbidex_textconv tools/text_convert.cpp DEPENDS orbidex_platform)

add_custom_target(package_data ALL DEPENDS ${ORBIDEX_PACKAGE_OUTPUTS})
