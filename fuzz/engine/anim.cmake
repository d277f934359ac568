# The text .x reader with playback of what it read, and the morph file reader.
vorn_add_fuzzer(fuzz_xfile SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_xfile.cpp DEPENDS vorn_engine)
vorn_add_fuzzer(fuzz_morph SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_morph.cpp DEPENDS vorn_engine)
if(TARGET fuzz_morph)
    target_compile_definitions(fuzz_morph PRIVATE
        VORN_FUZZ_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures/engine/x")
endif()
