# Run by `cmake --install` (and by CPack) with `completions`, the build's
# folder of shell completions (bash/weekday, zsh/_weekday, fish/weekday.fish),
# and `datadir`, the data folder the build was configured with (share, or
# what CMAKE_INSTALL_DATADIR says, relative to the prefix or absolute):
# installs each where that shell looks for the prefix installed to, which is
# known only now (`cmake --install --prefix` chooses it), each folder it makes
# 0755 and each file 0644 whatever the umask.
#
# Where Debian 12's shells, started as a user starts them, look:
#   bash-completion  XDG_DATA_DIRS (unset: /usr/local/share:/usr/share), each
#                    with bash-completion/completions, then the completions
#                    beside its own loader; for a prefix of one's own
#                    (~/.local), XDG_DATA_HOME's.
#   zsh              /usr/local/share/zsh/site-functions, zsh's own folder for
#                    a prefix, then /usr/share/zsh/vendor-completions, Debian's
#                    for its packages (it has no /usr/share/zsh/site-functions).
#   fish             /etc/fish/completions, the system administrator's, then
#                    vendor_completions.d in XDG_DATA_HOME/fish and in each
#                    XDG_DATA_DIRS/fish, but with XDG_DATA_DIRS unset (a login
#                    on a console or by ssh) only /usr/share/fish's: nothing
#                    under /usr/local. So what is installed there, by the
#                    administrator, goes where fish keeps the administrator's.
# Any other prefix is one's own (~/.local, /opt/weekday): share/ as for
# /usr/local, bash and fish finding it through XDG_DATA_HOME or XDG_DATA_DIRS,
# zsh once its site-functions is in fpath.
cmake_policy(VERSION 3.25)
string(REGEX REPLACE "(.)/+$" "\\1" prefix "${CMAKE_INSTALL_PREFIX}")  # /usr/ as /usr
if(IS_ABSOLUTE "${datadir}")
  set(share "${datadir}")
else()
  set(share "${prefix}/${datadir}")
endif()
if(prefix STREQUAL "/usr")
  set(zsh "${share}/zsh/vendor-completions")
else()
  set(zsh "${share}/zsh/site-functions")
endif()
if(prefix STREQUAL "/usr/local")
  set(fish "/etc/fish/completions")
else()
  set(fish "${share}/fish/vendor_completions.d")
endif()

set(folders "${share}/bash-completion/completions" "${zsh}" "${fish}")
include("${CMAKE_CURRENT_LIST_DIR}/install-folders.cmake")
foreach(file IN ITEMS "bash/weekday;${share}/bash-completion/completions" "zsh/_weekday;${zsh}"
                      "fish/weekday.fish;${fish}")
  list(GET file 0 name)
  list(GET file 1 folder)
  file(INSTALL "${completions}/${name}" DESTINATION "${folder}"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endforeach()
