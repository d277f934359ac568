# The text .x reader, key tracks and playback, and morphs.
foreach(test anim_xfile_test anim_playback_test anim_morph_test)
    vorn_add_test(${test} SOURCES ${CMAKE_CURRENT_LIST_DIR}/${test}.cpp DEPENDS vorn_engine)
endforeach()
# The vorntool commands, run in-process until the command table lists them.
if(TARGET vorn_tool_support)
    vorn_add_test(anim_tool_test
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/anim_tool_test.cpp
                ${PROJECT_SOURCE_DIR}/tools/vorntool/model_commands.cpp
        DEPENDS vorn_engine vorn_tool_support)
    if(TARGET vorn_engine_gl)
        target_link_libraries(anim_tool_test PRIVATE vorn_engine_gl vorn_test_golden)
        target_compile_definitions(anim_tool_test PRIVATE VORN_TOOL_GL=1)
    endif()
endif()
