# The names of the thirteen entry points, read from the one list of them, device/entry_points.h,
# for what CMake writes or checks: the version script that exports them, the check of a DLL's
# export table. Usable from a project and from a script run with cmake -P.
set(zembra_entry_points_header ${CMAKE_CURRENT_LIST_DIR}/../device/entry_points.h)

function(zembra_entry_point_names result)
    file(READ ${zembra_entry_points_header} text)
    # The list's lines begin with blanks and "X(", then the name.
    string(REGEX MATCHALL "\n[ \t]+X\\([A-Za-z_][A-Za-z_0-9]*," entries "${text}")
    set(names)
    foreach(entry IN LISTS entries)
        string(REGEX REPLACE "^\n[ \t]+X\\(([A-Za-z_0-9]+),$" "\\1" name "${entry}")
        list(APPEND names ${name})
    endforeach()
    list(LENGTH names count)
    if(NOT count EQUAL 13)
        message(FATAL_ERROR "${zembra_entry_points_header}: ${count} entry points found, not 13")
    endif()
    set(${result} ${names} PARENT_SCOPE)
endfunction()

# Writes a linker version script to file that exports the entry points and nothing else.
function(zembra_write_entry_point_map file)
    zembra_entry_point_names(names)
    list(JOIN names "; " exported)
    file(CONFIGURE OUTPUT ${file} CONTENT
"/* Written by CMake from device/entry_points.h: the thirteen entry points and nothing else. */
{
    global: ${exported};
    local: *;
};
" @ONLY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${zembra_entry_points_header})
endfunction()
