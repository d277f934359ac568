# Helpers that every folder uses to declare its targets, so that warnings, sanitizers and
# output folders are set in one place.

set(VORN_DIST_DIR "${CMAKE_BINARY_DIR}/dist")
set(VORN_PROGRAM_DIR "${VORN_DIST_DIR}/Program")
set(VORN_DATA_DIR "${VORN_DIST_DIR}/Data")

# Options every target of ours gets (not the third-party ones).
add_library(vorn_options INTERFACE)
target_compile_options(vorn_options INTERFACE -Wall -Wextra)
if(VORN_WERROR)
    target_compile_options(vorn_options INTERFACE -Werror)
endif()
target_include_directories(vorn_options INTERFACE "${PROJECT_SOURCE_DIR}")

# vorn_add_library(NAME SOURCES... [DEPENDS libs...])
function(vorn_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_link_libraries(${name} PUBLIC vorn_options ${ARG_DEPENDS})
endfunction()

# vorn_add_program(NAME SOURCES... [DEPENDS libs...]): a shipped program, built into the
# program folder of the run-time tree.
function(vorn_add_program name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE vorn_options ${ARG_DEPENDS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${VORN_PROGRAM_DIR}")
endfunction()

# vorn_add_test(NAME SOURCES... [DEPENDS libs...]): a GoogleTest program run by CTest.
# Tests find their hand-made files through VORN_FIXTURES_DIR. Under the sanitizers the leak
# checker's interception of dynamic TLS is off: before LLVM 17 it takes a heap block that lands at
# a certain page offset for a glibc 2.19 TLS header, and its tracer then crashes at exit (whether
# it does moves with the heap's layout, so any change may set it off). The discovery passes the
# properties on as one flat list, so each property holds one value (a second variable in
# ENVIRONMENT is read as a property of its own and lost); no test opens a sound device.
function(vorn_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE vorn_options ${ARG_DEPENDS} GTest::gtest GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE
        VORN_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
        VORN_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        VORN_BINARY_DIR="${CMAKE_BINARY_DIR}")
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
        PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen"
                   ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::intercept_tls_get_addr=0")
endfunction()

# vorn_add_benchmark(NAME SOURCES... [DEPENDS libs...]): a Google Benchmark program.
function(vorn_add_benchmark name)
    if(NOT VORN_BUILD_BENCHMARKS)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE vorn_options ${ARG_DEPENDS} benchmark::benchmark)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench")
endfunction()

# vorn_add_fuzzer(NAME SOURCES... [DEPENDS libs...]): a libFuzzer target, only in the
# sanitizer build. Its seed corpus is fuzz/corpus/NAME/ and its dictionary, when it has one,
# fuzz/dict/NAME.dict (or, written at build time, BUILD/fuzz/dict/NAME.dict). CTest replays
# the corpus, so a crash once found and added stays fixed.
function(vorn_add_fuzzer name)
    if(NOT VORN_FUZZ)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE vorn_options ${ARG_DEPENDS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzz")
    add_test(NAME ${name}.corpus COMMAND ${name} -runs=0 "${PROJECT_SOURCE_DIR}/fuzz/corpus/${name}")
endfunction()
