# The commands over the engine: pictures as the engine's loader reads them.
list(APPEND VORNTOOL_SOURCES ${CMAKE_CURRENT_LIST_DIR}/picture_commands.cpp)
list(APPEND VORNTOOL_DEPENDS vorn_engine)
