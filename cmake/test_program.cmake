# zembra_test_paths(TARGET [Z_DRIVE] NAME=LIBRARY...): tells a test program where the files it
# loads or runs are, each as the definition NAME="path", and builds them before it. LIBRARY is a
# target, whose file is meant (a library built by commands of its own names its file in the
# property ZEMBRA_LIBRARY_FILE), or a full path, taken as it is. With Z_DRIVE, in a Windows build
# run under Wine, each path starts with the drive Z:, the root of the build machine's file
# system, for the programs that take full paths only.
function(zembra_test_paths target)
    cmake_parse_arguments(PARSE_ARGV 1 TEST "Z_DRIVE" "" "")
    set(drive "")
    if(TEST_Z_DRIVE AND WIN32 AND CMAKE_HOST_UNIX)
        set(drive "Z:")
    endif()
    foreach(path IN LISTS TEST_UNPARSED_ARGUMENTS)
        string(REGEX MATCH "^([A-Z_]+)=(.+)$" whole "${path}")
        if(NOT whole)
            message(FATAL_ERROR "${target}: ${path} is not NAME=LIBRARY")
        endif()
        set(name ${CMAKE_MATCH_1})
        set(library ${CMAKE_MATCH_2})
        if(TARGET ${library})
            get_target_property(file ${library} ZEMBRA_LIBRARY_FILE)
            if(NOT file)
                set(file $<TARGET_FILE:${library}>)
            endif()
            add_dependencies(${target} ${library})
        elseif(IS_ABSOLUTE ${library})
            set(file ${library})
        else()
            message(FATAL_ERROR "${target}: ${library} is neither a target nor a full path")
        endif()
        target_compile_definitions(${target} PRIVATE ${name}="${drive}${file}")
    endforeach()
endfunction()

# zembra_test_program(NAME SOURCES files... [LIBRARIES targets...] [PATHS NAME=LIBRARY...]
#                     [Z_DRIVE] [DEFINITIONS definitions...] [DEPENDS targets...]
#                     [POSIX_ENVIRONMENT] [TEST_PREFIX prefix] [TEST_PROPERTIES properties...]):
# a GoogleTest program linked with the LIBRARIES and GoogleTest's main, given the PATHS as
# zembra_test_paths gives them and the further DEFINITIONS, built after the DEPENDS, its tests
# registered with CTest (under TEST_PREFIX, with TEST_PROPERTIES). POSIX_ENVIRONMENT: the
# program sets the environment with POSIX's setenv and unsetenv, which MinGW lacks.
function(zembra_test_program name)
    cmake_parse_arguments(PARSE_ARGV 1 TEST "Z_DRIVE;POSIX_ENVIRONMENT" "TEST_PREFIX"
                          "SOURCES;LIBRARIES;PATHS;DEFINITIONS;DEPENDS;TEST_PROPERTIES")
    if(TEST_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "zembra_test_program(${name}): unknown ${TEST_UNPARSED_ARGUMENTS}")
    endif()
    add_executable(${name} ${TEST_SOURCES})
    target_link_libraries(${name} PRIVATE ${TEST_LIBRARIES} GTest::gtest_main)
    set(drive)
    if(TEST_Z_DRIVE)
        set(drive Z_DRIVE)
    endif()
    zembra_test_paths(${name} ${drive} ${TEST_PATHS})
    if(TEST_DEFINITIONS)
        target_compile_definitions(${name} PRIVATE ${TEST_DEFINITIONS})
    endif()
    if(TEST_DEPENDS)
        add_dependencies(${name} ${TEST_DEPENDS})
    endif()
    if(TEST_POSIX_ENVIRONMENT AND MINGW)
        target_compile_options(${name} PRIVATE
            -include ${PROJECT_SOURCE_DIR}/tests/support/posix_environment.h)
    endif()
    set(discovery)
    if(TEST_TEST_PREFIX)
        list(APPEND discovery TEST_PREFIX ${TEST_TEST_PREFIX})
    endif()
    if(TEST_TEST_PROPERTIES)
        list(APPEND discovery PROPERTIES ${TEST_TEST_PROPERTIES})
    endif()
    zembra_discover_tests(${name} ${discovery})
endfunction()
