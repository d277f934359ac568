# The commands over videos: a file as the game's video player measures and decodes it.
list(APPEND VORNTOOL_SOURCES ${CMAKE_CURRENT_LIST_DIR}/video_commands.cpp)
list(APPEND VORNTOOL_DEPENDS vorn_video)
