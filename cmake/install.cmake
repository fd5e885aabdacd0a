# cmake --install: the shell and its siblings in lib/orbidex/ (programs the
# shell runs, not commands of their own), the launcher bin/orbidex that sets
# up the person's package directory and starts the shell there, tivorepa in
# bin/, the package data in share/orbidex/, the documents and manual pages.
# --strip strips the programs; the build tree keeps them with their debug
# information.
include(GNUInstallDirs)
# The directories install makes, whatever the umask: the package stores them
# as they are on disk.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(ORBIDEX_INSTALL_PROGRAMDIR lib/orbidex CACHE STRING
  "Where the shell and its sibling programs are installed, under the prefix")
set(ORBIDEX_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/orbidex)
set(ORBIDEX_INSTALL_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/orbidex)
set(ORBIDEX_INSTALL_MANDIR ${CMAKE_INSTALL_MANDIR}/man1)

# The launcher and tivorepa find the rest of the installation relative to
# themselves, so that an installed tree can be moved whole.
file(RELATIVE_PATH ORBIDEX_DATA_FROM_BIN
  ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${ORBIDEX_INSTALL_DATADIR})
file(RELATIVE_PATH ORBIDEX_PROGRAMS_FROM_BIN
  ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${ORBIDEX_INSTALL_PROGRAMDIR})
target_compile_definitions(tivorepa PRIVATE ORBIDEX_DATA_FROM_BIN="${ORBIDEX_DATA_FROM_BIN}")

set(ORBIDEX_SIBLINGS rezazeva dovoziri zereruze)
install(TARGETS orbidex ${ORBIDEX_SIBLINGS} RUNTIME DESTINATION ${ORBIDEX_INSTALL_PROGRAMDIR})
install(TARGETS tivorepa RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The package directory's update, shared with scripts/run.
install(PROGRAMS ${CMAKE_SOURCE_DIR}/scripts/update-package-directory
  DESTINATION ${ORBIDEX_INSTALL_PROGRAMDIR})
configure_file(${CMAKE_SOURCE_DIR}/data/install/orbidex.in
  ${CMAKE_BINARY_DIR}/install/orbidex @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/install/orbidex DESTINATION ${CMAKE_INSTALL_BINDIR})

# Everything of the package directory but its programs.
install(DIRECTORY ${ORBIDEX_PACKAGE_DIR}/ DESTINATION ${ORBIDEX_INSTALL_DATADIR}
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
  PATTERN .* EXCLUDE
  PATTERN orbidex EXCLUDE
  PATTERN tivorepa EXCLUDE
  PATTERN rezazeva EXCLUDE
  PATTERN dovoziri EXCLUDE
  PATTERN zereruze EXCLUDE)

# Manual pages and the changelog, compressed as Debian keeps them (gzip -n:
# no name, no time, so that two builds give the same bytes).
set(ORBIDEX_MAN_PAGES orbidex tivorepa rezazeva dovoziri zereruze)
set(ORBIDEX_COMPRESSED_DOCS)
foreach(page ${ORBIDEX_MAN_PAGES})
  set(source ${CMAKE_SOURCE_DIR}/docs/man/${page}.1)
  set(output ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND sh -c "gzip -9nc \"$1\" >\"$2\"" sh ${source} ${output}
    DEPENDS ${source} VERBATIM)
  list(APPEND ORBIDEX_COMPRESSED_DOCS ${output})
  install(FILES ${output} DESTINATION ${ORBIDEX_INSTALL_MANDIR})
endforeach()
set(ORBIDEX_CHANGELOG ${CMAKE_BINARY_DIR}/install/changelog.gz)
add_custom_command(OUTPUT ${ORBIDEX_CHANGELOG}
  COMMAND sh -c "gzip -9nc \"$1\" >\"$2\"" sh ${CMAKE_SOURCE_DIR}/data/install/changelog
          ${ORBIDEX_CHANGELOG}
  DEPENDS ${CMAKE_SOURCE_DIR}/data/install/changelog VERBATIM)
add_custom_target(install_docs ALL DEPENDS ${ORBIDEX_COMPRESSED_DOCS} ${ORBIDEX_CHANGELOG})

install(FILES ${CMAKE_SOURCE_DIR}/README.md ${ORBIDEX_CHANGELOG}
  DESTINATION ${ORBIDEX_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/data/install/copyright DESTINATION ${ORBIDEX_INSTALL_DOCDIR})

# Everything the installation takes, for a build that makes only that
# (scripts/reproducible).
add_custom_target(installed_files)
add_dependencies(installed_files orbidex ${ORBIDEX_SIBLINGS} tivorepa install_docs package_data
  atlas_file sample_natal_files zereruze_package_files softfonts sample_pdf printed_codes_check)
