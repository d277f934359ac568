#include "io/vz_codec.h"

#include <cstring>
#include <new>
#include <string>

#include "io/byte_cursor.h"
#include "io/file_stream.h"
#include "io/stdio_file.h"
#include "io/warnings.h"

namespace {

constexpr uint32_t kHeaderSize = 8;
// Expansions of up to kChunk bytes are copied as one fixed-size chunk, which may run past the
// expansion into bytes that are written next anyway, or into this slack after the output.
constexpr uint32_t kChunk = 16;

// The most output a code stream of N bytes can give: it holds at most N codes, and the k-th
// code (from 0) expands to at most k + 1 bytes, as each entry is one byte longer than an
// expansion that came before it.
uint64_t MostOutput(uint64_t n) {
    return n * (n + 1) / 2;
}

// Reads one code at IN (which must be before END) and moves IN past it; false when a two-byte
// code is cut off by END.
inline bool ReadCode(const uint8_t*& in, const uint8_t* end, uint32_t& code) {
    const uint32_t first = *in++;
    if (first & 0x80) {
        code = first & 0x7F;
        return true;
    }
    if (in == end) {
        return false;
    }
    code = (first << 8 | *in++) + 128;
    return true;
}

// Copies COUNT bytes from SRC to DST, where SRC + COUNT <= DST. Expansions of up to four
// chunks move chunk by chunk through a register; a chunk may carry bytes past COUNT, which
// only land where later output or the slack goes. The caller guarantees kChunk bytes of
// room after DST + COUNT.
inline void CopyExpansion(uint8_t* dst, const uint8_t* src, uint32_t count) {
    if (count <= 4 * kChunk) {
        for (uint32_t i = 0; i < count; i += kChunk) {
            uint8_t chunk[kChunk];
            std::memcpy(chunk, src + i, kChunk);
            std::memcpy(dst + i, chunk, kChunk);
        }
    } else {
        std::memcpy(dst, src, count);
    }
}

// Where an entry's expansion already stands in the output. Every entry is the previous code's
// expansion plus the first byte of the code after it, and those are adjacent in the output.
struct C_VZ_ENTRY {
    uint32_t position;
    uint32_t length;
};

std::unique_ptr<C_MEMORY_BLOCK> Fail(E_VZ_FAULT* fault, E_VZ_FAULT why) {
    if (fault) {
        *fault = why;
    }
    return nullptr;
}

// The game path NAME with the extension of its last component replaced by ".vz".
std::string CompressedName(const std::string& name) {
    const size_t folder = name.find_last_of("\\/");
    const size_t dot = name.rfind('.');
    std::string result = name;
    if (dot != std::string::npos && (folder == std::string::npos || dot > folder)) {
        result.erase(dot);
    }
    return result + ".vz";
}

}  // namespace

const char* VzFaultText(E_VZ_FAULT fault) {
    switch (fault) {
        case E_VZ_FAULT::kNone:
            return "no fault";
        case E_VZ_FAULT::kNoFile:
            return "cannot be opened or read";
        case E_VZ_FAULT::kShortHeader:
            return "shorter than its 8-byte header";
        case E_VZ_FAULT::kSizeTooLarge:
            return "stated size is above 256 MiB";
        case E_VZ_FAULT::kFirstNotLiteral:
            return "first code is not a literal byte";
        case E_VZ_FAULT::kCodeBeyondNext:
            return "code names a dictionary entry beyond the next one";
        case E_VZ_FAULT::kCutCode:
            return "two-byte code cut off by the end of the data";
        case E_VZ_FAULT::kEndsEarly:
            return "code stream ends before the stated size";
        case E_VZ_FAULT::kTooLong:
            return "code stream expands past the stated size";
        case E_VZ_FAULT::kOutOfMemory:
            return "not enough memory";
    }
    return "unknown fault";
}

std::unique_ptr<C_MEMORY_BLOCK> Decompress(const uint8_t* data, uint32_t length,
                                           E_VZ_FAULT* fault) {
    if (fault) {
        *fault = E_VZ_FAULT::kNone;
    }
    if (!data || length < kHeaderSize) {
        return Fail(fault, E_VZ_FAULT::kShortHeader);
    }
    const uint32_t size = ReadLe32(data, 4);
    if (size > kVzMaxSize) {
        return Fail(fault, E_VZ_FAULT::kSizeTooLarge);
    }
    const uint8_t* in = data + kHeaderSize;
    const uint8_t* const end = data + length;
    // Refuse before allocating what the codes could never fill.
    if (size > MostOutput(static_cast<uint64_t>(end - in))) {
        return Fail(fault, E_VZ_FAULT::kEndsEarly);
    }
    std::unique_ptr<C_MEMORY_BLOCK> block = C_MEMORY_BLOCK::Create(size, kChunk);
    if (!block) {
        return Fail(fault, E_VZ_FAULT::kOutOfMemory);
    }
    if (in == end) {
        return block;  // size is 0 here
    }
    std::unique_ptr<C_VZ_ENTRY[]> entries(new (std::nothrow) C_VZ_ENTRY[kVzMaxEntries]);
    if (!entries) {
        return Fail(fault, E_VZ_FAULT::kOutOfMemory);
    }
    uint8_t* const out = block->Data();

    uint32_t code;
    if (!ReadCode(in, end, code)) {
        return Fail(fault, E_VZ_FAULT::kCutCode);
    }
    if (code >= 256) {
        return Fail(fault, E_VZ_FAULT::kFirstNotLiteral);
    }
    if (size == 0) {
        return Fail(fault, E_VZ_FAULT::kTooLong);
    }
    out[0] = static_cast<uint8_t>(code);
    uint32_t previousPosition = 0;
    uint32_t previousLength = 1;
    uint32_t position = 1;
    uint32_t count = 0;

    while (in < end) {
        if (!ReadCode(in, end, code)) {
            return Fail(fault, E_VZ_FAULT::kCutCode);
        }
        const uint32_t room = size - position;
        uint32_t length;
        if (code < 256) {
            if (room == 0) {
                return Fail(fault, E_VZ_FAULT::kTooLong);
            }
            out[position] = static_cast<uint8_t>(code);
            length = 1;
        } else if (code - 256 < count) {
            const C_VZ_ENTRY entry = entries[code - 256];
            length = entry.length;
            if (length > room) {
                return Fail(fault, E_VZ_FAULT::kTooLong);
            }
            CopyExpansion(out + position, out + entry.position, length);
        } else if (code - 256 == count) {
            // The entry being defined: the previous expansion and its own first byte.
            length = previousLength + 1;
            if (length > room) {
                return Fail(fault, E_VZ_FAULT::kTooLong);
            }
            CopyExpansion(out + position, out + previousPosition, previousLength);
            out[position + previousLength] = out[previousPosition];
        } else {
            return Fail(fault, E_VZ_FAULT::kCodeBeyondNext);
        }
        if (count < kVzMaxEntries) {
            entries[count++] = C_VZ_ENTRY{previousPosition, previousLength + 1};
        }
        previousPosition = position;
        previousLength = length;
        position += length;
    }
    if (position != size) {
        return Fail(fault, E_VZ_FAULT::kEndsEarly);
    }
    // The chunk copies may have scribbled on the slack; leave zeros after the data.
    std::memset(out + size, 0, kChunk);
    return block;
}

std::unique_ptr<C_MEMORY_BLOCK> DecompressFile(const uint8_t* data, uint32_t length,
                                               std::string_view file, E_VZ_FAULT* fault) {
    E_VZ_FAULT why = E_VZ_FAULT::kNone;
    std::unique_ptr<C_MEMORY_BLOCK> block = Decompress(data, length, &why);
    if (fault) {
        *fault = why;
    }
    switch (why) {
        case E_VZ_FAULT::kNone:
        case E_VZ_FAULT::kNoFile:
        case E_VZ_FAULT::kOutOfMemory:
            break;
        case E_VZ_FAULT::kShortHeader:
        case E_VZ_FAULT::kSizeTooLarge:
        case E_VZ_FAULT::kFirstNotLiteral:
            WarnAtLine(file, 0, "%s; expected a .vz file",
                       length == 0 ? "empty file" : VzFaultText(why));
            break;
        default:
            WarnAtLine(file, 0, "%s: nothing of it is read", VzFaultText(why));
            break;
    }
    return block;
}

bool Compress(const uint8_t* data, uint32_t size, std::vector<uint8_t>* out) {
    out->clear();
    if (size > kVzMaxSize || (size != 0 && !data)) {
        return false;
    }
    // Every code takes at most two bytes and stands for at least one input byte.
    out->resize(kHeaderSize + size_t{size} * 2);
    uint8_t* const begin = out->data();
    std::memset(begin, 0, 4);
    for (int i = 0; i < 4; ++i) {
        begin[4 + i] = static_cast<uint8_t>(size >> (8 * i));
    }
    uint8_t* w = begin + kHeaderSize;
    const auto emit = [&w](uint32_t code) {
        if (code < 128) {
            *w++ = static_cast<uint8_t>(code | 0x80);
        } else {
            *w++ = static_cast<uint8_t>((code - 128) >> 8);
            *w++ = static_cast<uint8_t>(code - 128);
        }
    };

    if (size != 0) {
        // Open addressing over (code, byte) pairs; twice as many slots as entries keeps the
        // probe runs short. A slot holds its key + 1 so that 0 marks it free.
        constexpr uint32_t kSlots = 1u << 16;
        static_assert(kSlots >= 2 * kVzMaxEntries);
        std::unique_ptr<uint32_t[]> keys(new (std::nothrow) uint32_t[kSlots]());
        std::unique_ptr<uint16_t[]> codes(new (std::nothrow) uint16_t[kSlots]);
        if (!keys || !codes) {
            out->clear();
            return false;
        }
        uint32_t count = 0;
        uint32_t current = data[0];
        for (uint32_t i = 1; i < size; ++i) {
            const uint32_t key = (current << 8 | data[i]) + 1;
            uint32_t slot = (key * 2654435761u) >> 16;
            for (;;) {
                const uint32_t held = keys[slot];
                if (held == key) {
                    current = 256u + codes[slot];
                    break;
                }
                if (held == 0) {
                    emit(current);
                    if (count < kVzMaxEntries) {
                        keys[slot] = key;
                        codes[slot] = static_cast<uint16_t>(count++);
                    }
                    current = data[i];
                    break;
                }
                slot = (slot + 1) & (kSlots - 1);
            }
        }
        emit(current);
    }
    out->resize(static_cast<size_t>(w - begin));
    return true;
}

std::unique_ptr<C_MEMORY_BLOCK> OpenPlainOrCompressed(const char* name, E_VZ_FAULT* fault) {
    if (fault) {
        *fault = E_VZ_FAULT::kNone;
    }
    if (!name) {
        return Fail(fault, E_VZ_FAULT::kNoFile);
    }
    if (FileExists(name)) {
        std::unique_ptr<C_MEMORY_BLOCK> plain = LoadWholeFile(name);
        return plain ? std::move(plain) : Fail(fault, E_VZ_FAULT::kNoFile);
    }
    const std::string packedName = CompressedName(name);
    const std::unique_ptr<C_MEMORY_BLOCK> packed = LoadWholeFile(packedName.c_str());
    if (!packed) {
        return Fail(fault, E_VZ_FAULT::kNoFile);
    }
    return DecompressFile(packed->Data(), packed->Size(), packedName, fault);
}
