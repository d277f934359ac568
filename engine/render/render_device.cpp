/*
 * Turns Direct3D 8 format codes into byte sizes: a vertex size from the bits of a flexible vertex
 * format, and a pixel size from a texture format. The functions keep no state, and both sizes come
 * out as 0 for a code they cannot measure.
 */
#include "engine/render/render_device.h"

namespace d3d {

uint32_t FvfBetaCount(uint32_t fvf) {
    switch (fvf & FVF_POSITION_MASK) {
        case FVF_XYZB1:
            return 1;
        case FVF_XYZB2:
            return 2;
        case FVF_XYZB3:
            return 3;
        case FVF_XYZB4:
            return 4;
        case FVF_XYZB5:
            return 5;
        default:
            return 0;
    }
}

uint32_t FvfVertexSize(uint32_t fvf) {
    uint32_t size = 0;
    switch (fvf & FVF_POSITION_MASK) {
        case 0:
            return 0;
        case FVF_XYZRHW:
            size = 16;
            break;
        default:
            // Three position floats plus four bytes per beta: XYZB4 gives 12 + 4 * 4 = 28, whether
            // its last beta is a weight or the packed indices.
            size = 12 + 4 * FvfBetaCount(fvf);
            break;
    }
    if (fvf & FVF_NORMAL) {
        size += 12;
    }
    if (fvf & FVF_PSIZE) {
        size += 4;
    }
    if (fvf & FVF_DIFFUSE) {
        size += 4;
    }
    if (fvf & FVF_SPECULAR) {
        size += 4;
    }
    // The count is a number, not a set of flags: XYZ | NORMAL | TEX2 gives 12 + 12 + 8 * 2 = 40.
    size += 8 * ((fvf & FVF_TEXCOUNT_MASK) >> FVF_TEXCOUNT_SHIFT);
    return size;
}

uint32_t FormatBytesPerPixel(uint32_t format) {
    switch (format) {
        case FMT_A8R8G8B8:
        case FMT_X8R8G8B8:
            return 4;
        case FMT_R8G8B8:
            return 3;
        case FMT_R5G6B5:
        case FMT_X1R5G5B5:
        case FMT_A1R5G5B5:
        case FMT_A4R4G4B4:
        case FMT_X4R4G4B4:
        case FMT_V8U8:
            return 2;
        case FMT_A8:
            return 1;
        default:
            return 0;
    }
}

}  // namespace d3d
