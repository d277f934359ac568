# Math, object array and scene graph tests.
vorn_add_test(scene_math_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/scene_math_test.cpp
    DEPENDS vorn_engine)
vorn_add_test(scene_object_array_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/scene_object_array_test.cpp
    DEPENDS vorn_engine)
vorn_add_test(scene_node_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/scene_node_test.cpp
    DEPENDS vorn_engine)
vorn_add_test(scene_gro3d_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/scene_gro3d_test.cpp
    DEPENDS vorn_engine)
vorn_add_test(scene_render_alloc_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/scene_render_alloc_test.cpp
    DEPENDS vorn_engine)
