# The base data of the demo game (program files, fonts, skin, catalogue, texts) and the picture
# and sound writers every part shares (a library, so that tests link them too).
vorn_add_library(vorn_demogen_base SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/image_writers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/audio_writers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/font_strips.cpp
    DEPENDS vorn_gui PkgConfig::DEMOGEN_FFMPEG Freetype::Freetype JPEG::JPEG)
list(APPEND DEMOGEN_DEPENDS vorn_demogen_base)
