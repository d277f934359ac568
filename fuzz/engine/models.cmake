# The 3DS, MD2 and XML mesh readers.
foreach(target fuzz_3ds fuzz_md2 fuzz_xml_mesh)
    vorn_add_fuzzer(${target} SOURCES ${CMAKE_CURRENT_LIST_DIR}/${target}.cpp DEPENDS vorn_engine)
endforeach()
