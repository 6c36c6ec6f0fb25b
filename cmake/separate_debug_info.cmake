# zembra_separate_debug_info(TARGET): the target's debugging information goes to a file of its
# own beside it (TARGET's file name plus .debug), which a debugger finds through the link left in
# it; the file itself stays small. Under Wine the sections an executable carries count in its
# working set. Nothing is done without objcopy.
function(zembra_separate_debug_info target)
    if(NOT CMAKE_OBJCOPY)
        return()
    endif()
    set(file $<TARGET_FILE:${target}>)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_OBJCOPY} --only-keep-debug ${file} ${file}.debug
        COMMAND ${CMAKE_OBJCOPY} --strip-debug --add-gnu-debuglink=${file}.debug ${file}
        WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>
        VERBATIM)
endfunction()
