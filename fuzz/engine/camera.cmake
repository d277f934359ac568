# The ASE camera and lights readers.
vorn_add_fuzzer(fuzz_ase SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_ase.cpp DEPENDS vorn_engine)
