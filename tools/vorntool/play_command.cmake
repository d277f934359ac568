# vorntool play: the game itself, over a virtual clock and a scripted input source.
list(APPEND VORNTOOL_SOURCES ${CMAKE_CURRENT_LIST_DIR}/play_command.cpp
                             ${CMAKE_CURRENT_LIST_DIR}/play_game.cpp
                             ${CMAKE_CURRENT_LIST_DIR}/monkey.cpp
                             ${CMAKE_CURRENT_LIST_DIR}/frame_times.cpp)
list(APPEND VORNTOOL_DEPENDS vorn_app vorn_engine)
