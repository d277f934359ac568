# vorntool level, render, click and check: a level folder loaded, drawn, picked and linted;
# render draws through the OpenGL back end when it is built.
list(APPEND VORNTOOL_SOURCES ${CMAKE_CURRENT_LIST_DIR}/level_commands.cpp)
list(APPEND VORNTOOL_DEPENDS vorn_level vorn_text vorn_engine)
if(TARGET vorn_engine_gl)
    list(APPEND VORNTOOL_DEPENDS vorn_engine_gl)
    set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/level_commands.cpp
        PROPERTIES COMPILE_DEFINITIONS VORN_TOOL_GL=1)
endif()
