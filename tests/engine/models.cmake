# The 3DS, MD2 and XML mesh readers.
foreach(format 3ds md2 xml)
    vorn_add_test(models_${format}_test
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/models_${format}_test.cpp
        DEPENDS vorn_engine)
endforeach()
