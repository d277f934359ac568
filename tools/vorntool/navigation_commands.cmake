# The commands over road networks: roads, path and straighten.
list(APPEND VORNTOOL_SOURCES ${CMAKE_CURRENT_LIST_DIR}/navigation_commands.cpp)
list(APPEND VORNTOOL_DEPENDS vorn_navigation)
