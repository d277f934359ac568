# Pictures: the picture type and loader, the engine's own BMP and TGA readers, JPEG and PNG
# through libjpeg and libpng, and the PNG writer of the tools and tests.
list(APPEND VORN_ENGINE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/picture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bmp_reader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tga_reader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/image_codecs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/png_writer.cpp
)
