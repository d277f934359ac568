# vorntool ase: the ASE camera and lights readers of the engine.
list(APPEND VORNTOOL_SOURCES ${CMAKE_CURRENT_LIST_DIR}/ase_command.cpp)
list(APPEND VORNTOOL_DEPENDS vorn_engine)
