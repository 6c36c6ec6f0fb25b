include(${CMAKE_CURRENT_LIST_DIR}/entry_point_names.cmake)

# The version script that exports the entry points and nothing else.
set(zembra_entry_point_map ${PROJECT_BINARY_DIR}/entry_points.map)
zembra_write_entry_point_map(${zembra_entry_point_map})

# Makes target a library of the thirteen entry points under the programmer library's own file
# name (libzembra.so, zembra.dll) that exports those names and nothing else.
function(zembra_entry_point_library target)
    set_target_properties(${target} PROPERTIES
        OUTPUT_NAME zembra
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON
    )
    set(map ${zembra_entry_point_map})
    if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
        target_link_options(${target} PRIVATE -Wl,--version-script=${map})
        set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${map})
    endif()
    if(WIN32)
        set_target_properties(${target} PROPERTIES PREFIX "")
        # __stdcall names are decorated (QOpenZembra@4) unless the linker strips the suffix.
        if(MINGW AND CMAKE_SIZEOF_VOID_P EQUAL 4)
            target_link_options(${target} PRIVATE -Wl,--kill-at)
        endif()
    endif()
endfunction()
