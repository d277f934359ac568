// The mixer rendered into memory, without a device: gains, ramps, voices, repeats, streams that
// play, stop, loop and end, and files of any rate and channel count.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "audio/mixer.h"
#include "audio/sound_decoder.h"
#include "audio/start_audio.h"
#include "audio/wave_file.h"

namespace {

// Renders the mixer into plain float buffers and checks the samples themselves. Test sounds are
// generated, written as 16-bit wave files in a folder of the test's own, loaded back through the
// mixer or the decoder, and mixed a chosen number of frames at a time. Constant levels make gains
// and voice counts readable from one sample, while slowly rising sounds reveal which frame of a
// file is being heard. Buffers are interleaved stereo, so frame n starts at index 2 * n. Mixing
// moves the sounds on, so the order and length of the Mix calls are part of each check.
constexpr C_SOUND_FORMAT kMix{44100, 2};
// Multiplying before dividing matters in whole numbers: 44100 / 1000 alone would drop to 44 frames
// per millisecond.
constexpr size_t kRampFrames = 44100 * C_MIXER::kRampMs / 1000;
constexpr float kPi = 3.14159265f;

// FRAMES frames of FORMAT, every channel of frame i being WAVE(i).
template <class F>
std::vector<float> Samples(C_SOUND_FORMAT format, size_t frames, F wave) {
    // The channels of a frame lie side by side, so the result holds frames times channels values.
    std::vector<float> samples;
    for (size_t i = 0; i < frames; ++i) {
        for (int32_t c = 0; c < format.channels; ++c) {
            samples.push_back(wave(i));
        }
    }
    return samples;
}

std::vector<float> Constant(C_SOUND_FORMAT format, size_t frames, float level) {
    return Samples(format, frames, [level](size_t) { return level; });
}

// The largest step between two neighbouring frames of the left channel.
float LargestStep(const std::vector<float>& mix, float previous = 0.0f) {
    // The first frame is compared with previous. Its default of 0 treats the buffer as following
    // silence; passing the last sample of an earlier mix makes a jump at the border between the
    // two count as well.
    float largest = 0.0f;
    for (size_t i = 0; i < mix.size(); i += 2) {
        largest = std::max(largest, std::fabs(mix[i] - previous));
        previous = mix[i];
    }
    return largest;
}

class Mixer : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = std::filesystem::path(::testing::TempDir()) / "mixer" /
                   ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    // A wave file of SAMPLES at FORMAT, written under NAME; its path.
    std::string Wave(const char* name, const std::vector<float>& samples,
                     C_SOUND_FORMAT format = kMix) {
        const std::string path = (m_folder / name).string();
        // Binary mode keeps the encoded bytes unchanged, and the temporary stream closes here,
        // before a loader opens the path.
        std::ofstream(path, std::ios::binary) << EncodeWave16(samples, format);
        return path;
    }
    std::unique_ptr<C_AUDIO_EFFECT> Effect(const std::vector<float>& samples,
                                           C_SOUND_FORMAT format = kMix) {
        // The file name is fixed, so a second call in the same test overwrites the first one's
        // file.
        auto effect = m_mixer.LoadEffect(Wave("effect.wav", samples, format).c_str());
        EXPECT_NE(effect, nullptr);
        return effect;
    }
    std::vector<float> Mix(size_t frames) {
        // The buffer starts at 7, a level none of these sounds reaches, so samples the mixer
        // failed to write would not pass for silence.
        std::vector<float> out(frames * 2, 7.0f);
        m_mixer.Mix(out.data(), frames);
        return out;
    }

    std::filesystem::path m_folder;
    // With the pulled drive, sound advances when the test calls Mix or Advance, which makes frame
    // counts exact.
    C_MIXER m_mixer{kMix, E_MIXER_DRIVE::kPulled};
};

TEST_F(Mixer, EffectsPlayAtTheGainOfTheirVolumeAndTheSoundVolume) {
    struct C_CASE {
        int32_t effectVolume;
        int32_t soundVolume;
        float gain;
    };
    // The two volumes add up before the gain law: -1000 and -1000 give 0.1, the same as -2000
    // alone. -9999 is the last step above silence and must still be faintly there.
    const C_CASE cases[] = {
        {0, 0, 1.0f},         {-2000, 0, 0.1f},  {-6000, 0, 0.001f}, {0, -2000, 0.1f},
        {-1000, -1000, 0.1f}, {-10000, 0, 0.0f}, {0, -10000, 0.0f},  {-9999, 0, 1.00115e-5f},
    };
    const auto effect = Effect(Constant(kMix, 4000, 0.5f));
    for (const C_CASE& c : cases) {
        effect->SetVolume(c.effectVolume);
        m_mixer.SetSoundVolume(c.soundVolume);
        effect->Play();
        const std::vector<float> mix = Mix(3000);
        effect->Stop();
        // Lets the stopped voice finish its ramp; otherwise its tail would be added to the next
        // case.
        Mix(kRampFrames * 2);
        // Past the start's ramp the level is the gain law's.
        for (size_t i = kRampFrames * 2; i < mix.size(); ++i) {
            // The index counts samples, two to a frame, so starting at twice kRampFrames skips
            // exactly one ramp.
            ASSERT_NEAR(mix[i], 0.5f * c.gain, 0.5f * c.gain * 1e-3f + 1e-7f)
                << c.effectVolume << " " << c.soundVolume << " at " << i;
        }
        // For silence the whole buffer counts, ramp included, and the comparison is exact.
        if (c.gain == 0.0f) {
            EXPECT_TRUE(std::all_of(mix.begin(), mix.end(), [](float s) { return s == 0.0f; }))
                << "silence is exactly silent";
        }
    }
}

TEST_F(Mixer, StartsStopsAndVolumeChangesAreRampedWithoutClicks) {
    // A full-scale 441 Hz tone steps at most 2 pi 441 / 44100 (0.063) between frames; a click
    // is a step far above that.
    const auto effect =
        Effect(Samples(kMix, 44100, [](size_t i) { return std::sin(2 * kPi * i / 100.0f); }));
    const float toneStep = 2 * kPi / 100.0f;
    effect->Play();
    // 2000 frames are 20 whole periods of the tone. Frame 25 is its first peak, where the file
    // holds 1, so the value below 0.2 expected there has to come from the ramp.
    std::vector<float> mix = Mix(2000);
    EXPECT_LT(LargestStep(mix), toneStep * 1.05f);
    // The start rises over the ramp rather than at once.
    EXPECT_LT(std::fabs(mix[2 * 25]), 0.2f);

    effect->SetVolume(-6000);
    // The left sample of the last frame, carried over so that the step into the next buffer is
    // measured too.
    const float last = mix[mix.size() - 2];
    mix = Mix(2000);
    EXPECT_LT(LargestStep(mix, last), toneStep * 1.05f);

    // Returns to full level and lets that ramp finish, so the stop is tested on its own. The stop
    // then falls on frame 6000, after 60 whole periods, where the tone crosses zero and the
    // default previous value fits.
    effect->SetVolume(0);
    Mix(2000);
    effect->Stop();
    mix = Mix(2000);
    EXPECT_LT(LargestStep(mix), toneStep * 1.05f);
    // Silent once the stop's ramp is over.
    EXPECT_TRUE(
        std::all_of(mix.begin() + 2 * kRampFrames, mix.end(), [](float s) { return s == 0.0f; }));
}

TEST_F(Mixer, ThirtyTwoVoicesPlayAtOnceAndAFurtherStartIsNotHeard) {
    const auto effect = Effect(Constant(kMix, 4000, 0.01f));
    // All starts come before any mixing, so no voice can end in between and the last one finds
    // none free.
    for (size_t i = 0; i < C_MIXER::kVoices + 1; ++i) {
        effect->Play();
    }
    const std::vector<float> mix = Mix(2000);
    // 0.01 is 328 / 32768 in the file.
    EXPECT_NEAR(mix.back(), 328.0f / 32768 * C_MIXER::kVoices, 1e-5f);
    // Voices free again when they end: then a new start is heard.
    Mix(4000);
    // 2000 and 4000 frames have been mixed since the starts, more than the effect's 4000, so the
    // earlier voices are over and one voice's level is expected.
    effect->Play();
    EXPECT_NEAR(Mix(2000).back(), 328.0f / 32768, 1e-6f);
}

TEST_F(Mixer, RepeatsPlayTheEffectAgainAndLoopForeverUntilStopped) {
    const auto effect = Effect(Constant(kMix, 1000, 0.25f));
    // Repeats come on top of the first pass: 2 repeats of 1000 frames last 3000, so frame 2999 is
    // the last one heard. It still has the full level, since a natural end is not ramped.
    effect->SetRepeats(2);
    effect->Play();
    std::vector<float> mix = Mix(4000);
    EXPECT_NEAR(mix[2 * 2999], 0.25f, 1e-5f);
    EXPECT_EQ(mix[2 * 3000], 0.0f);

    effect->LoopForever();
    effect->Play();
    // A little over 44 passes of the 1000 frames, far beyond the two repeats set before.
    mix = Mix(44100);
    EXPECT_NEAR(mix.back(), 0.25f, 1e-5f);
    effect->Stop();
    mix = Mix(1000);
    EXPECT_EQ(mix.back(), 0.0f);
}

TEST_F(Mixer, EffectsOfAnyRateAndChannelCountKeepTheirLengthAndLevel) {
    struct C_CASE {
        C_SOUND_FORMAT format;
        // The level each mixed channel has for a constant 0.5 on every channel of the file.
        float level;
    };
    const C_CASE cases[] = {
        {{8000, 1}, 0.5f},  {{22050, 1}, 0.5f}, {{44100, 2}, 0.5f},
        {{48000, 2}, 0.5f}, {{32000, 1}, 0.5f}, {{11025, 2}, 0.5f},
    };
    for (const C_CASE& c : cases) {
        // Half a second.
        const std::vector<float> source =
            Constant(c.format, static_cast<size_t>(c.format.rate / 2), 0.5f);
        const std::string file = Wave("rate.wav", source, c.format);
        std::ifstream in(file, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        std::vector<float> decoded;
        // The decoder converts to the mixer's format as it reads, so both rate and channel count
        // change here.
        ASSERT_TRUE(DecodeSoundBytes(bytes.data(), bytes.size(), kMix, &decoded))
            << c.format.rate << "/" << c.format.channels;
        // The size is halved to get frames from stereo samples. 4000 mono frames at 8000 Hz should
        // become 4000 * 44100 / 8000 = 22050, give or take one for rounding.
        EXPECT_NEAR(static_cast<double>(decoded.size() / 2),
                    static_cast<double>(source.size() / c.format.channels) * 44100 / c.format.rate,
                    1.0)
            << c.format.rate;
        // The middle, away from the resampler's edges.
        for (size_t i = 4000; i < 18000; ++i) {
            ASSERT_NEAR(decoded[i], c.level, 2e-3f) << c.format.rate << " at " << i;
        }
    }
}

TEST_F(Mixer, BrokenOrForeignBytesAreNoSound) {
    const std::string wave = EncodeWave16(Constant(kMix, 100, 0.5f), kMix);
    // Cuts the 44-byte header before its last 8 bytes, which leaves the format but no data chunk.
    const std::string noData = wave.substr(0, 44 - 8);
    std::string garbled = wave;
    // Bytes 8 to 11 hold the form type, "WAVE" in a wave file; the rest of the file stays intact.
    garbled.replace(8, 4, "JUNK");
    const std::string cases[] = {"", "RIFF", noData, garbled, std::string(4000, '\x55')};
    for (const std::string& bytes : cases) {
        // One sample is put in beforehand, so the emptiness check below proves that a failed
        // decode clears the output.
        std::vector<float> decoded{1.0f};
        EXPECT_FALSE(DecodeSoundBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                      kMix, &decoded))
            << bytes.size();
        EXPECT_TRUE(decoded.empty());
    }
    EXPECT_EQ(m_mixer.LoadEffect(Wave("empty.wav", {}).c_str()), nullptr);
    EXPECT_EQ(m_mixer.OpenStream((m_folder / "missing.wav").string().c_str()), nullptr);
}

TEST_F(Mixer, EffectsLoadedTogetherAreThoseLoadedOneByOneInTheirOrder) {
    // More files than decoding threads, with sounds, a file of no sound and a name that is no
    // effect's among them.
    std::vector<std::string> files;
    for (int i = 0; i < 6; ++i) {
        const std::string name = "tone" + std::to_string(i) + ".wav";
        // Each tone has its own length and loudness, so two results in swapped places would not
        // mix alike. The longest, 5500 frames, still ends within the 6000 mixed below and leaves
        // nothing for the next play.
        files.push_back(Wave(name.c_str(), Samples(kMix, 3000 + 500 * i, [i](size_t f) {
                                 return 0.1f * static_cast<float>(i + 1) *
                                        std::sin(static_cast<float>(f) * 0.01f);
                             })));
    }
    files.insert(files.begin() + 2, Wave("empty.wav", {}));
    // Position 4 counts the file inserted just before, so the order is tone0, tone1, empty, tone2,
    // notes, tone3 and so on.
    files.insert(files.begin() + 4, (m_folder / "notes.txt").string());
    const std::vector<std::unique_ptr<C_AUDIO_EFFECT>> together = m_mixer.LoadEffects(files);
    ASSERT_EQ(together.size(), files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i]);
        const std::unique_ptr<C_AUDIO_EFFECT> alone = m_mixer.LoadEffect(files[i].c_str());
        // A file without a sound keeps its place as a null, so the index still matches the list of
        // files.
        ASSERT_EQ(together[i] == nullptr, alone == nullptr);
        if (alone == nullptr) {
            continue;
        }
        std::vector<float> mixes[2];
        for (int k = 0; k < 2; ++k) {
            (k == 0 ? together[i] : alone)->Play();
            mixes[k] = Mix(6000);
        }
        EXPECT_EQ(mixes[0], mixes[1]);
        // Two silent mixes would also be equal; this makes sure something was heard.
        EXPECT_GT(LargestStep(mixes[0]), 0.0f);
    }
}

TEST_F(Mixer, StreamPositionFollowsTheFramesMixedAndStopResumesWhereItStood) {
    // One second that ramps up, so that where it plays from shows in its level.
    const auto stream = m_mixer.OpenStream(
        Wave("music.wav", Samples(kMix, 44100, [](size_t i) { return i / 44100.0f; })).c_str());
    ASSERT_NE(stream, nullptr);
    // These 441 frames must not move the stream either: the position read after Play and 4410 more
    // frames is exactly 0.1 s.
    EXPECT_EQ(Mix(441).back(), 0.0f) << "a stream opens stopped";
    stream->Play();
    Mix(4410);
    // Positions are in units of 100 ns: 4410 / 44100 s is 1'000'000.
    EXPECT_EQ(stream->ReadPosition(), 1'000'000u);
    stream->Stop();
    Mix(4410);
    // Of the 4410 frames mixed after Stop, the stream moves through those of the stop's ramp and
    // then stands still.
    EXPECT_EQ(stream->ReadPosition(), 1'000'000u + kRampFrames * 10'000'000ull / 44100);
    // Taken before Play, which resets the stored value to 0.
    const uint64_t stood = stream->StoredPosition();
    stream->Play();
    EXPECT_EQ(stream->StoredPosition(), 0u) << "Play clears the stored position";
    const std::vector<float> resumed = Mix(4410);
    // The level equals the file position in seconds, so the stored position plus 4410 frames
    // predicts the last sample.
    EXPECT_NEAR(resumed.back(), (stood / 10'000'000.0 * 44100 + 4410) / 44100.0, 2e-3);
    EXPECT_FALSE(stream->AtEnd());

    // To its end: the position is the length, and LoopIfEnded starts it from the top.
    Mix(44100);
    // More frames were asked for than the file had left, and the position stops at its length.
    EXPECT_EQ(stream->ReadPosition(), 10'000'000u);
    EXPECT_TRUE(stream->AtEnd());
    EXPECT_EQ(Mix(100).back(), 0.0f) << "silent at its end";
    stream->LoopIfEnded();
    EXPECT_EQ(stream->ReadPosition(), 0u);
    const std::vector<float> again = Mix(4410);
    EXPECT_NEAR(again.back(), 4410 / 44100.0f, 2e-3f);
    EXPECT_EQ(stream->ReadPosition(), 1'000'000u);
}

TEST_F(Mixer, StreamVolumeIsRampedAndAStoppedStreamFallsSilent) {
    const auto stream = m_mixer.OpenStream(Wave("loud.wav", Constant(kMix, 44100, 0.5f)).c_str());
    ASSERT_NE(stream, nullptr);
    stream->SetVolume(-2000);
    stream->Play();
    std::vector<float> mix = Mix(2000);
    EXPECT_NEAR(mix.back(), 0.05f, 1e-4f);
    // The bound is the step of a full 0 to 1 gain ramp over a sound of 0.5, with one percent to
    // spare.
    EXPECT_LT(LargestStep(mix), 0.5f / kRampFrames * 1.01f);
    stream->SetVolume(kSilentVolume);
    mix = Mix(2000);
    EXPECT_EQ(mix.back(), 0.0f);
    EXPECT_LT(LargestStep(mix, 0.05f), 0.5f / kRampFrames * 1.01f);
}

TEST_F(Mixer, PulledMixingGivesTheSameSamplesOnEveryRun) {
    const std::string tone =
        Wave("tone.wav", Samples(kMix, 10000, [](size_t i) { return std::sin(i * 0.05f); }));
    const std::string music = Wave("music.wav", Constant(kMix, 30000, 0.2f));
    const auto run = [&] {
        C_MIXER mixer(kMix, E_MIXER_DRIVE::kPulled);
        // Capturing starts before the first Advance, so the result covers all 60 frames.
        mixer.StartCapture();
        const auto effect = mixer.LoadEffect(tone.c_str());
        const auto stream = mixer.OpenStream(music.c_str());
        stream->Play();
        for (int frame = 0; frame < 60; ++frame) {
            // Starts come every 7 * 882 = 6174 frames while the tone lasts 10000, so successive
            // plays overlap.
            if (frame % 7 == 0) {
                effect->Play();
            }
            // By now 26460 of the music's 30000 frames have been mixed, so the rewind interrupts
            // it in mid-play.
            if (frame == 30) {
                stream->Rewind();
            }
            stream->ReadPosition();
            stream->LoopIfEnded();
            mixer.Advance(20);
        }
        return EncodeWave16(mixer.Captured(), kMix);
    };
    const std::string first = run();
    // 20 ms are 882 frames of 4 bytes each, after a 44-byte header.
    EXPECT_EQ(first.size(), 44u + 60 * 882 * 4);
    EXPECT_EQ(first, run());
}

TEST_F(Mixer, FrameEffectsAreThoseStartedSinceTheLastAdvance) {
    const auto effect = Effect(Constant(kMix, 100, 0.1f));
    effect->Play();
    effect->Play();
    m_mixer.Advance(20);
    // Advance closes the frame: the starts made before it can be read until the next Advance, and
    // two starts of one effect count as two.
    EXPECT_EQ(m_mixer.FrameEffects().size(), 2u);
    m_mixer.Advance(20);
    EXPECT_TRUE(m_mixer.FrameEffects().empty());
}

TEST_F(Mixer, UnderTheDeviceDriveTheDecoderThreadFeedsTheStreamsRing) {
    // No device is opened here; the test calls Mix itself in the place of the device's callback.
    C_MIXER mixer(kMix, E_MIXER_DRIVE::kDevice);
    // Two seconds rising from 0 to 1: a sample tells where in the file it was taken.
    const auto stream = mixer.OpenStream(
        Wave("long.wav", Samples(kMix, 88200, [](size_t i) { return i / 88200.0f; })).c_str());
    ASSERT_NE(stream, nullptr);
    stream->Play();
    // What the stream holds when it opens is mixed at once, in order, with nothing skipped.
    std::vector<float> out(512 * 2);
    // Lies below every sample of the file, so the first comparison passes.
    float previous = -1.0f;
    for (int buffer = 0; buffer < 20; ++buffer) {
        mixer.Mix(out.data(), 512);
        for (size_t i = 2 * kRampFrames; i < out.size(); i += 2) {
            ASSERT_GE(out[i], previous) << buffer << " " << i;
            previous = out[i];
        }
    }
    // 20 buffers of 512 frames end at frame 10240, about 0.116. Skipped frames would have put the
    // level higher, silence lower.
    EXPECT_NEAR(previous, 20 * 512 / 88200.0f, 2e-3f);
    // After a rewind the old frames go unheard; the thread decodes from the start again.
    stream->Rewind();
    // The position is 0 at once, before the decoder thread has delivered anything.
    EXPECT_EQ(stream->ReadPosition(), 0u);
    bool heard = false;
    // How soon the thread delivers is not fixed, so short mixes are repeated with a 1 ms sleep
    // between them, up to 5000 times.
    for (int tries = 0; tries < 5000 && !heard; ++tries) {
        mixer.Mix(out.data(), 64);
        heard = out[2 * 63] != 0.0f;
        if (!heard) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ASSERT_TRUE(heard);
    // 0.01 is reached at frame 882 of the file, while the old place was near 0.116, so a low level
    // can only be the new start.
    EXPECT_LT(out[2 * 63], 0.01f) << "from the start";
    EXPECT_LT(stream->ReadPosition(), 1'000'000u);
}

TEST(MixerDevice, TheDummyDeviceGivesTheMixer) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // SDL chooses its driver from the environment when audio starts, so the variable has to be set
    // before this call. The dummy driver needs no sound hardware.
    const std::unique_ptr<C_AUDIO> audio = StartAudio(E_AUDIO_DEVICE::kOpen);
    ASSERT_NE(audio, nullptr);
    EXPECT_STREQ(audio->Name(), "mixer");
    EXPECT_STREQ(StartAudio(E_AUDIO_DEVICE::kNone)->Name(), "silent");
}

}  // namespace
