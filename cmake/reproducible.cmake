# Two builds of one commit in different directories give the same bytes:
# the programs name their sources relative to the tree (the build directory
# last, so that it wins where it lies inside the source tree), and the
# commit's time dates whatever the build dates when SOURCE_DATE_EPOCH is
# not set already.
add_compile_options(
  -ffile-prefix-map=${CMAKE_SOURCE_DIR}/=
  -ffile-prefix-map=${CMAKE_BINARY_DIR}/=)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ORBIDEX_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
  execute_process(COMMAND git -C ${CMAKE_SOURCE_DIR} log -1 --format=%ct
    OUTPUT_VARIABLE ORBIDEX_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE git_failed ERROR_QUIET)
  if(git_failed)
    set(ORBIDEX_SOURCE_DATE_EPOCH "")
  endif()
endif()
