# The level's graphic-resource script and its registries.
list(APPEND VORN_ENGINE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/resource_script.cpp
)
