#include "level/drawing_codec.h"

#include <algorithm>

#include "io/byte_cursor.h"

namespace {

constexpr uint8_t kEscape = 0xF0;
constexpr size_t kLongestRun = 15;

}  // namespace

void PackZeroRuns(const uint8_t* data, size_t size, std::vector<uint8_t>* out) {
    out->clear();
    AppendLe32(out, kZeroRunSignature);
    AppendLe32(out, static_cast<uint32_t>(size));
    for (size_t i = 0; i < size;) {
        if (data[i] == 0) {
            size_t run = 1;
            while (run < kLongestRun && i + run < size && data[i + run] == 0) {
                ++run;
            }
            out->push_back(static_cast<uint8_t>(kEscape | run));
            i += run;
            continue;
        }
        if (data[i] >= kEscape) {
            out->push_back(kEscape);
        }
        out->push_back(data[i]);
        ++i;
    }
}

bool UnpackZeroRuns(const uint8_t* data, size_t size, std::vector<uint8_t>* out) {
    out->clear();
    if (size < kZeroRunHeaderSize || ReadLe32(data, 0) != kZeroRunSignature) {
        return false;
    }
    // No byte of the stream expands to more than a run of 15, so a stated size beyond that is
    // a lie that must not decide the allocation.
    const size_t stream = size - kZeroRunHeaderSize;
    const size_t target = std::min<size_t>(ReadLe32(data, 4), stream * kLongestRun);
    out->reserve(target);
    for (size_t i = kZeroRunHeaderSize; i < size && out->size() < target; ++i) {
        const uint8_t byte = data[i];
        if (byte < kEscape) {
            out->push_back(byte);
        } else if (byte == kEscape) {
            if (i + 1 >= size) {
                break;  // an escape cut off by the end: nothing left to copy
            }
            out->push_back(data[++i]);
        } else {
            const size_t run = std::min<size_t>(byte & 0x0F, target - out->size());
            out->insert(out->end(), run, 0);
        }
    }
    return true;
}

void ScrambleWords(uint8_t* data, size_t size, uint16_t key) {
    if (size < 5) {
        return;
    }
    // The inverse of UnscrambleWords: there the back word becomes key ^ front and the front
    // word key ^ front ^ back, so the front must hold key ^ plain back and the back
    // plain front ^ plain back.
    for (size_t i = 0; i < size / 4; ++i) {
        const size_t front = 2 * i;
        const size_t back = size - 2 - 2 * i;
        const uint16_t plainFront = ReadLe16(data, front);
        const uint16_t plainBack = ReadLe16(data, back);
        WriteLe16(data, front, static_cast<uint16_t>(key ^ plainBack));
        WriteLe16(data, back, static_cast<uint16_t>(plainFront ^ plainBack));
    }
}

void UnscrambleWords(uint8_t* data, size_t size, uint16_t key) {
    if (size < 5) {
        return;
    }
    // The front words lie in the first half and the back words in the second, so each pair is
    // undone independently of the others.
    for (size_t i = 0; i < size / 4; ++i) {
        const size_t front = 2 * i;
        const size_t back = size - 2 - 2 * i;
        const uint16_t f = ReadLe16(data, front);
        const uint16_t b = ReadLe16(data, back);
        WriteLe16(data, back, static_cast<uint16_t>(key ^ f));
        WriteLe16(data, front, static_cast<uint16_t>(key ^ f ^ b));
    }
}
