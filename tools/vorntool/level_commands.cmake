# vorntool level, render, click and check: a level folder loaded, drawn, picked and linted;
# render draws through the OpenGL back end.
list(APPEND VORNTOOL_SOURCES ${CMAKE_CURRENT_LIST_DIR}/level_commands.cpp)
list(APPEND VORNTOOL_DEPENDS vorn_level vorn_text vorn_engine)
list(APPEND VORNTOOL_DEPENDS vorn_engine_gl)
