# Installing the program and packaging it: `cmake --install` puts the program,
# its manual page, README and licence in the GNU places (on Windows: the
# program with README and LICENSE beside it); CPack makes a .deb and a .tar.gz
# on Linux and a .zip on Windows, all with the project's version.
include(GNUInstallDirs)

set(WEEKDAY_MAINTAINER "the weekday developers <weekday@example.org>" CACHE STRING
  "The maintainer named in the Debian package: Name <address>")

if(WIN32)
  # A folder to unpack anywhere: the program, README and licence side by side.
  set(weekday_bindir .)
  set(weekday_docdir .)
else()
  set(weekday_bindir ${CMAKE_INSTALL_BINDIR})
  set(weekday_docdir ${CMAKE_INSTALL_DOCDIR})
endif()

# Before any file: the folders the files go into, each one that is not there
# yet made 0755 whatever the umask of whoever installs. CMake would make them
# 0777 less the umask: 0700 under umask 077, and as root the README would be
# unreadable for every other user. Folders already there are left alone.
set(weekday_folders ${weekday_bindir} ${weekday_docdir}/docs)
if(NOT WIN32)
  list(APPEND weekday_folders ${CMAKE_INSTALL_MANDIR}/man1)
endif()
install(CODE "set(folders \"${weekday_folders}\")"
  SCRIPT cmake/install-folders.cmake COMPONENT program)

install(TARGETS weekday RUNTIME DESTINATION ${weekday_bindir} COMPONENT program)
install(FILES README.md DESTINATION ${weekday_docdir} COMPONENT program)
# What README links to, beside it as in the source tree: its links hold in
# both places.
install(DIRECTORY docs DESTINATION ${weekday_docdir} COMPONENT program)
# The Debian package carries the licence as its copyright file instead.
install(FILES LICENSE DESTINATION ${weekday_docdir} COMPONENT licence)

if(NOT WIN32)
  # The manual page, compressed as Debian wants it (gzip -9n: the best
  # compression, no name or time stamp), where gzip is here.
  set(manpage ${PROJECT_SOURCE_DIR}/docs/weekday.1)
  find_program(WEEKDAY_GZIP gzip)
  if(WEEKDAY_GZIP)
    set(gzipped ${PROJECT_BINARY_DIR}/weekday.1.gz)
    add_custom_command(OUTPUT ${gzipped}
      COMMAND ${CMAKE_COMMAND} -E copy ${manpage} ${PROJECT_BINARY_DIR}/weekday.1
      COMMAND ${WEEKDAY_GZIP} -9nf ${PROJECT_BINARY_DIR}/weekday.1
      DEPENDS ${manpage} VERBATIM)
    add_custom_target(weekday_manpage ALL DEPENDS ${gzipped})
    set(manpage ${gzipped})
  endif()
  install(FILES ${manpage} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT program)

  # The shell completions, where each shell looks for the prefix installed to
  # (none in a cross build).
  if(TARGET weekday_completion_files)
    install(CODE "set(completions \"${completions}\")\nset(datadir \"${CMAKE_INSTALL_DATADIR}\")"
      SCRIPT cmake/install-completions.cmake COMPONENT program)
  endif()

  # What only the Debian package has, left out of `cmake --install` and the
  # tarball: the copyright file and the changelog, in /usr/share/doc/weekday.
  # The copyright file has the licence's text in Debian's format, without its
  # title and copyright line, which are fields of their own there.
  file(READ LICENSE licence)
  string(FIND "${licence}" "Permission is hereby granted" start)
  string(SUBSTRING "${licence}" ${start} -1 licence)
  string(REGEX REPLACE "\n+$" "" licence "${licence}")
  string(REPLACE "\n\n" "\n.\n" licence "${licence}")
  string(REPLACE "\n" "\n " licence "${licence}")
  configure_file(cmake/debian/copyright.in debian/copyright @ONLY)
  configure_file(cmake/debian/changelog.in debian/changelog @ONLY)
  set(changelog ${PROJECT_BINARY_DIR}/debian/changelog)
  if(WEEKDAY_GZIP)
    add_custom_command(OUTPUT ${changelog}.gz
      COMMAND ${WEEKDAY_GZIP} -9nkf ${changelog}
      DEPENDS ${changelog} VERBATIM)
    add_custom_target(weekday_changelog ALL DEPENDS ${changelog}.gz)
    set(changelog ${changelog}.gz)
  endif()
  install(FILES ${PROJECT_BINARY_DIR}/debian/copyright ${changelog}
    DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)

  # dpkg-shlibdeps gives the package's dependencies from the program as
  # built: linked against the C library, the program depends on it; linked
  # fully statically, on nothing, and the package carries a lintian override
  # that says the static link is meant.
  find_program(WEEKDAY_READELF readelf)
  install(CODE "set(program \"$<TARGET_FILE:weekday>\")
    set(readelf \"${WEEKDAY_READELF}\")
    set(overrides \"${PROJECT_BINARY_DIR}/debian/lintian-overrides/weekday\")"
    SCRIPT cmake/debian/lintian-overrides.cmake COMPONENT debian EXCLUDE_FROM_ALL)
endif()

set(CPACK_PACKAGE_NAME weekday)
set(CPACK_PACKAGE_VENDOR "the weekday developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tells the day of the week of any date")
set(CPACK_PACKAGE_DESCRIPTION [[
A small console program: type a year, a month and a day, and it answers with
the date and the English name of its weekday, then asks whether to go on; or
give it the date on its command line. Weekdays follow the proleptic Gregorian
calendar with astronomical year numbering, right for every date of every
32-bit year, or the Julian calendar before a reform day of your choice. It
reads dates from a pipe as well as from the keyboard, fast.]])
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR DEB TGZ)
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${WEEKDAY_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# Chosen at packaging time, per generator: the .deb has the program and the
# Debian files, the archives what `cmake --install` installs.
# Every folder in a package 0755, whatever the umask it was built with.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/package-modes.cmake)

configure_file(cmake/cpack-project.cmake.in cpack-project.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/cpack-project.cmake)

include(CPack)
