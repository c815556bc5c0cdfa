# Builds that repeat bit for bit, whatever folder, umask, locale, time zone or clock they run
# under, so that anyone can check a package against its source.
#
# No build path reaches the objects: the debug information, and with it the executable's build
# id, names files relative to the source and build trees. The later map is tried first, so a
# build tree inside the source tree maps as itself. Nor does the clock: __DATE__ and __TIME__
# are refused.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=.
                    -Werror=date-time)

# The install tree's folders get the usual permissions, not ones the umask leaves.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
