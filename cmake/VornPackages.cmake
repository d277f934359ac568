# Every third-party package the build needs, found in one place. A package that is missing
# stops the configure with the name of the Debian package that brings it (scripts/deps.sh
# installs them all); nothing is left out quietly.

# vorn_require_package(NAME DEBIAN_PACKAGE [find_package arguments...])
macro(vorn_require_package name debian)
    find_package(${name} ${ARGN})
    if(NOT ${name}_FOUND)
        message(FATAL_ERROR "${name} not found: install the Debian package ${debian}")
    endif()
endmacro()

# vorn_require_module(PREFIX DEBIAN_PACKAGE MODULES...): pkg-config modules as an imported
# target PkgConfig::PREFIX that every folder sees.
macro(vorn_require_module prefix debian)
    pkg_check_modules(${prefix} IMPORTED_TARGET GLOBAL ${ARGN})
    if(NOT ${prefix}_FOUND)
        message(FATAL_ERROR "pkg-config modules ${ARGN} not found: install the Debian package "
                            "${debian}")
    endif()
endmacro()

# vorn_require_program(VARIABLE PROGRAM DEBIAN_PACKAGE): a program the build or the tests run.
macro(vorn_require_program variable program debian)
    find_program(${variable} ${program})
    if(NOT ${variable})
        message(FATAL_ERROR "${program} not found: install the Debian package ${debian}")
    endif()
endmacro()

vorn_require_package(PkgConfig pkg-config)
vorn_require_module(VORN_PNG libpng-dev libpng)
vorn_require_package(JPEG libjpeg62-turbo-dev)
vorn_require_package(ZLIB zlib1g-dev)
vorn_require_module(VORN_GL_SDL2 libsdl2-dev sdl2)
vorn_require_package(OpenGL "libgl-dev and libegl-dev" COMPONENTS OpenGL)
vorn_require_module(DEMOGEN_FFMPEG "libavformat-dev, libavcodec-dev and libavutil-dev"
                    libavformat libavcodec libavutil)
# The mixer's decoding and resampling.
vorn_require_module(VORN_FFMPEG_AUDIO "libavformat-dev, libavcodec-dev and libswresample-dev"
                    libavformat libavcodec libavutil libswresample)
vorn_require_module(VORN_VIDEO_FFMPEG "libavformat-dev, libavcodec-dev, libavutil-dev and libswscale-dev"
                    libavformat libavcodec libavutil libswscale)
vorn_require_package(Freetype libfreetype-dev)
# The setup programs' dialogs; desktop-file-validate and appstreamcli check what is installed.
vorn_require_package(Qt6 qt6-base-dev COMPONENTS Widgets)
vorn_require_program(VORN_DESKTOP_FILE_VALIDATE desktop-file-validate desktop-file-utils)
vorn_require_program(VORN_APPSTREAMCLI appstreamcli appstream)
vorn_require_package(GTest "libgtest-dev and libgmock-dev")
vorn_require_package(Python3 python3 COMPONENTS Interpreter)
if(VORN_BUILD_BENCHMARKS)
    vorn_require_package(benchmark libbenchmark-dev)
    # xfile_bench compares our .x reader with Assimp's, in the same run.
    vorn_require_package(assimp libassimp-dev)
endif()
