# What `cmake --install` lays out under the prefix, and the Debian package CPack makes of the same:
#   lib/zebulo/                the program folder as bin/ has it: the two programs, the web host and
#                              the page viewer, the platform's libraries, the components, the skins,
#                              the sample game's folder and the default settings files (each target
#                              and drawing installs itself: cmake/Zebulo.cmake, tools/skin)
#   lib/zebulo/Trust/          the service's public key, when ZB_TRUST_KEY names one
#   bin/zebulo                 the lobby's launcher (a link: the lobby takes the folder of the file
#                              it runs from as its program folder)
#   share/applications/        the lobby's desktop entry
#   share/icons/hicolor/       the lobby's icon at the theme's sizes (tools/skin/desktop_icons)
# The installed programs write nothing into lib/zebulo: what they keep goes to the user's data
# folder, so one read-only install serves every user of the machine.

# The key the environment of `cmake --install` names in ZB_TRUST_KEY wins over this one.
set(ZB_TRUST_KEY "" CACHE FILEPATH
    "The service's key (PEM) whose signatures the installed programs trust; only its public half is installed")

# The launcher: a link made in the build, installed as a link.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/launchers)
file(CREATE_LINK ../${ZB_INSTALL_FOLDER}/zebulo ${CMAKE_BINARY_DIR}/launchers/zebulo SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/launchers/zebulo DESTINATION bin)

# The desktop entry runs the launcher of this prefix.
install(CODE "set(ZB_DESKTOP_ENTRY \"${CMAKE_CURRENT_LIST_DIR}/zebulo.desktop\")
    set(ZB_DESKTOP_BUILD \"${CMAKE_BINARY_DIR}/launchers\")
    include(\"${CMAKE_CURRENT_LIST_DIR}/install_desktop_entry.cmake\")")

install(CODE "set(ZB_TRUST_KEY \"${ZB_TRUST_KEY}\")
    set(ZB_TRUST_BUILD \"${CMAKE_BINARY_DIR}/launchers\")
    set(ZB_TRUST_TO \"${ZB_INSTALL_FOLDER}/Trust\")
    include(\"${CMAKE_CURRENT_LIST_DIR}/install_trust_key.cmake\")")

# The package's dependencies: the section "run" of tools/packages.txt.
file(STRINGS ${CMAKE_SOURCE_DIR}/tools/packages.txt package_lines)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/packages.txt)
set(section "")
set(run_packages)
foreach(line IN LISTS package_lines)
    if(line MATCHES "^# \\[([a-z]+)\\]")
        set(section ${CMAKE_MATCH_1})
    elseif(section STREQUAL "run" AND line MATCHES "^[a-z0-9][a-z0-9.+-]*$")
        list(APPEND run_packages ${line})
    endif()
endforeach()
list(JOIN run_packages ", " CPACK_DEBIAN_PACKAGE_DEPENDS)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the zebulo project")
set(CPACK_PACKAGE_CONTACT "zebulo maintainers <maintainers@zebulo.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Desktop client of an online board- and card-game service")
set(CPACK_PACKAGE_DESCRIPTION "The lobby (log-on, the games, rooms with their tables, chat and mail)
and the game frame that plays a table's game through its plug-in module, with the sample game.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
include(CPack)
