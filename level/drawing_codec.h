#pragma once
// The two layers that wrap the records of a coded drawing file: the zero-run packer and the
// 16-bit word scrambler. Writers and readers live side by side so the tools and the game stay
// one format.

#include <cstddef>
#include <cstdint>
#include <vector>

// The little-endian signature that opens a zero-run packed stream.
inline constexpr uint32_t kZeroRunSignature = 0xCC444630;
// Signature and unpacked size.
inline constexpr size_t kZeroRunHeaderSize = 8;
// The scrambler's key, shared by every writer and reader of coded drawings.
inline constexpr uint16_t kDrawingScrambleKey = 0x5A3C;

// Writes the packed form of SIZE bytes at DATA into OUT (replacing its contents): the header,
// then literals below 240, 0xF1..0xFF for runs of 1 to 15 zero bytes, and 0xF0 before a literal
// of 240 or more.
void PackZeroRuns(const uint8_t* data, size_t size, std::vector<uint8_t>* out);

// Unpacks the stream DATA of SIZE bytes into OUT (replacing its contents). OUT never grows past
// the stated size, nor past what the stream can produce: a stream that ends early gives what it
// holds, one that runs on is cut at the stated size. False (OUT empty) when the header is
// missing or its signature is wrong.
bool UnpackZeroRuns(const uint8_t* data, size_t size, std::vector<uint8_t>* out);

// The scrambler and its inverse, in place over SIZE bytes; both leave fewer than 5 bytes as
// they are. UnscrambleWords(ScrambleWords(x)) gives x back.
void ScrambleWords(uint8_t* data, size_t size, uint16_t key = kDrawingScrambleKey);
void UnscrambleWords(uint8_t* data, size_t size, uint16_t key = kDrawingScrambleKey);
