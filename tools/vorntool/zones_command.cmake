# vorntool zones: a level's drawing file as the game reads its zones, and the coded form.
list(APPEND VORNTOOL_SOURCES ${CMAKE_CURRENT_LIST_DIR}/zones_command.cpp)
list(APPEND VORNTOOL_DEPENDS vorn_level vorn_engine)
