# One target per picture reader: BMP, TGA, JPEG and PNG.
foreach(format bmp tga jpeg png)
    vorn_add_fuzzer(fuzz_${format} SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_${format}.cpp
        DEPENDS vorn_engine)
endforeach()
