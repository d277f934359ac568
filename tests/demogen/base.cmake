# The base part of the demo generator: its picture, sound and video writers, and the data it writes
# (read back from the generated run-time folder through the engine's own readers).
vorn_add_test(test_demogen_base
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/base_test.cpp
        ${PROJECT_SOURCE_DIR}/tools/demogen/demo_output.cpp
        ${PROJECT_SOURCE_DIR}/tools/demogen/program_files.cpp
        ${PROJECT_SOURCE_DIR}/tools/demogen/base_data.cpp
    DEPENDS vorn_demogen_base vorn_video vorn_text vorn_gui vorn_engine vorn_io vorn_platform)
# The content tests read build/dist, which the demo_data target makes.
add_dependencies(test_demogen_base demo_data)
