# Stored layouts compiled by formc at build time.

# glyphstrip_compile_form(OUT_VAR TEXT_FILE): compiles the text form TEXT_FILE (relative to the
# calling directory's sources) at build time into ${CMAKE_CURRENT_BINARY_DIR}/<name>.bin and
# sets OUT_VAR to that path. List the path among a target's sources or dependencies.
function(glyphstrip_compile_form out_var text_file)
    cmake_path(ABSOLUTE_PATH text_file BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}"
               OUTPUT_VARIABLE input)
    cmake_path(GET input STEM name)
    set(output "${CMAKE_CURRENT_BINARY_DIR}/${name}.bin")
    add_custom_command(OUTPUT "${output}"
        COMMAND formc text2bin "${input}" "${output}"
        DEPENDS formc "${input}"
        COMMENT "Compiling the stored layout ${name}"
        VERBATIM)
    set(${out_var} "${output}" PARENT_SCOPE)
endfunction()
