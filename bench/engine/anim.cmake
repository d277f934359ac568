# Loading a generated 20 MB text .x file through our reader and, in the same run, through
# Assimp's X importer (linked by this benchmark only, never by the game).
find_package(assimp QUIET)
if(NOT assimp_FOUND)
    message(STATUS "xfile_bench: Assimp not found (libassimp-dev); the comparison is left out")
endif()
vorn_add_benchmark(xfile_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/xfile_bench.cpp
    DEPENDS vorn_engine $<$<BOOL:${assimp_FOUND}>:assimp::assimp>)
if(TARGET xfile_bench AND assimp_FOUND)
    target_compile_definitions(xfile_bench PRIVATE VORN_BENCH_ASSIMP=1)
endif()
