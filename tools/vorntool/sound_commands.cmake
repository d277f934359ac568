# vorntool sound and sounds: sound files through the mixer, a level's sounds.
list(APPEND VORNTOOL_SOURCES ${CMAKE_CURRENT_LIST_DIR}/sound_commands.cpp)
list(APPEND VORNTOOL_DEPENDS vorn_audio vorn_level)
