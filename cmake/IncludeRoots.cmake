# Each library of the tree has an include root of its own, made in the build tree, that holds
# links to its own headers alone, under the path they are included by ("vcl/forms/TForm.h" for
# platform/vcl/forms/TForm.h, "app/Unit1.h" for app/Unit1.h). A target sees the roots of what it
# links and nothing else, so an include that runs up a layer (cmake/Layers.txt) does not compile.
set(GLYPHSTRIP_INCLUDE_ROOTS ${PROJECT_BINARY_DIR}/include-roots)

# The path a header of the tree is included by: below platform/ for the libraries, below the top
# for the program.
function(glyphstrip_include_path out_var header)
    set(platform ${PROJECT_SOURCE_DIR}/platform)
    cmake_path(IS_PREFIX platform ${header} NORMALIZE in_platform)
    if(in_platform)
        cmake_path(RELATIVE_PATH header BASE_DIRECTORY ${platform})
    else()
        cmake_path(RELATIVE_PATH header BASE_DIRECTORY ${PROJECT_SOURCE_DIR})
    endif()
    set(${out_var} ${header} PARENT_SCOPE)
endfunction()

# glyphstrip_include_root(TARGET HEADERS pattern... [EXCEPT header...]): gives TARGET its include
# root, holding the headers that the patterns (globs relative to the current source folder) match,
# less those named after EXCEPT. A header added to the folder joins the root when the build next
# runs; the root is made afresh at each configuration, so a header moved away leaves it.
function(glyphstrip_include_root target)
    cmake_parse_arguments(ARG "" "" "HEADERS;EXCEPT" ${ARGN})
    set(root ${GLYPHSTRIP_INCLUDE_ROOTS}/${target})
    file(REMOVE_RECURSE ${root})
    list(TRANSFORM ARG_HEADERS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    list(TRANSFORM ARG_EXCEPT PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    file(GLOB headers CONFIGURE_DEPENDS ${ARG_HEADERS})
    if(ARG_EXCEPT)
        list(REMOVE_ITEM headers ${ARG_EXCEPT})
    endif()
    if(NOT headers)
        message(FATAL_ERROR "no headers for the include root of ${target}")
    endif()
    foreach(header IN LISTS headers)
        glyphstrip_include_path(path ${header})
        cmake_path(GET path PARENT_PATH folder)
        file(MAKE_DIRECTORY ${root}/${folder})
        file(CREATE_LINK ${header} ${root}/${path} SYMBOLIC)
    endforeach()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE ${root})
    else()
        target_include_directories(${target} PUBLIC ${root})
    endif()
endfunction()
