# Python unittest scripts that drive the real programs on real display servers.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
# pyatspi and the GObject bindings it needs are Debian's packages, for Debian's own python3.
find_program(SYSTEM_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)

# glyphstrip_e2e_tests(PREFIX SCRIPT [INTERPRETER python] ENVIRONMENT env TESTS name...): one
# CTest entry per unittest test of SCRIPT, each on its own X server.
function(glyphstrip_e2e_tests prefix script)
    cmake_parse_arguments(ARG "" "INTERPRETER" "ENVIRONMENT;TESTS" ${ARGN})
    if(NOT ARG_INTERPRETER)
        set(ARG_INTERPRETER ${Python3_EXECUTABLE})
    endif()
    foreach(test IN LISTS ARG_TESTS)
        add_test(NAME ${prefix}.${test}
                 COMMAND ${ARG_INTERPRETER} ${CMAKE_CURRENT_SOURCE_DIR}/${script} -v ${test})
        set_tests_properties(${prefix}.${test} PROPERTIES
            TIMEOUT 90
            LABELS e2e
            ENVIRONMENT "${ARG_ENVIRONMENT};X11_SEND_DELETE_WINDOW=$<TARGET_FILE:x11_send_delete_window>")
    endforeach()
endfunction()
