# Test executables of the project's C++ code, each test in them its own CTest entry.
include(GoogleTest)

# What a test exits with when the machine lacks a server, a tool or a permission it needs, which
# CTest then counts as skipped (SKIP_RETURN_CODE); tests/support/NeedsPrograms.h uses it for
# GoogleTest executables and cmake/run_unittest.py for the unittest scripts. GoogleTest's own
# GTEST_SKIP() is counted as a skip too.
set(GLYPHSTRIP_TEST_SKIPPED 77)

# glyphstrip_test(NAME source... LIBS lib...): one GoogleTest executable registered with CTest.
function(glyphstrip_test name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE glyphstrip_options GTest::gtest GTest::gtest_main ${ARG_LIBS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_compile_definitions(${name} PRIVATE GLYPHSTRIP_TEST_SKIPPED=${GLYPHSTRIP_TEST_SKIPPED})
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30
                         PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE ${GLYPHSTRIP_TEST_SKIPPED}
                                    ENVIRONMENT FONTCONFIG_FILE=${GLYPHSTRIP_TEST_FONTCONFIG_FILE})
endfunction()
