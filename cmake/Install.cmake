# Installation into the GNU directories (bin/, share/man/man1/ under the prefix) and
# the Debian package that CPack builds from the same rules.
include(GNUInstallDirs)

# The programs, each with its manual page man/PROGRAM.1.
set(VARNO_PROGRAMS varno varno-data)

# Manual pages are installed compressed, as Debian wants them. gzip -n leaves out the
# name and time stamp, so the same page always gives the same bytes.
set(VARNO_COMPRESSED_PAGES)
foreach(page IN LISTS VARNO_PROGRAMS)
  set(source ${PROJECT_SOURCE_DIR}/man/${page}.1)
  set(compressed ${PROJECT_BINARY_DIR}/man/${page}.1.gz)
  add_custom_command(
    OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND gzip -9 -n -c ${source} > ${compressed}
    DEPENDS ${source}
    COMMENT "Compressing the manual page ${page}(1)"
    VERBATIM)
  list(APPEND VARNO_COMPRESSED_PAGES ${compressed})
endforeach()
add_custom_target(varno_manual_pages ALL DEPENDS ${VARNO_COMPRESSED_PAGES})

install(TARGETS ${VARNO_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${VARNO_COMPRESSED_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The Debian package: `cpack -G DEB` in the build directory, or tools/package.
set(VARNO_PACKAGE_MAINTAINER "varno developers <varno@localhost>"
    CACHE STRING "Maintainer named in the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varno)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${VARNO_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "transcribe free-sorting (pile-sort) studies for MDS")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "varno is a full-screen terminal program with which an experimenter types the\n\
results of a free-sorting task: each subject's id, the stimuli of each pile and,\n\
in a ranked study, how the subject ranked the other piles. Every answer is\n\
checked while it is typed, and each subject's proximity matrix is appended to a\n\
plain-text data set for multidimensional scaling. varno-data reads such data\n\
sets back.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
