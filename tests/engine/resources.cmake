# The level's resource script and its registries.
vorn_add_test(resources_script_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/resources_script_test.cpp
    DEPENDS vorn_engine)
# A scene loaded by a resource script, drawn headless from an ASE camera under ASE lights.
vorn_add_test(resources_golden_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/resources_golden_test.cpp
    DEPENDS vorn_engine vorn_test_golden)
