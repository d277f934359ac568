# The resource script, run over the resource fixtures so that the files it names load.
vorn_add_fuzzer(fuzz_resource_script
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_resource_script.cpp
    DEPENDS vorn_engine)
if(TARGET fuzz_resource_script)
    target_compile_definitions(fuzz_resource_script PRIVATE
        VORN_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
endif()
