# The OpenGL 3.3 core back end of the render device, with the SDL2 window and context it
# draws into. A library of its own, so that the rest of the engine builds and runs without a GPU.
if(NOT TARGET vorn_engine)
    return()
endif()
pkg_check_modules(VORN_GL_SDL2 REQUIRED IMPORTED_TARGET sdl2)
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
vorn_add_library(vorn_engine_gl
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/gl/ffp_program.cpp
        ${CMAKE_CURRENT_LIST_DIR}/gl/ffp_shaders.cpp
        ${CMAKE_CURRENT_LIST_DIR}/gl/gl_api.cpp
        ${CMAKE_CURRENT_LIST_DIR}/gl/gl_device.cpp
        ${CMAKE_CURRENT_LIST_DIR}/gl/gl_resources.cpp
        ${PROJECT_SOURCE_DIR}/platform/window.cpp
    DEPENDS vorn_engine PkgConfig::VORN_GL_SDL2 OpenGL::GL)
