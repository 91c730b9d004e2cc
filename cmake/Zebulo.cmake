# Build conventions shared by every target of the project.

# Executables, components and the platform's shared libraries land in one folder: it is the
# program folder that the programs look in for their components, skins and game folders.
set(ZB_BIN_DIR ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${ZB_BIN_DIR})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${ZB_BIN_DIR})
set(CMAKE_BUILD_RPATH "$ORIGIN")
set(CMAKE_INSTALL_RPATH "$ORIGIN")
# The installed program folder (cmake --install, the Debian package): below the prefix, with the
# lobby's launcher in bin/ (cmake/Install.cmake). The programs, their libraries, the components and
# the sample game install there in the layout bin/ has.
set(ZB_INSTALL_FOLDER lib/${PROJECT_NAME})

# The build type that the tests run on.
set(CMAKE_CXX_FLAGS_ASAN "-O1 -g -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined"
    CACHE STRING "Flags of the sanitizer build" FORCE)
set(CMAKE_C_FLAGS_ASAN "${CMAKE_CXX_FLAGS_ASAN}" CACHE STRING "Flags of the sanitizer build" FORCE)
set(CMAKE_EXE_LINKER_FLAGS_ASAN "-fsanitize=address,undefined" CACHE STRING "" FORCE)
set(CMAKE_SHARED_LINKER_FLAGS_ASAN "-fsanitize=address,undefined" CACHE STRING "" FORCE)
set(CMAKE_MODULE_LINKER_FLAGS_ASAN "-fsanitize=address,undefined" CACHE STRING "" FORCE)
# The thread-checking build: the threaded test programs run on it (test.sh), never the whole tree.
set(CMAKE_CXX_FLAGS_TSAN "-O1 -g -fno-omit-frame-pointer -fsanitize=thread" CACHE STRING "Flags of the thread-checking build" FORCE)
set(CMAKE_C_FLAGS_TSAN "${CMAKE_CXX_FLAGS_TSAN}" CACHE STRING "Flags of the thread-checking build" FORCE)
set(CMAKE_EXE_LINKER_FLAGS_TSAN "-fsanitize=thread" CACHE STRING "" FORCE)
set(CMAKE_SHARED_LINKER_FLAGS_TSAN "-fsanitize=thread" CACHE STRING "" FORCE)
set(CMAKE_MODULE_LINKER_FLAGS_TSAN "-fsanitize=thread" CACHE STRING "" FORCE)

# The interpreter of the Python test servers: Debian's, because the test packages are Debian's.
if(EXISTS /usr/bin/python3)
    set(ZB_PYTHON /usr/bin/python3)
else()
    find_program(ZB_PYTHON python3 REQUIRED)
endif()

add_library(zb_options INTERFACE)
target_compile_options(zb_options INTERFACE -Wall -Wextra)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # Narrow strings inside the programs are GBK, as on the original platform.
    target_compile_options(zb_options INTERFACE -Werror -fexec-charset=GBK -finput-charset=UTF-8)
endif()
# clang knows no execution character set but UTF-8; it builds only the fuzz targets, where the
# texts are never shown and their encoding does not matter, and its extra warnings do not stop it.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # The framework's controls give Create arguments of their own and hide the window's Create on
    # purpose, as the framework the system is written against does.
    target_compile_options(zb_options INTERFACE -Wno-overloaded-virtual)
endif()

# In the fuzz build every target carries the fuzzer's coverage instrumentation, so that a fuzz
# target learns from the code it drives, libraries included, and not only from its harness.
if(ZB_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# zb_library(NAME [SHARED|STATIC] SOURCES ... [DEPS ...] [PUBLIC_DEPS ...])
# The platform's libraries are SHARED so that the programs, their components and the game modules
# share one window table, one set of queues and one clock. The system's own code is STATIC.
function(zb_library name)
    cmake_parse_arguments(ARG "SHARED;STATIC" "" "SOURCES;DEPS;PUBLIC_DEPS" ${ARGN})
    if(NOT ARG_SOURCES)
        return() # a folder whose first file is still to come
    endif()
    set(kind STATIC)
    if(ARG_SHARED)
        set(kind SHARED)
    endif()
    add_library(${name} ${kind} ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE zb_options ${ARG_DEPS} PUBLIC ${ARG_PUBLIC_DEPS})
    # The shared libraries of the system go with the programs; the test peers' (tools/) do not.
    if(ARG_SHARED AND NOT CMAKE_CURRENT_SOURCE_DIR MATCHES "^${CMAKE_SOURCE_DIR}/(tests|bench|fuzz|tools)(/|$)")
        install(TARGETS ${name} LIBRARY DESTINATION ${ZB_INSTALL_FOLDER})
    endif()
endfunction()

# zb_program(NAME [INSTALL] SOURCES ... DEPS ...)
# INSTALL: one of the programs of the program folder, installed with it.
function(zb_program name)
    cmake_parse_arguments(ARG "INSTALL" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE zb_options ${ARG_DEPS})
    if(ARG_INSTALL)
        install(TARGETS ${name} RUNTIME DESTINATION ${ZB_INSTALL_FOLDER})
    endif()
endfunction()

# zb_test(NAME SOURCES ... DEPS ... [ENV VAR=VALUE ...] [LOCK NAME])
# LOCK: tests of the same lock never run at the same time (ctest RESOURCE_LOCK).
# A test that links zb_xvfb_session drives a real X display and is labelled "display", else "headless".
# A GoogleTest executable whose tests ctest discovers one by one.
function(zb_test name)
    if(NOT ZB_TESTS)
        return()
    endif()
    cmake_parse_arguments(ARG "" "LOCK" "SOURCES;DEPS;ENV" ${ARGN})
    if(NOT ARG_SOURCES)
        return()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE zb_options ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
    target_compile_definitions(${name} PRIVATE
        ZB_SOURCE_DIR="${CMAKE_SOURCE_DIR}" ZB_BIN_DIR="${ZB_BIN_DIR}" ZB_PYTHON="${ZB_PYTHON}")
    set(lock)
    if(ARG_LOCK)
        set(lock RESOURCE_LOCK ${ARG_LOCK})
    endif()
    # Tests that drive a real X display carry the label "display", the others "headless" (ctest -L).
    set(labels LABELS headless)
    if("zb_xvfb_session" IN_LIST ARG_DEPS)
        set(labels LABELS display)
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "PLATFORM_DISPLAY=headless;${ARG_ENV}" ${lock} ${labels} ${ZB_TEST_CHECKS})
endfunction()

# What every test carries: a sanitizer's leak report in its output, from the test program or from a
# program it started (their standard error is the test's), fails it; and the check that the tests
# leave the build's program folder as they found it (the fixture of tests/support).
set(ZB_TEST_CHECKS FAIL_REGULAR_EXPRESSION "ERROR: LeakSanitizer" FIXTURES_REQUIRED program_folder)

# zb_checked_tests(): gives the tests added with add_test in the calling folder what zb_test gives
# its own.
function(zb_checked_tests)
    get_property(tests DIRECTORY PROPERTY TESTS)
    if(tests)
        set_tests_properties(${tests} PROPERTIES ${ZB_TEST_CHECKS})
    endif()
endfunction()

# zb_benchmark(NAME SOURCES ... DEPS ...): a Google Benchmark program; not run as a test.
function(zb_benchmark name)
    if(NOT ZB_TESTS)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    find_package(benchmark REQUIRED)
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE zb_options ${ARG_DEPS} benchmark::benchmark)
    target_compile_definitions(${name} PRIVATE ZB_SOURCE_DIR="${CMAKE_SOURCE_DIR}" ZB_PYTHON="${ZB_PYTHON}")
endfunction()

# zb_fuzz_target(NAME SOURCES ... DEPS ...): a libFuzzer target, built only with ZB_FUZZ (clang).
function(zb_fuzz_target name)
    if(NOT ZB_FUZZ)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE zb_options ${ARG_DEPS} -fsanitize=fuzzer)
    set_property(GLOBAL APPEND PROPERTY ZB_FUZZ_TARGETS ${name})
endfunction()

# Adds every folder below the given roots that has a CMakeLists.txt and no ancestor (below the
# source root) with one.
function(zb_add_source_folders)
    foreach(root ${ARGN})
        file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${root}/CMakeLists.txt)
        list(SORT lists)
        foreach(list_file ${lists})
            get_filename_component(dir ${list_file} DIRECTORY)
            set(parent ${dir})
            set(owned_above FALSE)
            while(TRUE)
                get_filename_component(parent ${parent} DIRECTORY)
                string(LENGTH "${parent}" parent_length)
                string(LENGTH "${CMAKE_SOURCE_DIR}" root_length)
                if(parent_length LESS_EQUAL root_length)
                    break()
                endif()
                if(EXISTS ${parent}/CMakeLists.txt)
                    set(owned_above TRUE)
                    break()
                endif()
            endwhile()
            if(NOT owned_above)
                add_subdirectory(${dir})
            endif()
        endforeach()
    endforeach()
endfunction()

# zb_version_record(TARGET VERSION a.b.c.d [PRODUCT_VERSION a.b.c.d] [LANGUAGE 0x0804] [CODE_PAGE 936]
#                   [STRINGS key value ...])
# Writes the version record of platform/sys/VersionInfoRecord.h into a program or module: a
# generated source that places it in a note section. The texts are compiled as GBK.
function(zb_version_record target)
    cmake_parse_arguments(ARG "" "VERSION;PRODUCT_VERSION;LANGUAGE;CODE_PAGE" "STRINGS" ${ARGN})
    if(NOT ARG_PRODUCT_VERSION)
        set(ARG_PRODUCT_VERSION ${ARG_VERSION})
    endif()
    if(NOT ARG_LANGUAGE)
        set(ARG_LANGUAGE 0x0804)
    endif()
    if(NOT ARG_CODE_PAGE)
        set(ARG_CODE_PAGE 936)
    endif()
    foreach(kind VERSION PRODUCT_VERSION)
        if(NOT ARG_${kind} MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)\\.([0-9]+)$")
            message(FATAL_ERROR "zb_version_record(${target}): ${kind} must be a.b.c.d")
        endif()
        math(EXPR ${kind}_MS "(${CMAKE_MATCH_1} << 16) | ${CMAKE_MATCH_2}" OUTPUT_FORMAT HEXADECIMAL)
        math(EXPR ${kind}_LS "(${CMAKE_MATCH_3} << 16) | ${CMAKE_MATCH_4}" OUTPUT_FORMAT HEXADECIMAL)
    endforeach()
    set(strings "")
    list(LENGTH ARG_STRINGS count)
    math(EXPR odd "${count} % 2")
    if(odd)
        message(FATAL_ERROR "zb_version_record(${target}): STRINGS takes key and value pairs")
    endif()
    set(index 0)
    while(index LESS count)
        math(EXPR next "${index} + 1")
        list(GET ARG_STRINGS ${index} key)
        list(GET ARG_STRINGS ${next} value)
        foreach(text key value)
            string(REPLACE "\\" "\\\\" ${text} "${${text}}")
            string(REPLACE "\"" "\\\"" ${text} "${${text}}")
            string(REPLACE "\n" "\\n" ${text} "${${text}}")
        endforeach()
        string(APPEND strings "    {\"${key}\", \"${value}\"},\n")
        math(EXPR index "${index} + 2")
    endwhile()
    if(strings STREQUAL "")
        set(strings "    {\"\", \"\"},\n")
        set(used 0)
    else()
        set(used "std::size(kStrings)")
    endif()
    set(file ${CMAKE_CURRENT_BINARY_DIR}/${target}_version_record.cpp)
    file(GENERATE OUTPUT ${file} CONTENT "// Generated by zb_version_record.
#include \"platform/sys/VersionInfoRecord.h\"

#include <iterator>

namespace {
constexpr platform::version::StringValue kStrings[] = {
${strings}};
constexpr platform::version::RecordSpec kSpec{${VERSION_MS}, ${VERSION_LS}, ${PRODUCT_VERSION_MS}, ${PRODUCT_VERSION_LS},
    ${ARG_LANGUAGE}, ${ARG_CODE_PAGE}, std::span(kStrings, ${used})};
ZB_VERSION_RECORD(kSpec);
} // namespace
")
    target_sources(${target} PRIVATE ${file})
endfunction()

# zb_module(NAME FILE_NAME <file name> SOURCES ... [DEPS ...] [FOLDER <folder below bin>]
#           [VERSION a.b.c.d [PRODUCT_VERSION a.b.c.d] [STRINGS key value ...]] [INSTALL])
# A component or game module: a shared object named as the system's code names it ("Korrin" or
# "Korrin.dll" gives Korrin.so, which LoadLibrary("Korrin.dll") finds), in the program folder or
# a folder below it, with a version record when VERSION is given. The modules of the system's own
# folders are installed with the programs, in the same folder; of tools/ only those marked INSTALL
# (the sample game: its test peers stay in the build).
function(zb_module name)
    cmake_parse_arguments(ARG "INSTALL" "FILE_NAME;FOLDER;VERSION;PRODUCT_VERSION" "SOURCES;DEPS;STRINGS" ${ARGN})
    string(REGEX REPLACE "\\.[dD][lL][lL]$" "" file_name "${ARG_FILE_NAME}")
    add_library(${name} MODULE ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE zb_options ${ARG_DEPS})
    set_target_properties(${name} PROPERTIES PREFIX "" OUTPUT_NAME "${file_name}" SUFFIX ".so")
    if(ARG_FOLDER)
        # The platform's libraries stay in bin: the module finds them that many folders up.
        string(REGEX REPLACE "[^/]+" ".." up "${ARG_FOLDER}")
        set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${ZB_BIN_DIR}/${ARG_FOLDER}
            BUILD_RPATH "$ORIGIN/${up}" INSTALL_RPATH "$ORIGIN/${up}")
    endif()
    if(ARG_VERSION)
        zb_version_record(${name} VERSION ${ARG_VERSION} PRODUCT_VERSION ${ARG_PRODUCT_VERSION} STRINGS ${ARG_STRINGS})
    endif()
    # What the programs load at run time, for the target that builds what the demo runs (tools/demo).
    if(NOT CMAKE_CURRENT_SOURCE_DIR MATCHES "^${CMAKE_SOURCE_DIR}/(tests|bench|fuzz)(/|$)")
        set_property(GLOBAL APPEND PROPERTY ZB_PROGRAM_MODULES ${name})
        if(ARG_INSTALL OR NOT CMAKE_CURRENT_SOURCE_DIR MATCHES "^${CMAKE_SOURCE_DIR}/tools(/|$)")
            set(destination ${ZB_INSTALL_FOLDER})
            if(ARG_FOLDER)
                string(APPEND destination /${ARG_FOLDER})
            endif()
            install(TARGETS ${name} LIBRARY DESTINATION ${destination})
        endif()
    endif()
endfunction()
