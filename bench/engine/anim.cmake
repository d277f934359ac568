# Loading a generated 20 MB text .x file through our reader and, in the same run, through
# Assimp's X importer (linked by this benchmark only, never by the game).
vorn_add_benchmark(xfile_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/xfile_bench.cpp
    DEPENDS vorn_engine assimp::assimp)
