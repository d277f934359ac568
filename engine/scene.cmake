# Math, the object array and the scene graph nodes.
list(APPEND VORN_ENGINE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/math.cpp
    ${CMAKE_CURRENT_LIST_DIR}/object_array.cpp
    ${CMAKE_CURRENT_LIST_DIR}/node.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gro3d.cpp
)
