# Python unittest scripts that drive the real programs on real display servers.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
# pyatspi and the GObject bindings it needs are Debian's packages, for Debian's own python3.
find_program(SYSTEM_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)

# glyphstrip_e2e_tests(PREFIX SCRIPT [INTERPRETER python] [ENVIRONMENT env...]): one CTest entry
# PREFIX.Class.test_method per unittest test that SCRIPT defines, each run on its own, so they
# run in parallel and a failure names its test. The tests are read from the script's source, and
# CMake configures again whenever the script changes, so a new test is never left out.
function(glyphstrip_e2e_tests prefix script)
    cmake_parse_arguments(ARG "" "INTERPRETER" "ENVIRONMENT" ${ARGN})
    if(NOT ARG_INTERPRETER)
        set(ARG_INTERPRETER ${Python3_EXECUTABLE})
    endif()
    set(path ${CMAKE_CURRENT_SOURCE_DIR}/${script})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
    execute_process(
        COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/unittest_methods.py ${path}
        OUTPUT_VARIABLE tests
        RESULT_VARIABLE failed
        OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(failed OR NOT tests)
        message(FATAL_ERROR "no unittest tests found in ${script}")
    endif()
    string(REPLACE "\n" ";" tests "${tests}")
    foreach(test IN LISTS tests)
        add_test(NAME ${prefix}.${test} COMMAND ${ARG_INTERPRETER} ${path} -v ${test})
        set_tests_properties(${prefix}.${test} PROPERTIES
            TIMEOUT 90
            LABELS e2e
            ENVIRONMENT "${ARG_ENVIRONMENT};X11_SEND_DELETE_WINDOW=$<TARGET_FILE:x11_send_delete_window>")
    endforeach()
endfunction()
