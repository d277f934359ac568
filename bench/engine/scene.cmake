# The engine's frame on the recording device: traversal and state-cache time per drawn node.
vorn_add_benchmark(frame_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/frame_bench.cpp
    DEPENDS vorn_engine)

# Ray picking through a scene of many meshes and through one large ground mesh.
vorn_add_benchmark(pick_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/pick_bench.cpp
    DEPENDS vorn_engine)
