# Cameras, the ASE camera and lights readers and the light groups.
vorn_add_test(camera_projection_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/camera_projection_test.cpp
    DEPENDS vorn_engine)
vorn_add_test(camera_ase_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/camera_ase_test.cpp
    DEPENDS vorn_engine)
# Drawn through the OpenGL back end (headless).
vorn_add_test(camera_render_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/camera_render_test.cpp
    DEPENDS vorn_engine vorn_test_golden)
