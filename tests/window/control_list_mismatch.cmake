# Compiles the control table with the list of controls and the table made to disagree, and fails
# unless each disagreement stops the compiler, and the table as it is compiles.
#
#   cmake -DCXX=<compiler> -DSOURCE=<source folder> -DWORK=<scratch folder> -P this-file

cmake_minimum_required(VERSION 3.25)

file(READ ${SOURCE}/window/control_table.cpp table)
file(READ ${SOURCE}/window/control_list.h list)

# Compiles the table with the given texts of the table and the list; gives the compiler's status
# and output.
function(compile name table_text list_text status_var output_var)
    set(folder ${WORK}/${name})
    file(MAKE_DIRECTORY ${folder}/window)
    file(WRITE ${folder}/window/control_table.cpp "${table_text}")
    file(WRITE ${folder}/window/control_list.h "${list_text}")
    # A window/ folder of its own, found before the source's, so that the table's header finds
    # this list and not the one in the source.
    file(COPY ${SOURCE}/window/control_table.h DESTINATION ${folder}/window)
    execute_process(
        COMMAND ${CXX} -std=c++17 -fsyntax-only -I${folder} -I${SOURCE}
                ${folder}/window/control_table.cpp
        RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    set(${status_var} ${status} PARENT_SCOPE)
    set(${output_var} "${output}" PARENT_SCOPE)
endfunction()

# Fails unless the text has the pattern in it.
function(replaced text pattern replacement result)
    string(FIND "${text}" "${pattern}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "no \"${pattern}\" to change")
    endif()
    string(REPLACE "${pattern}" "${replacement}" changed "${text}")
    set(${result} "${changed}" PARENT_SCOPE)
endfunction()

compile(unchanged "${table}" "${list}" status output)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the control table as it is does not compile:\n${output}")
endif()

set(differs "the control table and the list of controls differ")
replaced("${table}" "    label(Label3, form, {160, 16, 3, 16}, \"\"),\n" "" without_row)
replaced("${list}" "X(Label, Label3)" "X(Label, Label3) X(Label, Label4)" extra_control)
replaced("${table}" "label(Label3, form" "label(Label4, form" unlisted_row)
replaced("${table}" "label(Label3, form" "label(Button1, form" wrong_kind)
replaced("${table}" "label(Label1, form" "label(Label3, form" twice)

foreach(case IN ITEMS without_row extra_control unlisted_row wrong_kind twice)
    if(case STREQUAL "extra_control")
        compile(${case} "${table}" "${extra_control}" status output)
    else()
        compile(${case} "${${case}}" "${list}" status output)
    endif()
    if(status EQUAL 0)
        message(FATAL_ERROR "${case}: the control table compiles, though it and the list differ")
    endif()
    if(case MATCHES "without_row|extra_control|twice" AND NOT output MATCHES "${differs}")
        message(FATAL_ERROR "${case}: refused, but not for the difference:\n${output}")
    endif()
    message(STATUS "${case}: refused")
endforeach()
