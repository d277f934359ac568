# The base data of the demo game (program files, fonts, themes, catalogue, texts) and the
# picture, sound and video writers every part shares (a library, so that tests link them too).
vorn_add_library(vorn_demogen_base SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/image_writers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/audio_writers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/media_muxer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/video_writers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/font_strips.cpp
    ${CMAKE_CURRENT_LIST_DIR}/themes.cpp
    DEPENDS vorn_gui PkgConfig::DEMOGEN_FFMPEG Freetype::Freetype JPEG::JPEG)
# The font of the interface's strips (from fonts-dejavu-core); the demo game depends on it.
set(DEMOGEN_FONT_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
if(NOT EXISTS "${DEMOGEN_FONT_FILE}")
    message(FATAL_ERROR "${DEMOGEN_FONT_FILE} is missing: install fonts-dejavu-core (scripts/deps.sh)")
endif()
target_compile_definitions(vorn_demogen_base PRIVATE VORN_DEMOGEN_FONT_FILE="${DEMOGEN_FONT_FILE}")
list(APPEND DEMOGEN_DEPENDS vorn_demogen_base)
