# Installs the files one drawing of the skin wrote, as its stamp lists them (one path below
# ZB_SKIN_FROM a line), to ZB_SKIN_TO below the install prefix, each in its folder.
file(STRINGS "${ZB_SKIN_STAMP}" written ENCODING UTF-8)
foreach(relative IN LISTS written)
    get_filename_component(folder "${relative}" DIRECTORY)
    file(INSTALL "${ZB_SKIN_FROM}/${relative}" DESTINATION "${CMAKE_INSTALL_PREFIX}/${ZB_SKIN_TO}/${folder}")
endforeach()
