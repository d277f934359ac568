// vorntool sound IN OUT.wav and vorntool sounds LEVEL_DIR: a sound as the mixer plays it, and a
// level's sounds with a check that each one opens.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "audio/mixer.h"
#include "audio/sound_decoder.h"
#include "audio/wave_file.h"
#include "io/json_writer.h"
#include "level/vorn_level.h"
#include "tools/vorntool/tool_command.h"
#include "tools/vorntool/tool_support.h"

namespace {

// The frames FILE decodes to at the mixer's format; false when it is no sound.
bool DecodeFile(const std::string& file, std::vector<float>* frames) {
    // An unreadable file and one that does not decode both give false; callers that must tell them
    // apart read the file first.
    std::string bytes;
    return ReadInputFile(file, bytes) &&
           DecodeSoundBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                            C_SOUND_FORMAT{}, frames);
}

// Accepts a whole decimal number of at most 7 characters, sign included. That limit keeps the
// value within 9999999, so neither strtol nor the cast to 32 bits can overflow. On failure *volume
// is left alone.
bool ParseVolume(std::string_view text, int32_t* volume) {
    if (text.empty() || text.size() > 7) {
        return false;
    }
    // strtol needs a terminated string, which a string_view does not promise.
    const std::string copy(text);
    char* end = nullptr;
    const long value = std::strtol(copy.c_str(), &end, 10);
    // Any rest refuses the text: "12x" stops at x, and "abc" has no digits, so end stays at its
    // start.
    if (*end != '\0') {
        return false;
    }
    *volume = static_cast<int32_t>(value);
    return true;
}

// Decodes the input once to learn its length, then plays it through a mixer and writes what comes
// out. The output file is written last, so an input that fails leaves none behind.
int RunSound(int argc, char** argv) {
    std::vector<std::string> files;
    int32_t volume = kFullVolume;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--volume") {
            // The test for a last argument comes before ++i, which keeps the read inside argv; ++i
            // also stops the value from being taken as a file name.
            if (i + 1 == argc || !ParseVolume(argv[++i], &volume)) {
                return ToolUsage("sound", "--volume needs a whole number of hundredths of a dB");
            }
        } else if (arg.starts_with("--")) {
            return ToolUsage("sound", ("unknown option " + std::string(arg)).c_str());
        } else {
            files.emplace_back(arg);
        }
    }
    if (files.size() != 2) {
        return ToolUsage("sound", "expects IN and OUT.wav");
    }
    const std::string& in = files[0];
    std::string bytes;
    // Read here only to give an unreadable file its own message; DecodeFile reads it again.
    if (!ReadInputFile(in, bytes)) {
        return ToolFail("%s: cannot be read", in.c_str());
    }
    std::vector<float> decoded;
    if (!DecodeFile(in, &decoded)) {
        return ToolFail("%s: not a sound the mixer plays", in.c_str());
    }
    // Played as the game plays it: an effect when its name is one, else a stream; the length
    // is the decoded sound's.
    C_MIXER mixer(C_SOUND_FORMAT{}, E_MIXER_DRIVE::kPulled);
    // decoded holds one float per channel and frame: 88200 floats in stereo are 44100 frames.
    const size_t frames = decoded.size() / static_cast<size_t>(mixer.Format().channels);
    std::unique_ptr<C_AUDIO_EFFECT> effect;
    std::unique_ptr<C_AUDIO_STREAM> stream;
    // Exactly one of the two pointers can be set, so after the null test below a missing effect
    // means that the stream exists.
    if (IsEffectFileName(in)) {
        effect = mixer.LoadEffect(in.c_str());
    } else {
        stream = mixer.OpenStream(in.c_str());
    }
    if (effect == nullptr && stream == nullptr) {
        return ToolFail("%s: not a sound the mixer plays", in.c_str());
    }
    if (effect != nullptr) {
        effect->SetVolume(volume);
        effect->Play();
    } else {
        stream->SetVolume(volume);
        stream->Play();
    }
    // The buffer is sized in samples while Mix is told frames; the two agree because frames was
    // derived from the same count.
    std::vector<float> mixed(decoded.size());
    mixer.Mix(mixed.data(), frames);
    if (!WriteOutputFile(files[1], EncodeWave16(mixed, mixer.Format()))) {
        return ToolFail("%s: cannot be written", files[1].c_str());
    }
    return 0;
}

// "opens" and "durationMs" of one stream file of the level; OPENED is false when it is there
// and does not open.
void StreamJson(C_JSON_WRITER& json, const std::string& file, bool* opened) {
    std::string bytes;
    json.BeginObject();
    // An absent stream is not an error: it is printed as not present and not opening, yet *opened
    // becomes true. Only a file that was read and has no decoder sets it to false.
    const bool present = ReadInputFile(file, bytes);
    std::unique_ptr<C_SOUND_DECODER> decoder =
        present ? C_SOUND_DECODER::Open(std::vector<uint8_t>(bytes.begin(), bytes.end()),
                                        C_SOUND_FORMAT{})
                : nullptr;
    json.Key("present");
    json.Bool(present);
    json.Key("opens");
    json.Bool(decoder != nullptr);
    if (decoder != nullptr) {
        json.Key("durationMs");
        // Dividing by 10,000 turns units of 100 ns into milliseconds: 25,000,000 becomes 2500.
        json.Int(static_cast<int64_t>(decoder->Duration() / 10'000));
    }
    json.EndObject();
    *opened = !present || decoder != nullptr;
}

// Checks the listed effects, then the two streams, and keeps a count of the broken ones with the
// name of the first. A broken sound does not stop the run, so the JSON covers the whole level.
int RunSounds(int argc, char** argv) {
    if (argc != 2) {
        return ToolUsage("sounds", "expects one level folder");
    }
    std::error_code error;
    if (!std::filesystem::is_directory(argv[1], error)) {
        return ToolFail("%s: not a level folder", argv[1]);
    }
    const std::string folder = std::string(argv[1]) + "/";
    const std::string listFile = folder + "Sounds.arL";
    // A level without a list has no effects.
    std::string list;
    ReadInputFile(listFile, list);
    const std::vector<C_LEVEL_SOUND> sounds = ReadSoundList(
        list.data(), static_cast<uint32_t>(list.size()), folder + "Sounds/", listFile);
    C_JSON_WRITER json;
    json.BeginObject();
    json.Key("sounds");
    json.BeginArray();
    std::string firstBroken;
    int broken = 0;
    for (const C_LEVEL_SOUND& sound : sounds) {
        std::vector<float> frames;
        // An entry whose name is not an effect's is told as not opening without being decoded.
        const bool opens = IsEffectFileName(sound.file) && DecodeFile(sound.file, &frames);
        json.BeginObject();
        json.Key("name");
        json.String(sound.name);
        json.Key("file");
        // Cuts the level folder off the front, as the list was read with folder + "Sounds/" as its
        // base: "L7/Sounds/a.wav" in "L7/" prints as "Sounds/a.wav".
        json.String(sound.file.substr(folder.size()));
        json.Key("opens");
        json.Bool(opens);
        if (opens) {
            json.Key("durationMs");
            // Two samples make a frame, and multiplying before dividing keeps the fraction of a
            // second: 66150 samples are 33075 frames, or 750 ms.
            json.Int(static_cast<int64_t>(frames.size() / 2 * 1000 / 44100));
        }
        json.EndObject();
        // The count rises only when the sound does not open, because && skips the right side
        // otherwise; the old count of 0 marks the first one.
        if (!opens && broken++ == 0) {
            firstBroken = sound.file;
        }
    }
    json.EndArray();
    bool opened = true;
    json.Key("ambience");
    StreamJson(json, folder + "Sounds/Ambience/Ambience.wma", &opened);
    // StreamJson sets opened on every call, so one variable serves both streams.
    if (!opened && broken++ == 0) {
        firstBroken = folder + "Sounds/Ambience/Ambience.wma";
    }
    json.Key("music");
    StreamJson(json, folder + "Sounds/Music/Music.wma", &opened);
    if (!opened && broken++ == 0) {
        firstBroken = folder + "Sounds/Music/Music.wma";
    }
    json.EndObject();
    // Printed before the failure is told, so the full JSON is there even when the exit status is
    // 1.
    PrintLine(json.Text());
    if (broken != 0) {
        return ToolFail("%s: does not open as a sound (%d of the level's sounds do not)",
                        firstBroken.c_str(), broken);
    }
    return 0;
}

}  // namespace

extern const C_TOOL_COMMAND kSoundCommand = {
    "sound",
    "write a sound file as the mixer plays it, as a wave file",
    "usage: vorntool sound IN OUT.wav [--volume V]\n"
    "\n"
    "Decodes IN (any sound FFmpeg reads: WAV, WMA, Ogg, MP3, at any rate and channel count),\n"
    "plays it through the mixer at volume V (hundredths of a dB, 0 full, -10000 silent;\n"
    "default 0) as the game plays it (an effect when IN's extension begins with w, else a\n"
    "stream, both ramped in over a few ms), and writes the result to OUT.wav as 16-bit PCM at\n"
    "the mixer's rate and channel count (44100 Hz, stereo), of the sound's own length. Exit\n"
    "status 1, with one line and no OUT, when IN is no sound the mixer plays.\n",
    RunSound,
};

// The lambda has no captures and so converts to a plain function pointer, while still passing
// RunSounds through RunReportingWarnings.
extern const C_TOOL_COMMAND kSoundsCommand = {
    "sounds",
    "print a level's sounds as JSON and check that each one opens",
    "usage: vorntool sounds LEVEL_DIR\n"
    "\n"
    "Reads LEVEL_DIR/Sounds.arL as the game reads it and prints one JSON object: \"sounds\",\n"
    "the list's entries in file order (name, file under Sounds/, whether it opens as an\n"
    "effect, its length in ms), and \"ambience\" and \"music\", the level's two streams\n"
    "(present, opens, length in ms). A missing list is an empty one. Exit status 1, with one\n"
    "line, when an entry or a stream that is there does not open.\n",
    [](int argc, char** argv) { return RunReportingWarnings(argc, argv, RunSounds); },
};
