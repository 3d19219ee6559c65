# Run by CPack once the files of a package are in its staging folder, before
# it packs them. The folders that installing made there have the modes the
# umask of whoever builds gave them (0700 under umask 077, for a folder like
# usr/bin); in a package they are 0755, as every folder on the target is.
# The files keep the modes the install rules gave them (0755, 0644).
cmake_policy(VERSION 3.25)
file(GLOB_RECURSE folders LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(folder IN LISTS folders)
  if(IS_DIRECTORY "${folder}" AND NOT IS_SYMLINK "${folder}")
    file(CHMOD "${folder}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
      GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()
