# Cameras, lights and the ASE camera and lights readers.
list(APPEND VORN_ENGINE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/camera.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ase_reader.cpp
)
