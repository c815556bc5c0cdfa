# Resources compiled into a target's code by glyphstrip_rescomp at build time.

# glyphstrip_embed_resources(<target> LIST_FILE <list> [FUNCTION <name>] [DEPENDS <item>...])
#
# Compiles the resources named in <list> (format: glyphstrip_rescomp --help) into <target>,
# defining `const vcl::ResourceTable& <name>()` (default EmbeddedResources; may be
# namespace-qualified); <target> must link glyphstrip_vcl. The list is first configured with
# @ONLY, so @VAR@ stands for a CMake variable, such as the absolute path of a file made in the
# build tree. Relative paths are taken from the list's own folder. The embedding runs again when
# the list or any file it names changes; DEPENDS adds files or targets that must be built first,
# such as the custom command or target producing a listed build-tree file.
function(glyphstrip_embed_resources target)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "LIST_FILE;FUNCTION" "DEPENDS")
    if(NOT ARG_LIST_FILE)
        message(FATAL_ERROR "glyphstrip_embed_resources(${target}) needs LIST_FILE")
    endif()
    if(NOT ARG_FUNCTION)
        set(ARG_FUNCTION EmbeddedResources)
    endif()
    cmake_path(ABSOLUTE_PATH ARG_LIST_FILE NORMALIZE OUTPUT_VARIABLE list)
    cmake_path(GET list PARENT_PATH base)
    cmake_path(GET list FILENAME list_name)
    set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources)
    set(configured ${out_dir}/${list_name})
    set(source ${out_dir}/EmbeddedResources.cpp)
    configure_file(${list} ${configured} @ONLY)
    add_custom_command(
        OUTPUT ${source}
        COMMAND glyphstrip_rescomp --function ${ARG_FUNCTION} --base ${base}
                --depfile ${source}.d ${configured} ${source}
        DEPENDS glyphstrip_rescomp ${configured} ${ARG_DEPENDS}
        DEPFILE ${source}.d
        COMMENT "Embedding the resources of ${target}"
        VERBATIM)
    target_sources(${target} PRIVATE ${source})
endfunction()
