# Read by cpack before it writes each package, binary or source.
include(${CMAKE_CURRENT_LIST_DIR}/SourceDateEpoch.cmake)
# The source package holds the source tree as it is, not under the Debian package's /usr.
if(CPACK_GENERATOR STREQUAL "TGZ")
    set(CPACK_PACKAGING_INSTALL_PREFIX "")
endif()
