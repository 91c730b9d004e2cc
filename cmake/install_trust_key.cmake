# Installs the public half of ZB_TRUST_KEY (a private or a public key in PEM) as the program folder's
# Trust/service.pem, with the Trust.ini that names it. Without a key nothing is installed there, and
# the installed programs load and run no downloaded code. ZB_TRUST_KEY of the environment of
# `cmake --install` wins over the build's setting.
if(DEFINED ENV{ZB_TRUST_KEY})
    set(ZB_TRUST_KEY "$ENV{ZB_TRUST_KEY}")
endif()
if(ZB_TRUST_KEY STREQUAL "")
    message(STATUS "No trust key (ZB_TRUST_KEY): the installed programs trust no downloaded code")
    return()
endif()
# Made in a folder of this destination's own (two installs of one build may run at once), and
# removed again.
string(MD5 destination "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(made "${ZB_TRUST_BUILD}/${destination}")
file(MAKE_DIRECTORY "${made}")
set(public "${made}/service.pem")
execute_process(COMMAND openssl pkey -in "${ZB_TRUST_KEY}" -pubout -out "${public}"
    RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
if(failed)
    execute_process(COMMAND openssl pkey -pubin -in "${ZB_TRUST_KEY}" -pubout -out "${public}"
        RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
endif()
if(failed)
    message(FATAL_ERROR "ZB_TRUST_KEY ${ZB_TRUST_KEY} is not a key openssl reads")
endif()
file(WRITE "${made}/Trust.ini" "[Frame]\r\nTrustKey=service.pem\r\n")
file(INSTALL "${public}" "${made}/Trust.ini" DESTINATION "${CMAKE_INSTALL_PREFIX}/${ZB_TRUST_TO}")
file(REMOVE_RECURSE "${made}")
