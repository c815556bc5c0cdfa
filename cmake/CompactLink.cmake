# Each function and object in its own section, so that the linker leaves out what nothing reaches,
# and the relative relocations packed into a bitmap the loader applies in one pass: the program
# the kernel maps and the loader walks at every start shrinks by about a third.
option(GLYPHSTRIP_COMPACT_LINK "Link without unreached code and with packed relative relocations" ON)
if(GLYPHSTRIP_COMPACT_LINK)
    include(CheckLinkerFlag)
    add_compile_options(-ffunction-sections -fdata-sections)
    add_link_options(LINKER:--gc-sections)
    check_linker_flag(CXX LINKER:-z,pack-relative-relocs GLYPHSTRIP_HAVE_PACKED_RELOCATIONS)
    if(GLYPHSTRIP_HAVE_PACKED_RELOCATIONS)
        add_link_options(LINKER:-z,pack-relative-relocs)
    endif()
endif()
