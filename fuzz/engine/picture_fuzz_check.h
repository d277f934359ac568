#pragma once
// What every picture fuzz target checks of a decoded picture: its sizes agree with each other
// and every pixel can be read (so a short pixel buffer shows up under AddressSanitizer).

#include <cstdint>

#include "engine/pictures/picture.h"

inline void CheckFuzzedPicture(const C_PICTURE* picture) {
    if (!picture) {
        return;
    }
    if (picture->Width() == 0 || picture->Height() == 0 ||
        picture->RowSize() < picture->Width() * picture->BytesPerPixel() ||
        picture->TotalSize() != picture->RowSize() * picture->Height() ||
        (picture->BitsPerPixel() != 24 && picture->BitsPerPixel() != 32)) {
        __builtin_trap();
    }
    uint32_t sum = 0;
    for (uint32_t y = 0; y < picture->Height(); ++y) {
        sum += picture->GetArgb(0, y) + picture->GetArgb(picture->Width() - 1, y);
    }
    // The whole buffer is touched once; the sum keeps the reads from being optimised away.
    for (uint32_t i = 0; i < picture->TotalSize(); ++i) {
        sum += picture->Pixels()[i];
    }
    if (sum == 0xFFFFFFFFu && picture->Width() == 1 && picture->Height() == 1) {
        __builtin_trap();  // never true for one pixel; keeps the sum alive
    }
}
