# Client code of Wayland protocols, generated from their XML by wayland-scanner at build time.
find_program(WAYLAND_SCANNER wayland-scanner REQUIRED)

# glyphstrip_wayland_protocol(TARGET XML): adds the client header and glue code of one protocol
# to TARGET, whose users then include "<name>-client-protocol.h".
function(glyphstrip_wayland_protocol target xml)
    get_filename_component(name ${xml} NAME_WE)
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/protocols)
    add_custom_command(
        OUTPUT ${dir}/${name}-client-protocol.h ${dir}/${name}-protocol.c
        COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
        COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${dir}/${name}-client-protocol.h
        COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${dir}/${name}-protocol.c
        DEPENDS ${xml}
        VERBATIM)
    target_sources(${target} PRIVATE ${dir}/${name}-client-protocol.h ${dir}/${name}-protocol.c)
    target_include_directories(${target} PUBLIC ${dir})
endfunction()
