// Throughput of the .vz codec and the text scanner over a generated text-like file, with a
// memcpy of the same size measured in the same run as the yardstick.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "io/text_scanner.h"
#include "io/vz_codec.h"

namespace {

constexpr size_t kSize = 24u << 20;

// Scenario-like text: keywords, names, numbers and quoted texts on short lines.
const std::string& TextFile() {
    static const std::string text = [] {
        const char* words[] = {
            "SetAction", "AddCondition", "Zimpet", "Ravosh", "Quimbel",           "GRFROMFILE",
            "door",      "key",          "12",     "-3.25",  "\"Open the door\"", "0.5",
            "walk",      "Level03",      "TRUE",   "=",      "NOUVELLEPARTIE"};
        std::mt19937 random(42);
        std::string out;
        out.reserve(kSize + 64);
        while (out.size() < kSize) {
            const int count = 2 + static_cast<int>(random() % 8);
            for (int i = 0; i < count; ++i) {
                out += i == 0 ? "" : (random() % 4 == 0 ? "\t" : " ");
                out += words[random() % (sizeof(words) / sizeof(words[0]))];
            }
            out += "\r\n";
        }
        out.resize(kSize);
        return out;
    }();
    return text;
}

const std::vector<uint8_t>& PackedFile() {
    static const std::vector<uint8_t> packed = [] {
        std::vector<uint8_t> out;
        const std::string& text = TextFile();
        Compress(reinterpret_cast<const uint8_t*>(text.data()), uint32_t(text.size()), &out);
        return out;
    }();
    return packed;
}

// This thread's CPU time, the clock Google Benchmark's rates use: other processes on a busy
// machine then do not tilt the ratios.
double CpuSeconds() {
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The buffers of the memcpy yardstick, shared by BM_Memcpy and MemcpyRate.
struct C_COPY_BUFFERS {
    std::vector<char> from = std::vector<char>(TextFile().begin(), TextFile().end());
    std::vector<char> to = std::vector<char>(kSize);

    void Copy() {
        std::memcpy(to.data(), from.data(), kSize);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
};

C_COPY_BUFFERS& CopyBuffers() {
    static C_COPY_BUFFERS buffers;
    return buffers;
}

// Bytes per second of memcpy over kSize bytes in a warm loop, measured right after each
// benchmark so that both see the same machine.
double MemcpyRate() {
    constexpr int kPasses = 8;
    CopyBuffers().Copy();  // bring the buffers back into the caches first, as a loop would
    const double start = CpuSeconds();
    for (int pass = 0; pass < kPasses; ++pass) {
        CopyBuffers().Copy();
    }
    return double(kSize) * kPasses / (CpuSeconds() - start);
}

// CPU time since construction: the benchmark loop's own duration, for the memcpy ratio.
class C_LOOP_CLOCK {
public:
    double Seconds() const { return CpuSeconds() - m_start; }

private:
    double m_start = CpuSeconds();
};

// Reports throughput and, as "vs_memcpy", that throughput over memcpy's.
void Report(benchmark::State& state, size_t bytesPerIteration, const C_LOOP_CLOCK& clock) {
    const double bytes = double(state.iterations()) * double(bytesPerIteration);
    const double seconds = clock.Seconds();
    state.SetBytesProcessed(int64_t(bytes));
    state.counters["vs_memcpy"] = bytes / seconds / MemcpyRate();
}

void BM_Memcpy(benchmark::State& state) {
    C_COPY_BUFFERS& buffers = CopyBuffers();
    const C_LOOP_CLOCK clock;
    for (auto _ : state) {
        buffers.Copy();
    }
    Report(state, kSize, clock);
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);

void BM_VzDecompress(benchmark::State& state) {
    const std::vector<uint8_t>& packed = PackedFile();
    state.counters["packed_ratio"] = double(packed.size()) / double(kSize);
    const C_LOOP_CLOCK clock;
    for (auto _ : state) {
        std::unique_ptr<C_MEMORY_BLOCK> block = Decompress(packed.data(), uint32_t(packed.size()));
        if (!block || block->Size() != kSize) {
            state.SkipWithError("decompression failed");
            break;
        }
        benchmark::DoNotOptimize(block->Data());
    }
    Report(state, kSize, clock);
}
BENCHMARK(BM_VzDecompress)->Unit(benchmark::kMillisecond);

void BM_VzCompress(benchmark::State& state) {
    const std::string& text = TextFile();
    std::vector<uint8_t> packed;
    const C_LOOP_CLOCK clock;
    for (auto _ : state) {
        Compress(reinterpret_cast<const uint8_t*>(text.data()), uint32_t(text.size()), &packed);
        benchmark::DoNotOptimize(packed.data());
    }
    Report(state, kSize, clock);
}
BENCHMARK(BM_VzCompress)->Unit(benchmark::kMillisecond);

void BM_ReadWord(benchmark::State& state) {
    const std::string& text = TextFile();
    char word[256];
    const C_LOOP_CLOCK clock;
    for (auto _ : state) {
        C_TEXT_SCANNER scanner(text.data(), uint32_t(text.size()));
        scanner.SetSeparators(" \t\r\n");
        uint32_t words = 0;
        while (scanner.ReadWord(word, sizeof(word))) {
            ++words;
        }
        benchmark::DoNotOptimize(words);
    }
    Report(state, kSize, clock);
}
BENCHMARK(BM_ReadWord)->Unit(benchmark::kMillisecond);

void BM_ReadLine(benchmark::State& state) {
    const std::string& text = TextFile();
    char line[1024];
    const C_LOOP_CLOCK clock;
    for (auto _ : state) {
        C_TEXT_SCANNER scanner(text.data(), uint32_t(text.size()));
        uint32_t lines = 0;
        do {
            scanner.ReadLine(line, sizeof(line));
            ++lines;
        } while (scanner.NextLine());
        benchmark::DoNotOptimize(lines);
    }
    Report(state, kSize, clock);
}
BENCHMARK(BM_ReadLine)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
