# Pictures: the BMP and TGA readers, the JPEG and PNG decoders, the PNG writer and the loader.
vorn_add_test(test_engine_picture
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/picture_readers_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/picture_codecs_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/picture_loader_test.cpp
    DEPENDS vorn_engine ZLIB::ZLIB)
