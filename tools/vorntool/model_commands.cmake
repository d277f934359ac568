# vorntool model, sample, morph and view: the model front door, animation playback, morphs, and
# a picture drawn through the OpenGL back end.
list(APPEND VORNTOOL_SOURCES ${CMAKE_CURRENT_LIST_DIR}/model_commands.cpp)
list(APPEND VORNTOOL_DEPENDS vorn_engine)
list(APPEND VORNTOOL_DEPENDS vorn_engine_gl)
