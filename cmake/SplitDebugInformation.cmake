# glyphstrip_split_debug_information(TARGET): once TARGET is linked, moves its debug information
# into TARGET.debug beside it and leaves in it the name and checksum of that file
# (.gnu_debuglink), which gdb, valgrind and the sanitizers' symbolizers follow. A desktop may
# read a starting program's executable whole before it answers it (KWin reads /proc/PID/exe to
# tell which application connected), so the debug information must not travel in it.
function(glyphstrip_split_debug_information target)
    set(executable $<TARGET_FILE:${target}>)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_OBJCOPY} --only-keep-debug ${executable} ${executable}.debug
        COMMAND ${CMAKE_OBJCOPY} --strip-debug --add-gnu-debuglink=${executable}.debug
                ${executable}
        VERBATIM)
endfunction()
