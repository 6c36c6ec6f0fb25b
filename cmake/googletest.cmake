# GoogleTest for the tests: the system's package natively, and built from Debian's sources
# (the googletest package) when cross-building for Windows, where no prebuilt copy fits.
if(CMAKE_CROSSCOMPILING AND WIN32)
    set(ZEMBRA_GOOGLETEST_SOURCE_DIR /usr/src/googletest/googletest
        CACHE PATH "GoogleTest's sources, for cross builds")
    if(NOT EXISTS ${ZEMBRA_GOOGLETEST_SOURCE_DIR}/CMakeLists.txt)
        message(FATAL_ERROR "No GoogleTest sources in ${ZEMBRA_GOOGLETEST_SOURCE_DIR} "
                            "(Debian's googletest package puts them in /usr/src/googletest)")
    endif()
    set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    # SYSTEM: its headers are the compiler's business, not our warnings'.
    add_subdirectory(${ZEMBRA_GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest
                     EXCLUDE_FROM_ALL SYSTEM)
    # The tests are listed when CTest runs them, under Wine, rather than while building, so
    # that the build needs no Wine.
    set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
else()
    find_package(GTest REQUIRED)
endif()
include(GoogleTest)

# zembra_discover_tests(TARGET [gtest_discover_tests options]): the tests of a GoogleTest program
# registered with CTest. Listing them runs the program; under Wine on a busy machine that can take
# longer than the five seconds CMake allows by default, so it is given a minute.
function(zembra_discover_tests target)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 ${ARGN})
endfunction()
