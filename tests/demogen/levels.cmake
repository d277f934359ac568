# The demo levels: generated into a temporary folder (twice, to check the bytes repeat) and read
# back with the engine's and the level model's own readers, their media with the game's sound and
# video decoders; and the ASE writer on its own.
vorn_add_test(demogen_levels_test SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/levels_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ase_writer_test.cpp
    ${PROJECT_SOURCE_DIR}/tools/demogen/levels.cpp
    ${PROJECT_SOURCE_DIR}/tools/demogen/demo_output.cpp
    ${PROJECT_SOURCE_DIR}/app/morph_path.cpp
    DEPENDS vorn_demogen_levels vorn_demogen_models vorn_level vorn_navigation vorn_engine
            vorn_audio vorn_video vorn_io vorn_platform)
