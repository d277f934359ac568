# vorntool bake: a level's pictures drawn from its scene by the demo game's own renderer.
list(APPEND VORNTOOL_SOURCES ${CMAKE_CURRENT_LIST_DIR}/bake_command.cpp)
list(APPEND VORNTOOL_DEPENDS vorn_demogen_render vorn_level vorn_engine)
