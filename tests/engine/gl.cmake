# The OpenGL back end: the fixed-function emulation tested pixel by pixel and the golden
# scenes. Both run headless (SDL_VIDEODRIVER=offscreen, Mesa llvmpipe).
vorn_add_library(vorn_test_golden
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/golden.cpp
    DEPENDS vorn_engine_gl vorn_engine GTest::gtest)
target_compile_definitions(vorn_test_golden PRIVATE
    VORN_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VORN_BINARY_DIR="${CMAKE_BINARY_DIR}")
vorn_add_test(gl_device_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/gl_device_test.cpp
    DEPENDS vorn_test_golden)

# The golden scenes, drawn through the view, cameras, meshes and textures.
vorn_add_test(gl_golden_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/gl_golden_test.cpp
    DEPENDS vorn_test_golden)
vorn_add_test(gl_window_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/gl_window_test.cpp
    DEPENDS vorn_test_golden)
vorn_add_test(gl_shaders_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/gl_shaders_test.cpp
    DEPENDS vorn_test_golden)
