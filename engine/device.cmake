# The render device interface, its recording back end, the view with its state cache, lights,
# materials, meshes, textures and the mesh kinds built on them.
list(APPEND VORN_ENGINE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/render_device.cpp
    ${CMAKE_CURRENT_LIST_DIR}/recording_device.cpp
    ${CMAKE_CURRENT_LIST_DIR}/view.cpp
    ${CMAKE_CURRENT_LIST_DIR}/light.cpp
    ${CMAKE_CURRENT_LIST_DIR}/material.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mesh.cpp
    ${CMAKE_CURRENT_LIST_DIR}/texture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/quad.cpp
    ${CMAKE_CURRENT_LIST_DIR}/particles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tiled_picture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mesh_ops.cpp
)
