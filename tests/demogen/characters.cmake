# The demo characters: generated into a temporary folder and read back with the engine's own
# readers (model, animations, morphs), and generated twice to check the bytes repeat.
vorn_add_test(demogen_characters_test SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/characters_test.cpp
    ${PROJECT_SOURCE_DIR}/tools/demogen/characters.cpp
    ${PROJECT_SOURCE_DIR}/tools/demogen/demo_output.cpp
    ${CMAKE_CURRENT_LIST_DIR}/x_writer_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/model_kit_test.cpp
    DEPENDS vorn_demogen_models vorn_demogen_base vorn_engine vorn_io vorn_platform)
