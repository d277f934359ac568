# Render device, view, meshes, textures and mesh kinds, on the recording back end.
foreach(test device_view_test device_mesh_test device_texture_test device_shapes_test)
    vorn_add_test(${test} SOURCES ${CMAKE_CURRENT_LIST_DIR}/${test}.cpp DEPENDS vorn_engine)
endforeach()
