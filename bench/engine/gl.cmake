# The frame time on the OpenGL back end (llvmpipe when run headless).
vorn_add_benchmark(gl_frame_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/gl_frame_bench.cpp
    DEPENDS vorn_engine_gl vorn_engine)
