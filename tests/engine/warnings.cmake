# What the engine's text readers tell on the warning channel about malformed files.
vorn_add_test(formats_warnings_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/formats_warnings_test.cpp
    DEPENDS vorn_engine)
