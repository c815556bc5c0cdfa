# Read by cpack before it writes a package (CPackProjectConfig.cmake): every time inside it
# (its members' and tar entries' times) is SOURCE_DATE_EPOCH, so two builds of one source give
# the same bytes.
# When the environment does not set it, it is the time of the source's last commit or, outside
# a git work tree of its own (an unpacked source release), of the changelog's newest entry.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(
        COMMAND git -C ${CPACK_GLYPHSTRIP_SOURCE_DIR} rev-parse --show-toplevel
        OUTPUT_VARIABLE work_tree OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE not_git ERROR_QUIET)
    file(REAL_PATH ${CPACK_GLYPHSTRIP_SOURCE_DIR} source_dir)
    if(NOT not_git AND work_tree STREQUAL source_dir)
        execute_process(
            COMMAND git -C ${CPACK_GLYPHSTRIP_SOURCE_DIR} log -1 --format=%ct
            OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    else()
        execute_process(
            COMMAND dpkg-parsechangelog -l ${CPACK_GLYPHSTRIP_SOURCE_DIR}/packaging/changelog
                    -S Timestamp
            OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    endif()
    set(ENV{SOURCE_DATE_EPOCH} ${epoch})
endif()
