# The characters of the demo game, and the .x writer and modelling kit they share with the
# levels (a library, so that tests link them too). The characters' sounds and icons use the
# writers of base.cmake (vorn_demogen_base).
vorn_add_library(vorn_demogen_models SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/x_writer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/model_kit.cpp
    DEPENDS vorn_engine)
list(APPEND DEMOGEN_DEPENDS vorn_demogen_models)
