# The text .x reader, bones, key tracks and animation playback, morphs and the model front door.
list(APPEND VORN_ENGINE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/animation_track.cpp
    ${CMAKE_CURRENT_LIST_DIR}/animation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bone.cpp
    ${CMAKE_CURRENT_LIST_DIR}/xfile_reader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/morph.cpp
    ${CMAKE_CURRENT_LIST_DIR}/model_loader.cpp
)
