# Compile options shared by every target of the project's own code, which is C++; the only C is
# what wayland-scanner generates.
add_library(glyphstrip_options INTERFACE)
target_compile_features(glyphstrip_options INTERFACE cxx_std_20)
target_compile_options(glyphstrip_options INTERFACE
    "$<$<COMPILE_LANGUAGE:CXX>:-Wall;-Wextra;-Wpedantic;-Wshadow;-Wnon-virtual-dtor;-Woverloaded-virtual>")
# The project's own scripts and CI turn this on; a build made the usual way warns but never fails
# on a warning, since each compiler release brings new (and sometimes false) ones.
option(GLYPHSTRIP_WERROR "Treat compiler warnings as errors" OFF)
if(GLYPHSTRIP_WERROR)
    target_compile_options(glyphstrip_options INTERFACE "$<$<COMPILE_LANGUAGE:CXX>:-Werror>")
    # GCC 12 optimising at -O3 takes the copies inside std::string's operator+ for overlapping
    # ones (-Wrestrict, a false positive of that release): there it stays a warning.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(glyphstrip_options INTERFACE
            "$<$<COMPILE_LANGUAGE:CXX>:-Wno-error=restrict>")
    endif()
endif()

set(GLYPHSTRIP_SANITIZE "" CACHE STRING
    "Sanitizers for the whole build, as for -fsanitize= (for example address,undefined)")
if(GLYPHSTRIP_SANITIZE)
    add_compile_options(-fsanitize=${GLYPHSTRIP_SANITIZE} -fno-omit-frame-pointer
                        -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${GLYPHSTRIP_SANITIZE})
endif()
