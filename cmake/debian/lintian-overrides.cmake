# Run when the Debian package's files are installed, with `program` (the
# built program), `readelf` and `overrides` (the file to write) set. A program
# with no ELF interpreter is linked fully statically, on purpose: it needs no
# library and starts faster. The package then tells lintian so, under the tag
# lintian gives it: a static PIE looks to lintian like a shared library that
# names no libraries, a plain static program like a static binary.
cmake_policy(VERSION 3.25) # install scripts start with the oldest policies
execute_process(COMMAND "${readelf}" --file-header --program-headers "${program}"
  OUTPUT_VARIABLE headers COMMAND_ERROR_IS_FATAL ANY)
if(NOT headers MATCHES "INTERP")
  if(headers MATCHES "Type: +DYN")
    set(note "# A static PIE: a program, not a shared library, and it needs none.\n")
    string(APPEND note "weekday: shared-library-lacks-prerequisites [usr/bin/weekday]\n")
  else()
    set(note "# Linked statically on purpose: it needs no library, and starts faster.\n")
    string(APPEND note "weekday: statically-linked-binary [usr/bin/weekday]\n")
  endif()
  file(WRITE "${overrides}" "${note}")
  file(INSTALL "${overrides}" DESTINATION "${CMAKE_INSTALL_PREFIX}/share/lintian/overrides")
endif()
