#pragma once
// The .vz compressed form of a whole file: an 8-byte header (4 reserved bytes, then the
// decompressed size, little-endian) and a stream of dictionary codes of one or two bytes.
// Decompress is what the game reads with; Compress is the matching writer for the tools.
// An empty file compresses to the bare header and decompresses back to an empty block.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "io/stream.h"

// Why a .vz image could not be decompressed.
enum class E_VZ_FAULT : uint8_t {
    kNone,
    kNoFile,           // the file could not be opened or read
    kShortHeader,      // shorter than the 8-byte header
    kSizeTooLarge,     // the header's size is above kVzMaxSize
    kFirstNotLiteral,  // the first code is a dictionary code
    kCodeBeyondNext,   // a code names an entry past the next one to be defined
    kCutCode,          // a two-byte code is cut off by the end of the data
    kEndsEarly,        // the codes end before the header's size is reached
    kTooLong,          // the codes expand past the header's size
    kOutOfMemory,
};

// The largest decompressed size accepted: 256 MiB.
constexpr uint32_t kVzMaxSize = 256u << 20;
// Dictionary entries beyond the 256 literal codes; the dictionary is never reset.
constexpr uint32_t kVzMaxEntries = 32511;

// A short English text naming FAULT, e.g. "code stream ends before the stated size".
const char* VzFaultText(E_VZ_FAULT fault);

// Expands the .vz image DATA of LENGTH bytes into a new owned block of the header's size. Null
// on malformed input; FAULT, when given, says why (kNone on success).
std::unique_ptr<C_MEMORY_BLOCK> Decompress(const uint8_t* data, uint32_t length,
                                           E_VZ_FAULT* fault = nullptr);

// Decompress for the .vz file FILE, which tells why it gives null on the warning channel, as
// one line about the whole file: "FILE: empty file; expected a .vz file", "FILE: FAULT;
// expected a .vz file" for a header that is not the form's, "FILE: FAULT: nothing of it is
// read" for a code stream that breaks off. FAULT, when given, says why.
std::unique_ptr<C_MEMORY_BLOCK> DecompressFile(const uint8_t* data, uint32_t length,
                                               std::string_view file, E_VZ_FAULT* fault = nullptr);

// Writes the .vz image of SIZE bytes at DATA into OUT. False (OUT emptied) when SIZE is above
// kVzMaxSize, as no reader would take the result.
bool Compress(const uint8_t* data, uint32_t size, std::vector<uint8_t>* out);

// The bytes of a file that may be stored compressed: the plain file NAME (a game path) when it
// exists, else NAME with its extension replaced by ".vz" (".vz" added when it has none),
// decompressed. Null when neither can be read; FAULT, when given, says why, and a compressed
// file that cannot be expanded is told as DecompressFile tells it.
std::unique_ptr<C_MEMORY_BLOCK> OpenPlainOrCompressed(const char* name,
                                                      E_VZ_FAULT* fault = nullptr);
