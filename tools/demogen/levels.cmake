# The levels of the demo game: scenes, cameras and lights, walking data, zones, scripts, and
# the pictures drawn from them through the OpenGL back end.
# The renderer of a level's pictures is a library of its own: vorntool bake draws with it too.
vorn_add_library(vorn_demogen_render SOURCES ${CMAKE_CURRENT_LIST_DIR}/level_render.cpp
    DEPENDS vorn_demogen_base vorn_engine_gl vorn_engine vorn_io)
vorn_add_library(vorn_demogen_levels SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ase_writer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/level_kit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/level0.cpp
    ${CMAKE_CURRENT_LIST_DIR}/level1.cpp
    ${CMAKE_CURRENT_LIST_DIR}/level2.cpp
    ${CMAKE_CURRENT_LIST_DIR}/level3.cpp
    DEPENDS vorn_demogen_render vorn_demogen_base vorn_demogen_models vorn_engine_gl vorn_level
            vorn_engine vorn_io)
list(APPEND DEMOGEN_DEPENDS vorn_demogen_levels vorn_level vorn_demogen_models)
