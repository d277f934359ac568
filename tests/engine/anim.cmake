# The text .x reader, key tracks and playback, and morphs.
foreach(test anim_xfile_test anim_playback_test anim_morph_test)
    vorn_add_test(${test} SOURCES ${CMAKE_CURRENT_LIST_DIR}/${test}.cpp DEPENDS vorn_engine)
endforeach()
# The vorntool commands over models, run in-process from their own source file.
vorn_add_test(anim_tool_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/anim_tool_test.cpp
            ${PROJECT_SOURCE_DIR}/tools/vorntool/model_commands.cpp
    DEPENDS vorn_engine vorn_tool_support vorn_engine_gl vorn_test_golden)
