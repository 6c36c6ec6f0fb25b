# Reads the tables of Windows programs and DLLs that objdump -p shows, and fails on the first
# file whose tables are not as they should be.
#
#   cmake -DOBJDUMP=<objdump> -DCHECK=exports -DFILES=<dll> [-DWITHOUT=<names>] -P this-file
#       the DLL exports the entry points less those in WITHOUT, each by its plain name (no
#       QOpenZembra@4) and nothing besides, not even by ordinal alone
#   cmake -DOBJDUMP=<objdump> -DCHECK=imports -DFILES=<files> -P this-file
#       each file imports only libraries that every Windows has, none of the compiler's runtimes

cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/entry_point_names.cmake)
zembra_entry_point_names(entry_points)
set(system_libraries
    kernel32.dll user32.dll gdi32.dll comctl32.dll advapi32.dll shell32.dll ole32.dll oleaut32.dll
    msvcrt.dll ntdll.dll ws2_32.dll bcrypt.dll)

function(read_tables file result)
    if(NOT EXISTS "${file}")
        message(FATAL_ERROR "${file}: no such file")
    endif()
    execute_process(COMMAND ${OBJDUMP} -p ${file}
                    OUTPUT_VARIABLE text ERROR_VARIABLE errors RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${OBJDUMP} -p ${file} failed (${status}): ${errors}")
    endif()
    set(${result} "${text}" PARENT_SCOPE)
endfunction()

function(check_exports file)
    read_tables(${file} text)
    set(expected ${entry_points})
    if(WITHOUT)
        list(REMOVE_ITEM expected ${WITHOUT})
    endif()
    string(REGEX MATCH "\n\\[Ordinal/Name Pointer\\] Table\n(\t[^\n]*\n)*" names_table "${text}")
    string(REGEX MATCHALL "\t\\[ *[0-9]+\\] [^\n]*" lines "${names_table}")
    set(names)
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^\t\\[ *[0-9]+\\] " "" name "${line}")
        list(APPEND names "${name}")
    endforeach()
    # One line for each address, named or not; no brackets in the match, which would keep the
    # list from splitting.
    string(REGEX MATCHALL "\\+base" addresses "${text}")
    list(LENGTH addresses address_count)
    list(LENGTH names name_count)
    list(SORT names)
    list(SORT expected)
    if(NOT names STREQUAL expected)
        list(JOIN names " " shown)
        list(JOIN expected " " wanted)
        message(FATAL_ERROR "${file} exports: ${shown}\nexpected exactly: ${wanted}")
    endif()
    if(NOT address_count EQUAL name_count)
        message(FATAL_ERROR "${file} has ${address_count} exports, ${name_count} of them named")
    endif()
    list(JOIN names " " shown)
    message(STATUS "${file} exports ${shown}")
endfunction()

function(check_imports file)
    read_tables(${file} text)
    string(REGEX MATCHALL "\tDLL Name: [^\n]*" lines "${text}")
    if(NOT lines)
        message(FATAL_ERROR "${file} imports nothing: not a Windows program or DLL?")
    endif()
    set(names)
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^\tDLL Name: " "" name "${line}")
        string(TOLOWER "${name}" lower)
        if(NOT lower IN_LIST system_libraries)
            message(FATAL_ERROR "${file} imports ${name}, which Windows does not have")
        endif()
        list(APPEND names "${name}")
    endforeach()
    list(JOIN names " " shown)
    message(STATUS "${file} imports ${shown}")
endfunction()

if(NOT OBJDUMP OR NOT FILES)
    message(FATAL_ERROR "OBJDUMP and FILES are needed")
endif()
foreach(file IN LISTS FILES)
    if(CHECK STREQUAL "exports")
        check_exports(${file})
    elseif(CHECK STREQUAL "imports")
        check_imports(${file})
    else()
        message(FATAL_ERROR "CHECK is exports or imports, not '${CHECK}'")
    endif()
endforeach()
