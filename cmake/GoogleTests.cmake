# Test executables of the project's C++ code, each test in them its own CTest entry.
include(GoogleTest)

# glyphstrip_test(NAME source... LIBS lib...): one GoogleTest executable registered with CTest.
function(glyphstrip_test name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE glyphstrip_options GTest::gtest GTest::gtest_main ${ARG_LIBS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30 PROPERTIES TIMEOUT 120)
endfunction()
