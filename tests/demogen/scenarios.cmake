# The scenarios of the demo levels: read over the generated levels (build/dist) with the
# game's reader and printed by vorntool scenario, run in-process from its own source file.
vorn_add_test(demogen_scenarios_test SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/scenarios_test.cpp
    ${PROJECT_SOURCE_DIR}/tools/vorntool/scenario_command.cpp
    ${PROJECT_SOURCE_DIR}/app/morph_path.cpp
    ${PROJECT_SOURCE_DIR}/tools/vorntool/scenario_coverage.cpp
    DEPENDS vorn_level vorn_scenario vorn_video vorn_tool_support vorn_test_golden)
