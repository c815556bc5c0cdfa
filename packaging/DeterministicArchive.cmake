# Run by cpack once it has written the package: a .deb is an ar archive of three members, and
# cpack gives them the modes the umask leaves and its own owner. The members are archived again
# by ar's deterministic mode (mode 0644, owner and group 0, time 0), so the package is the same
# bytes under any umask and any user; what they hold is untouched.
list(FILTER CPACK_PACKAGE_FILES INCLUDE REGEX "\\.deb$")
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    set(members ${package}.members)
    file(REMOVE_RECURSE ${members})
    file(MAKE_DIRECTORY ${members})
    execute_process(COMMAND ${CPACK_GLYPHSTRIP_AR} x ${package}
                    WORKING_DIRECTORY ${members} COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE ${package})
    execute_process(COMMAND ${CPACK_GLYPHSTRIP_AR} rcD ${package}
                            debian-binary control.tar.gz data.tar.gz
                    WORKING_DIRECTORY ${members} COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE ${members})
endforeach()
