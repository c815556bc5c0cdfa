# Python unittest scripts as CTest entries: the checkers' own tests, and the end-to-end ones that
# drive the real programs on real display servers.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
# pyatspi and the GObject bindings it needs are Debian's packages, for Debian's own python3.
find_program(SYSTEM_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)

set(GLYPHSTRIP_UNITTEST_LISTER ${CMAKE_CURRENT_LIST_DIR}/unittest_methods.py)
set(GLYPHSTRIP_UNITTEST_RUNNER ${CMAKE_CURRENT_LIST_DIR}/run_unittest.py)

# glyphstrip_unittest_methods(OUT_VAR SCRIPT): sets OUT_VAR to the Class.test_method names of
# the unittest tests SCRIPT defines, read from its source. They are kept in the cache with the
# digest of the script and of the reader, so configuring again costs no Python while neither
# has changed; either changing makes CMake configure again.
function(glyphstrip_unittest_methods out_var script)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                 ${script} ${GLYPHSTRIP_UNITTEST_LISTER})
    file(SHA256 ${script} script_digest)
    file(SHA256 ${GLYPHSTRIP_UNITTEST_LISTER} lister_digest)
    string(MAKE_C_IDENTIFIER "GLYPHSTRIP_UNITTESTS_${script}" cached)
    if(NOT "${${cached}_DIGEST}" STREQUAL "${script_digest}${lister_digest}")
        execute_process(
            COMMAND ${Python3_EXECUTABLE} ${GLYPHSTRIP_UNITTEST_LISTER} ${script}
            OUTPUT_VARIABLE tests
            RESULT_VARIABLE failed
            OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(failed OR NOT tests)
            message(FATAL_ERROR "no unittest tests found in ${script}")
        endif()
        string(REPLACE "\n" ";" tests "${tests}")
        set(${cached} "${tests}" CACHE INTERNAL "")
        set(${cached}_DIGEST "${script_digest}${lister_digest}" CACHE INTERNAL "")
    endif()
    set(${out_var} "${${cached}}" PARENT_SCOPE)
endfunction()

# glyphstrip_unittest_tests(PREFIX SCRIPT [INTERPRETER python] [NAMES out_var]): one CTest entry
# PREFIX.Class.test_method per unittest test that SCRIPT (beside the calling CMakeLists.txt)
# defines, each run on its own, so they run in parallel and a failure names its test. A test
# added to the script is never left out. NAMES receives the entries' names.
function(glyphstrip_unittest_tests prefix script)
    cmake_parse_arguments(ARG "" "INTERPRETER;NAMES" "" ${ARGN})
    if(NOT ARG_INTERPRETER)
        set(ARG_INTERPRETER ${Python3_EXECUTABLE})
    endif()
    set(path ${CMAKE_CURRENT_SOURCE_DIR}/${script})
    glyphstrip_unittest_methods(tests ${path})
    set(names)
    foreach(test IN LISTS tests)
        add_test(NAME ${prefix}.${test}
                 COMMAND ${ARG_INTERPRETER} ${GLYPHSTRIP_UNITTEST_RUNNER} ${path} ${test}
                         ${GLYPHSTRIP_TEST_SKIPPED})
        list(APPEND names ${prefix}.${test})
    endforeach()
    if(ARG_NAMES)
        set(${ARG_NAMES} ${names} PARENT_SCOPE)
    endif()
endfunction()

# glyphstrip_e2e_tests(PREFIX SCRIPT [INTERPRETER python] [RESOURCE_LOCK name]
#                      [ENVIRONMENT env...]): glyphstrip_unittest_tests for tests that drive the
# real programs, never two that hold the same RESOURCE_LOCK at once.
# A test skipped (unittest.SkipTest, as the harnesses raise when a server or tool is missing) is
# reported to CTest as skipped, with its reason in the output.
function(glyphstrip_e2e_tests prefix script)
    cmake_parse_arguments(ARG "" "INTERPRETER;RESOURCE_LOCK" "ENVIRONMENT" ${ARGN})
    glyphstrip_unittest_tests(${prefix} ${script} INTERPRETER ${ARG_INTERPRETER} NAMES tests)
    set(environment ${ARG_ENVIRONMENT}
                    X11_SEND_DELETE_WINDOW=$<TARGET_FILE:x11_send_delete_window>
                    ${GLYPHSTRIP_TEST_ENVIRONMENT})
    set_tests_properties(${tests} PROPERTIES
        TIMEOUT 90
        SKIP_RETURN_CODE ${GLYPHSTRIP_TEST_SKIPPED}
        LABELS e2e
        ENVIRONMENT "${environment}")
    if(ARG_RESOURCE_LOCK)
        set_tests_properties(${tests} PROPERTIES RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
    endif()
endfunction()
