# The 3DS, MD2 and XML mesh readers.
list(APPEND VORN_ENGINE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/model_3ds.cpp
    ${CMAKE_CURRENT_LIST_DIR}/model_md2.cpp
    ${CMAKE_CURRENT_LIST_DIR}/model_xml.cpp
)
