# Client code of Wayland protocols, generated from their XML by wayland-scanner at build time.
find_program(WAYLAND_SCANNER wayland-scanner REQUIRED)

# glyphstrip_wayland_protocol(TARGET XML [CODE_ONLY]): adds the glue code of one protocol and,
# unless CODE_ONLY, its client header to TARGET, whose users then include
# "<name>-client-protocol.h".
function(glyphstrip_wayland_protocol target xml)
    cmake_parse_arguments(PARSE_ARGV 2 arg "CODE_ONLY" "" "")
    get_filename_component(name ${xml} NAME_WE)
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/protocols)
    set(code ${dir}/${name}-protocol.c)
    set(header ${dir}/${name}-client-protocol.h)
    set(outputs ${code})
    set(commands COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${code})
    if(NOT arg_CODE_ONLY)
        list(APPEND outputs ${header})
        list(APPEND commands COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${header})
    endif()
    add_custom_command(
        OUTPUT ${outputs}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
        ${commands}
        DEPENDS ${xml}
        VERBATIM)
    target_sources(${target} PRIVATE ${outputs})
    target_include_directories(${target} PUBLIC ${dir})
endfunction()
