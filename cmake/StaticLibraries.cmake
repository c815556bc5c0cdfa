# Libraries linked into the program from their archives (GLYPHSTRIP_STATIC_LIBRARIES), so that a
# start maps the C library alone; docs/INSTALL.md says what a distribution gives up for it.
# Distributions keep them shared, for their security fixes.
option(GLYPHSTRIP_STATIC_LIBRARIES "Link FreeType and XCB into the program from their archives" OFF)

# The C library's own parts: they stay shared, as the C library does.
set(GLYPHSTRIP_C_LIBRARY_PARTS c m dl pthread rt)

# glyphstrip_prefer_archives(<prefix>): with GLYPHSTRIP_STATIC_LIBRARIES on, PkgConfig::<prefix>
# (made by pkg_check_modules(<prefix> IMPORTED_TARGET ...)) links the libraries of its modules,
# and those they need, from their static archives; configuring fails naming an archive missing.
function(glyphstrip_prefer_archives prefix)
    if(NOT GLYPHSTRIP_STATIC_LIBRARIES)
        return()
    endif()
    # pkg-config names a library before the ones it needs and repeats those needed more than
    # once; keeping each one's last mention keeps every archive ahead of what it needs.
    set(names ${${prefix}_STATIC_LIBRARIES})
    list(REVERSE names)
    list(REMOVE_DUPLICATES names)
    list(REVERSE names)
    set(archives)
    foreach(name IN LISTS names)
        if(name IN_LIST GLYPHSTRIP_C_LIBRARY_PARTS)
            list(APPEND archives ${name})
            continue()
        endif()
        find_library(GLYPHSTRIP_ARCHIVE_${name} NAMES lib${name}.a
                     HINTS ${${prefix}_STATIC_LIBRARY_DIRS} REQUIRED)
        list(APPEND archives ${GLYPHSTRIP_ARCHIVE_${name}})
    endforeach()
    set_property(TARGET PkgConfig::${prefix} PROPERTY INTERFACE_LINK_LIBRARIES ${archives})
endfunction()
