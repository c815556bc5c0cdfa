# Manual pages and changelogs go compressed with gzip's best level and without a timestamp,
# as Debian's policy asks.
function(glyphstrip_gzip output input)
    add_custom_command(OUTPUT ${output}
        COMMAND gzip -9nc ${input} > ${output}
        DEPENDS ${input}
        VERBATIM)
endfunction()
