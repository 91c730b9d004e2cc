# Installs the lobby's desktop entry with the launcher of the install's prefix in Exec and TryExec
# (a prefix that is not on the PATH still starts from the menu).
file(READ "${ZB_DESKTOP_ENTRY}" entry)
foreach(key Exec TryExec)
    string(REPLACE "\n${key}=zebulo\n" "\n${key}=${CMAKE_INSTALL_PREFIX}/bin/zebulo\n" entry "${entry}")
endforeach()
# Written in a folder of this destination's own (two installs of one build may run at once), and
# removed again.
string(MD5 destination "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(written "${ZB_DESKTOP_BUILD}/${destination}/zebulo.desktop")
file(WRITE "${written}" "${entry}")
file(INSTALL "${written}" DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications")
file(REMOVE_RECURSE "${ZB_DESKTOP_BUILD}/${destination}")
