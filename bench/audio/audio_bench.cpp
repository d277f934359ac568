// The mixer's cost: one second of 32 voices and 2 streams mixed in device-sized buffers (the
// budget is 2 % of one core, 20 ms per second of sound), and the time from an effect's start to
// its first mixed sample as a device run hears it: the command's way through the queue and one
// buffer mixed, plus the one buffer the device may have just taken.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/mixer.h"
#include "audio/wave_file.h"

namespace {

constexpr C_SOUND_FORMAT kFormat{};
// The device's buffer (mixer.cpp), in frames.
constexpr size_t kBuffer = 512;

// A file of SECONDS of a tone at FORMAT in the temporary folder; its path.
std::string ToneFile(const char* name, double seconds, C_SOUND_FORMAT format) {
    const size_t frames = static_cast<size_t>(seconds * format.rate);
    std::vector<float> samples;
    for (size_t i = 0; i < frames; ++i) {
        for (int32_t c = 0; c < format.channels; ++c) {
            samples.push_back(0.3f * static_cast<float>(std::sin(0.03 * static_cast<double>(i))));
        }
    }
    const std::filesystem::path path = std::filesystem::temp_directory_path() / name;
    std::ofstream(path, std::ios::binary) << EncodeWave16(samples, format);
    return path.string();
}

void BM_MixOneSecond32VoicesAnd2Streams(benchmark::State& state) {
    // Effects at another rate and mono, as the demo's are; streams long enough never to end.
    const std::string effectFile = ToneFile("vorn_bench_effect.wav", 0.5, {22050, 1});
    const std::string streamFile = ToneFile("vorn_bench_stream.wav", 30.0, {44100, 2});
    C_MIXER mixer(kFormat, E_MIXER_DRIVE::kPulled);
    std::vector<std::unique_ptr<C_AUDIO_EFFECT>> effects;
    for (size_t i = 0; i < C_MIXER::kVoices; ++i) {
        effects.push_back(mixer.LoadEffect(effectFile.c_str()));
        effects.back()->SetVolume(-600);
        effects.back()->LoopForever();
        effects.back()->Play();
    }
    std::unique_ptr<C_AUDIO_STREAM> streams[] = {mixer.OpenStream(streamFile.c_str()),
                                                 mixer.OpenStream(streamFile.c_str())};
    for (auto& stream : streams) {
        stream->SetVolume(-1500);
        stream->Play();
    }
    std::vector<float> out(kBuffer * 2);
    for (auto _ : state) {
        for (size_t done = 0; done < static_cast<size_t>(kFormat.rate); done += kBuffer) {
            mixer.Mix(out.data(), kBuffer);
        }
        benchmark::DoNotOptimize(out.data());
        for (auto& stream : streams) {
            stream->ReadPosition();
            stream->LoopIfEnded();
        }
    }
    std::filesystem::remove(effectFile);
    std::filesystem::remove(streamFile);
}
BENCHMARK(BM_MixOneSecond32VoicesAnd2Streams)->Unit(benchmark::kMillisecond);

void BM_LaunchSoundToFirstMixedSample(benchmark::State& state) {
    const std::string effectFile = ToneFile("vorn_bench_launch.wav", 0.2, {22050, 1});
    C_MIXER mixer(kFormat, E_MIXER_DRIVE::kPulled);
    const std::unique_ptr<C_AUDIO_EFFECT> effect = mixer.LoadEffect(effectFile.c_str());
    std::vector<float> out(kBuffer * 2);
    double worst = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        effect->Play();
        mixer.Mix(out.data(), kBuffer);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        worst = std::max(worst, ms);
        benchmark::DoNotOptimize(out.data());
        state.PauseTiming();
        effect->Stop();
        for (int i = 0; i < 4; ++i) {
            mixer.Mix(out.data(), kBuffer);
        }
        state.ResumeTiming();
    }
    // What a device run hears at worst: a start just after the device took a buffer waits for
    // the next one, then is mixed into it.
    const double bufferMs = 1000.0 * static_cast<double>(kBuffer) / kFormat.rate;
    state.counters["buffer_ms"] = bufferMs;
    state.counters["worst_device_ms"] = worst + bufferMs;
    std::filesystem::remove(effectFile);
}
BENCHMARK(BM_LaunchSoundToFirstMixedSample)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
