# Tests, benchmarks and fuzz targets.
#
#   zavro_add_test(name LABEL unit|integration|ui SOURCES ... LIBS ... [OWN_MAIN] [TIMEOUT s])
#   zavro_add_benchmark(name SOURCES ... LIBS ...)
#   zavro_add_fuzzer(name SOURCES ... LIBS ...)
#
# Tests build into <build>/tests and are registered one CTest case per GoogleTest case, so
# `ctest -L unit` picks a label and a failure names the case. They run with the stored texts
# (ZAVRO_LANG=ru), whatever the locale of the machine.

include(GoogleTest)

function(zavro_add_test name)
    if(NOT ZAVRO_TESTS)
        return()
    endif()
    cmake_parse_arguments(ARG "OWN_MAIN" "LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
    if(NOT ARG_LABEL MATCHES "^(unit|integration|ui)$")
        message(FATAL_ERROR "zavro_add_test(${name}): LABEL must be unit, integration or ui")
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 120)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    zavro_target_defaults(${name})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
                                             BUILD_RPATH "${ZAVRO_INSTALL_DIR}")
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} zavro_test_support GTest::gtest
                                          GTest::gmock Threads::Threads)
    if(NOT ARG_OWN_MAIN)
        target_link_libraries(${name} PRIVATE GTest::gtest_main)
    endif()
    target_compile_definitions(${name} PRIVATE
        ZAVRO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        ZAVRO_BINARY_DIR="${CMAKE_BINARY_DIR}"
        ZAVRO_INSTALL_DIR="${ZAVRO_INSTALL_DIR}")
    # Tests see the stored texts whatever the machine's locale; a test of the language choice
    # sets its own.
    gtest_discover_tests(${name}
        PROPERTIES LABELS ${ARG_LABEL} TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "ZAVRO_LANG=ru"
        DISCOVERY_TIMEOUT 60)
endfunction()

function(zavro_add_benchmark name)
    if(NOT ZAVRO_BENCHMARKS)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    zavro_target_defaults(${name})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench
                                             BUILD_RPATH "${ZAVRO_INSTALL_DIR}")
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark Threads::Threads)
endfunction()

function(zavro_add_fuzzer name)
    if(NOT ZAVRO_FUZZ)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    zavro_target_defaults(${name})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz
                                             BUILD_RPATH "${ZAVRO_INSTALL_DIR}")
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()
