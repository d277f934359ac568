# What the engine's text readers tell on the warning channel about malformed files.
vorn_add_test(formats_warnings_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/formats_warnings_test.cpp
    DEPENDS vorn_engine)

# The picture and model readers over broken copies of small files made in the test.
vorn_add_test(broken_pictures_models_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/broken_pictures_models_test.cpp
    DEPENDS vorn_engine)
