# vorntool model, sample, morph and view: the model front door, animation playback, morphs, and
# a picture drawn through the OpenGL back end when it is built.
list(APPEND VORNTOOL_SOURCES ${CMAKE_CURRENT_LIST_DIR}/model_commands.cpp)
list(APPEND VORNTOOL_DEPENDS vorn_engine)
if(TARGET vorn_engine_gl)
    list(APPEND VORNTOOL_DEPENDS vorn_engine_gl)
    set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/model_commands.cpp
        PROPERTIES COMPILE_DEFINITIONS VORN_TOOL_GL=1)
endif()
