# The hardening Debian's dpkg-buildflags gives a package built with hardening=+all: the strong
# stack protector, fortified C library functions, format checks, a position-independent
# executable, and relocations resolved at start-up and then made read-only. A packager's own
# flags come first and may choose differently; this only fills in what they leave out.
option(GLYPHSTRIP_HARDENING "Build with the stack protector, fortified functions, PIE and RELRO" ON)
if(GLYPHSTRIP_HARDENING)
    include(CheckPIESupported)
    check_pie_supported()
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
    # The fortified functions need the optimiser, and a level the packager chose stands.
    if(NOT "${CMAKE_CXX_FLAGS} ${CMAKE_C_FLAGS}" MATCHES "_FORTIFY_SOURCE")
        add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
    endif()
    add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()

# glyphstrip_drop_compiler_notes(TARGET): removes the .comment section, where the compiler and
# the C library's start files name themselves, from TARGET once it is linked. It says nothing
# at run time, and leaving it ties the installed executable to the exact compiler release.
function(glyphstrip_drop_compiler_notes target)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment $<TARGET_FILE:${target}>
        VERBATIM)
endfunction()
