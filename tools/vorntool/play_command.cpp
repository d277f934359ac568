// vorntool play: the game itself, as VornGame runs it, over a virtual clock and a scripted input
// source, writing the game's state and picture at given game times. A replay played twice gives
// the same dumps and pictures byte for byte.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/event_source.h"
#include "app/replay.h"
#include "app/vorn_app.h"
#include "audio/mixer.h"
#include "audio/wave_file.h"
#include "engine/pictures/png_writer.h"
#include "game/games.h"
#include "platform/keys.h"
#include "platform/program_folder.h"
#include "platform/time_source.h"
#include "platform/window.h"
#include "tools/vorntool/frame_times.h"
#include "tools/vorntool/play_game.h"
#include "tools/vorntool/stall_watch.h"
#include "tools/vorntool/tool_command.h"
#include "tools/vorntool/tool_support.h"

namespace {

// The numbers in this text are written out by hand: 20 ms per frame is kStepMs and the 60000 ms of
// a monkey run is kDefaultMonkeyMs. Change them together.
constexpr const char* kPlayHelp =
    "usage: vorntool play [PROGRAM_DIR] [--headless] [--level N] [--replay FILE]\n"
    "                     [--record FILE] [--dump MS:OUT.json]... [--shot MS:OUT.png]...\n"
    "                     [--until MS] [--monkey SEED] [--frame-times FILE.csv]\n"
    "                     [--audio-out FILE.wav] [--options FILE]\n"
    "\n"
    "Runs the game of PROGRAM_DIR (default: the folder of this vorntool, the build's\n"
    "dist/Program) as VornGame does. With --replay, --monkey or --headless the game's clock is\n"
    "virtual: every frame is 20 ms of game time, and the mixer mixes 20 ms of sound per frame of\n"
    "the game (no audio device), so a replay gives the same frames, states, pictures and sound\n"
    "on every run and machine. Every path (PROGRAM_DIR, FILE, OUT) is taken from the\n"
    "folder vorntool is run in, although the game runs in its program folder.\n"
    "\n"
    "  --headless      no window is shown and no audio device is opened\n"
    "  --level N       start at level N instead of the games list's first level; a level\n"
    "                  that no game of the list plays is exit status 1\n"
    "  --replay FILE   play the input of FILE: one event per line, 'TIME_MS EVENT ARGS' in game\n"
    "                  milliseconds and view pixels (move/down/up/click/dclick/rclick X Y,\n"
    "                  key NAME, char C; '#' starts a comment)\n"
    "  --record FILE   write the session's input to FILE as a replay\n"
    "  --dump MS:OUT   write the game's state as JSON to OUT at game time MS (repeatable)\n"
    "  --shot MS:OUT   write the 1024 x 768 frame as a PNG to OUT at game time MS (repeatable)\n"
    "  --until MS      end the run at game time MS; headless runs end by default after the\n"
    "                  last replay event, dump and picture\n"
    "  --monkey SEED   a seeded random player clicks, double-clicks and presses keys (until\n"
    "                  --until, 60000 ms by default); a failed check of the game's state,\n"
    "                  or 30000 ms of its input that change nothing in it, is exit status 1\n"
    "  --frame-times FILE  write one CSV row per frame to FILE: game_ms, frame_ms, cpu_ms,\n"
    "                  gpu_wait_ms, draws, state_changes, loading (1 in frames of level loads);\n"
    "                  each level load's real time (without its fades and the wait on the\n"
    "                  loading screen) goes to stderr\n"
    "  --audio-out FILE  write what the mixer mixed to FILE as a 16-bit wave file (needs the\n"
    "                  virtual clock: --headless, --replay or --monkey)\n"
    "  --options FILE  read the volumes from FILE, an Options.ini as VornSetup writes it; under\n"
    "                  the virtual clock without it, no Options.ini is read and the volumes are\n"
    "                  the defaults (music -1500, sound 0), so a replay mixes alike everywhere\n";

// The virtual clock's step, so one second of game time is 50 frames. It is also the grain of timed
// outputs: one asked for between two frames is made at the later one.
constexpr uint32_t kStepMs = 20;
constexpr uint32_t kDefaultMonkeyMs = 60000;

// One --dump or --shot. The done flag means that the output's time came and it was attempted, not
// that the write succeeded.
struct C_TIMED_OUTPUT {
    uint32_t ms = 0;
    std::string path;
    bool done = false;
};

// The parsed command line. An empty string means the option was not given, and file paths are
// stored already resolved against the start folder. C_PLAY_RUN marks the dumps and shots done in
// this same object, and RunPlay reads those marks when the game is over.
struct C_PLAY_OPTIONS {
    std::string programDir;
    bool headless = false;
    // Negative means no --level was given; 0 is a level number of its own.
    int level = -1;
    std::string replay;
    std::string record;
    std::string frameTimes;
    std::string audioOut;
    std::string optionsFile;
    std::vector<C_TIMED_OUTPUT> dumps;
    std::vector<C_TIMED_OUTPUT> shots;
    // Optional, because 0 is a valid end time and also a valid seed, so no number is left to mean
    // "not given".
    std::optional<uint32_t> until;
    std::optional<uint32_t> monkeySeed;
};

// Accepts digits only, with no sign or space. The limit of nine digits is what makes an overflow
// check needless: the largest result, 999999999, fits in 32 bits. "250" builds up as 2, 25, 250.
// VALUE is written only on success.
bool ParseCount(std::string_view text, uint32_t* value) {
    if (text.empty() || text.size() > 9) {
        return false;
    }
    uint32_t result = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        result = result * 10 + static_cast<uint32_t>(c - '0');
    }
    *value = result;
    return true;
}

// PATH as the folder vorntool was started in sees it. The game makes its program folder the
// working directory, so every path of the command line is made absolute before that.
std::string FromStartFolder(std::string_view path) {
    std::error_code error;
    // The overload with an error code does not report a failure by throwing; when the path cannot
    // be resolved, it is kept as typed.
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? std::string(path) : absolute.string();
}

bool ParseTimedOutput(std::string_view text, C_TIMED_OUTPUT* output) {
    // Only the first colon separates, so "1500:out.json" is 1500 and "out.json", and further
    // colons belong to the path. An empty path is refused here and an empty time by ParseCount.
    // The path is stored before the time is checked, so OUTPUT is usable only after true.
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon + 1 == text.size()) {
        return false;
    }
    output->path = FromStartFolder(text.substr(colon + 1));
    return ParseCount(text.substr(0, colon), &output->ms);
}

// The usage error of the command line, or empty when it is sound.
std::string ParseOptions(int argc, char** argv, C_PLAY_OPTIONS* options) {
    // One pass from left to right. A single-valued option given twice keeps the last value, while
    // --dump and --shot collect theirs. Rules that involve several options wait until after the
    // loop, so the order on the command line does not matter.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // The option's value, or null when the command line ends.
        const auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--headless") {
            options->headless = true;
        } else if (arg == "--level" || arg == "--until" || arg == "--monkey") {
            // value() also moves i onto the argument it returns, so it is called once per option,
            // and the loop then goes on behind the value.
            const char* text = value();
            uint32_t number = 0;
            if (text == nullptr || !ParseCount(text, &number)) {
                return std::string(arg) + " needs a number";
            }
            if (arg == "--level") {
                if (number > 99) {
                    return "--level must be 0 to 99";
                }
                options->level = static_cast<int>(number);
            } else if (arg == "--until") {
                options->until = number;
            } else {
                options->monkeySeed = number;
            }
        } else if (arg == "--replay" || arg == "--record" || arg == "--frame-times" ||
                   arg == "--audio-out" || arg == "--options") {
            const char* text = value();
            // An empty name is refused because an empty string in C_PLAY_OPTIONS means that the
            // option was not given, and the request would be lost without a word.
            if (text == nullptr || *text == '\0') {
                return std::string(arg) + " needs a file";
            }
            (arg == "--replay"        ? options->replay
             : arg == "--record"      ? options->record
             : arg == "--frame-times" ? options->frameTimes
             : arg == "--options"     ? options->optionsFile
                                      : options->audioOut) = FromStartFolder(text);
        } else if (arg == "--dump" || arg == "--shot") {
            const char* text = value();
            C_TIMED_OUTPUT output;
            if (text == nullptr || !ParseTimedOutput(text, &output)) {
                return std::string(arg) + " needs MS:FILE";
            }
            (arg == "--dump" ? options->dumps : options->shots).push_back(output);
        } else if (arg.starts_with("--")) {
            // This test has to come after the known options and before the program folder;
            // otherwise a misspelt option would be taken for the folder.
            return "unknown option " + std::string(arg);
        } else if (options->programDir.empty()) {
            options->programDir = FromStartFolder(arg);
        } else {
            return "one program folder only";
        }
    }
    // Both would supply the run's input, and RunPlay hands the game a single event source.
    if (!options->replay.empty() && options->monkeySeed) {
        return "--replay and --monkey cannot be used together";
    }
    // The sound is captured from the mixer that RunPlay creates for the virtual clock. On the real
    // clock RunPlay creates none, so there would be nothing to write.
    if (!options->audioOut.empty() && !options->headless && options->replay.empty() &&
        !options->monkeySeed) {
        return "--audio-out needs --headless, --replay or --monkey";
    }
    return {};
}

// A seeded random player: every 100 to 999 ms of game time a click, a double click, a right
// click or one of the game's keys, anywhere in the frame. The generator is specified to the
// bit, and only its raw output is used, so a seed plays the same on every machine.
class C_MONKEY_EVENT_SOURCE final : public C_EVENT_SOURCE {
public:
    explicit C_MONKEY_EVENT_SOURCE(uint32_t seed) : m_random(seed) {}

    void Poll(uint32_t nowMs, std::vector<C_INPUT_EVENT>* out) override {
        // Catches up on all events due by now, each stamped with its planned time instead of the
        // time of the call. The schedule therefore depends on the seed alone, not on how often
        // Poll is called.
        while (m_nextMs <= nowMs) {
            C_REPLAY_EVENT event;
            event.timeMs = m_nextMs;
            // The order and number of draws are part of what a seed means: x, y, the choice, a key
            // if one is pressed, then the gap. The position is drawn even for keys, which do not
            // use it. Adding, dropping or reordering a draw changes the play of existing seeds.
            event.x = static_cast<int>(Next(1024));
            event.y = static_cast<int>(Next(768));
            // The limits are cumulative, out of 100: 50 clicks, 12 double clicks, 12 right clicks,
            // 6 moves and 20 keys. A draw of 67 passes 50 and 62, stops below 74 and is a right
            // click.
            const uint32_t choice = Next(100);
            if (choice < 50) {
                event.kind = E_REPLAY_KIND::Click;
            } else if (choice < 62) {
                event.kind = E_REPLAY_KIND::DoubleClick;
            } else if (choice < 74) {
                event.kind = E_REPLAY_KIND::RightClick;
            } else if (choice < 80) {
                event.kind = E_REPLAY_KIND::Move;
            } else {
                static constexpr int kKeys[] = {keys::kTab, keys::kSpace, keys::kReturn,
                                                keys::kEscape};
                event.kind = E_REPLAY_KIND::Key;
                // The bound must equal the length of kKeys.
                event.key = kKeys[Next(4)];
            }
            ExpandReplayEvent(event, out);
            // Adds 100 to 999 ms. The sum is always at least 100, which is also what lets the loop
            // end.
            m_nextMs += 100 + Next(900);
        }
    }

private:
    // A plain remainder, because the standard distributions may give different numbers in
    // different libraries. BOUND must not be 0. A raw output of 1234567 gives 67 for a bound of
    // 100 and 667 for 900.
    uint32_t Next(uint32_t bound) { return static_cast<uint32_t>(m_random() % bound); }

    std::mt19937 m_random;
    // The first event comes at 500 ms whatever the seed.
    uint32_t m_nextMs = 500;
};

bool WriteShot(C_APPLICATION& app, const std::string& path) {
    std::vector<uint8_t> rgba;
    std::vector<uint8_t> png;
    // Without a presentation, or when the frame cannot be read back, there is no picture; the
    // caller counts that as a failure and the run goes on.
    if (app.Presentation() == nullptr || !app.Presentation()->ReadFrame(&rgba)) {
        return false;
    }
    // The frame's alpha is what blending left in the target, not a picture's transparency.
    for (size_t i = 3; i < rgba.size(); i += 4) {
        // Pixels are four bytes, R, G, B, A, so the alphas are at 3, 7, 11 and so on. Setting them
        // makes the PNG opaque.
        rgba[i] = 0xFF;
    }
    return EncodePngRgba(C_PRESENTATION::kFrameWidth, C_PRESENTATION::kFrameHeight, rgba.data(), 0,
                         png) &&
           WriteOutputFile(path,
                           std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
}

// What the run does after each frame: the dumps and pictures that are due, the end, and the
// monkey's checks. Failures are counted and told once each.
class C_PLAY_RUN {
public:
    // Keeps a reference, not a copy: the options must outlive this object, and the done marks set
    // here are visible to RunPlay.
    explicit C_PLAY_RUN(C_PLAY_OPTIONS& options) : m_options(options) {}

    void AfterFrame(C_APPLICATION& app) {
        // Read once, so that everything done after this frame goes by the same game time.
        const uint32_t now = app.GameTimeMs();
        // The cast is unchecked. It relies on the factory given to VornGameMain making a
        // C_VORN_APP.
        C_VORN_APP& game = static_cast<C_VORN_APP&>(app);
        for (C_TIMED_OUTPUT& dump : m_options.dumps) {
            // Due means at or before now, since frames can step over the exact time: with frames
            // at 1500 and 1520, a dump for 1510 is made at 1520. Several outputs due in one frame
            // are all made in it.
            if (!dump.done && dump.ms <= now) {
                // Marked before the attempt, so a path that cannot be written fails once instead
                // of again after each later frame.
                dump.done = true;
                std::string json;
                if (!DumpPlayedGame(game, now, &json) || !WriteOutputFile(dump.path, json)) {
                    Fail("%s: the state could not be written", dump.path.c_str());
                }
            }
        }
        for (C_TIMED_OUTPUT& shot : m_options.shots) {
            if (!shot.done && shot.ms <= now) {
                shot.done = true;
                if (!WriteShot(app, shot.path)) {
                    Fail("%s: the picture could not be written", shot.path.c_str());
                }
            }
        }
        // The checks follow the outputs, so a dump or picture due in the very frame that fails is
        // still written and can help to explain the failure.
        if (m_options.monkeySeed) {
            std::string problem;
            std::string state;
            if (!CheckPlayedGame(game, &problem)) {
                Fail("the game's state fails a check at %u ms: %s", now, problem.c_str());
                app.RequestQuit();
            } else if (PlayedGameInputState(game, &state) &&
                       !m_stall.Observe(now, std::move(state))) {
                // Reached only when the state passed its check and could be captured; a frame
                // without an input state is not shown to the stall watch. With a last change at
                // 12000 and now at 42000, the message tells of 30000 ms.
                Fail(
                    "the game's state has not changed since %u ms: %u ms of input changed "
                    "nothing",
                    m_stall.SinceMs(), now - m_stall.SinceMs());
                app.RequestQuit();
            }
        }
        // The end is tested last, so outputs due exactly at the end time are made before the game
        // is asked to quit. The default end of a headless run, the time of its last output,
        // depends on this order.
        if (m_until && now >= *m_until) {
            app.RequestQuit();
        }
    }

    void SetUntil(std::optional<uint32_t> until) { m_until = until; }
    int Failures() const { return m_failures; }
    // Tells one failure in one line (as ToolFail) and counts it.
    template <class... A>
    void Fail(const char* format, A... args) {
        // Arguments go on to a printf-style format, so pass plain numbers and C strings, not
        // std::string.
        ++m_failures;
        ToolFail(format, args...);
    }

private:
    C_PLAY_OPTIONS& m_options;
    std::optional<uint32_t> m_until;
    int m_failures = 0;
    C_STALL_WATCH m_stall;
};

int RunPlay(int argc, char** argv) {
    C_PLAY_OPTIONS options;
    const std::string usage = ParseOptions(argc, argv, &options);
    if (!usage.empty()) {
        return ToolUsage("play", usage.c_str());
    }

    // The replay is read whole before anything of the game starts: a bad line ends the run
    // with one line naming the file and the line.
    std::vector<C_REPLAY_EVENT> replay;
    if (!options.replay.empty()) {
        std::string error;
        if (!ReadReplayFile(options.replay, &replay, &error)) {
            return ToolFail("%s", error.c_str());
        }
    }

    if (!options.optionsFile.empty()) {
        std::error_code error;
        // Checked here so that a wrong path ends the run before the game starts. The error code
        // keeps a failed lookup from throwing; it counts as no file.
        if (!std::filesystem::is_regular_file(options.optionsFile, error)) {
            return ToolFail("%s: cannot be read", options.optionsFile.c_str());
        }
    }

    std::string folder = options.programDir;
    if (folder.empty()) {
        folder = platform::ProgramFolder();
    }
    // From here on relative names are looked up in the program folder. The level check below opens
    // kGamesFile by its relative name and so has to follow this step.
    if (folder.empty() || !platform::SetWorkingDirectory(folder)) {
        return ToolFail("%s: not a program folder that can be entered", folder.c_str());
    }
    // A level that no game plays has no game around it: no main level, no next level.
    if (options.level >= 0) {
        C_VORN_GAMES games;
        if (!games.InitFromFile(kGamesFile) || !games.PlaysLevel(options.level)) {
            return ToolFail("level %d is in no game of %s", options.level,
                            (std::filesystem::path(folder) / kGamesFile).c_str());
        }
    }

    // The end time is settled in order: an explicit --until, then the monkey's default, then the
    // last thing a headless run has to do. A headless monkey run thus gets 60000 ms even if its
    // dumps are due earlier. In a windowed run without any of these it stays empty, and the run
    // sets no end.
    std::optional<uint32_t> until = options.until;
    if (!until && options.monkeySeed) {
        until = kDefaultMonkeyMs;
    }
    if (!until && options.headless) {
        // Takes the latest time asked for: a replay ending at 4000, a dump at 5000 and a picture
        // at 2500 give 5000. Using back() relies on the replay's events being in time order.
        uint32_t last = replay.empty() ? 0 : replay.back().timeMs;
        // Tells "nothing to do" from "something to do at time 0", which last alone cannot, being 0
        // in both cases.
        bool any = !replay.empty();
        for (const auto* outputs : {&options.dumps, &options.shots}) {
            for (const C_TIMED_OUTPUT& output : *outputs) {
                last = std::max(last, output.ms);
                any = true;
            }
        }
        if (!any) {
            return ToolUsage("play", "a headless run needs --until, --dump, --shot or --replay");
        }
        until = last;
    }

    if (options.headless) {
        platform::UseHeadlessDrivers();
    }

    // Opened only after the command line, level and end time were accepted, so a run refused for
    // those leaves no new recording behind. It lives here because the game gets just a pointer to
    // it.
    C_REPLAY_WRITER recorder;
    if (!options.record.empty() && !recorder.Open(options.record)) {
        return ToolFail("%s: cannot be written", options.record.c_str());
    }

    // Worked out before the replay is moved into its event source below, since the vector's
    // contents cannot be relied on after that.
    const bool virtualClock = options.headless || !replay.empty() || options.monkeySeed;
    platform::C_VIRTUAL_TIME_SOURCE clock(kStepMs);
    std::unique_ptr<C_EVENT_SOURCE> events;
    if (!replay.empty()) {
        events = std::make_unique<C_REPLAY_EVENT_SOURCE>(std::move(replay));
    } else if (options.monkeySeed) {
        events = std::make_unique<C_MONKEY_EVENT_SOURCE>(*options.monkeySeed);
    }

    // Under the virtual clock the frame loop pulls the mixer: no device and no thread decides
    // what is heard or where a stream stands.
    std::unique_ptr<C_MIXER> mixer;
    if (virtualClock) {
        mixer = std::make_unique<C_MIXER>(C_SOUND_FORMAT{}, E_MIXER_DRIVE::kPulled);
        if (!options.audioOut.empty()) {
            // Capturing starts before the game does, so the wave file begins with the first sound
            // mixed.
            mixer->StartCapture();
        }
    }

    C_PLAY_RUN run(options);
    run.SetUntil(until);
    // The seams hold plain pointers to the clock, mixer, events and recorder of this function,
    // which must all stay alive until VornGameMain returns. Null stands for a part this run does
    // not replace.
    C_APP_SEAMS seams;
    seams.audio = mixer.get();
    seams.time = virtualClock ? &clock : nullptr;
    seams.events = events.get();
    seams.record = recorder.IsOpen() ? &recorder : nullptr;
    seams.headless = options.headless;
    // The volumes VornSetup wrote on this machine would change every replay's mix.
    if (!options.optionsFile.empty()) {
        seams.optionsFile = options.optionsFile;
    } else if (virtualClock) {
        seams.optionsFile = std::string();
    }
    C_FRAME_TIMES frameTimes;
    // The frame's timing row is taken before run.AfterFrame, which may spend long on writing dumps
    // and encoding pictures. The lambda captures by reference, so run and frameTimes keep their
    // results for the code after the game.
    seams.afterFrame = [&](C_APPLICATION& app) {
        if (!options.frameTimes.empty()) {
            frameTimes.AfterFrame(static_cast<C_VORN_APP&>(app));
        }
        run.AfterFrame(app);
    };

    // Built like the arguments of a real main: a writable name and a closing null pointer, with a
    // count of 1. None of vorntool's own options reach the game this way.
    char name[] = "VornGame";
    char* gameArgv[] = {name, nullptr};
    const int status =
        VornGameMain(1, gameArgv, PlayedGameFactory(options.level), std::move(seams), false);
    // Written before the game's status is looked at, so the timings of a run that ended in an
    // error are kept too.
    if (!options.frameTimes.empty() && !WriteOutputFile(options.frameTimes, frameTimes.Text())) {
        run.Fail("%s: the frame times could not be written", options.frameTimes.c_str());
    }
    // The game's own failure takes precedence: its status is returned as it is, and the sound and
    // the missed outputs are not reported on.
    if (status != 0) {
        return status;
    }
    if (!options.audioOut.empty() &&
        !WriteOutputFile(options.audioOut, EncodeWave16(mixer->Captured(), mixer->Format()))) {
        run.Fail("%s: the sound could not be written", options.audioOut.c_str());
    }
    // Finds outputs whose time never came, such as a dump at 9000 with --until 5000. Those whose
    // write failed are marked done and were told at the time, so they are not reported twice.
    for (const auto* outputs : {&options.dumps, &options.shots}) {
        for (const C_TIMED_OUTPUT& output : *outputs) {
            if (!output.done) {
                run.Fail("%s: the game ended before its time came", output.path.c_str());
            }
        }
    }
    // Failures during the run do not stop its other outputs; they are counted and turn into exit
    // status 1 here.
    return run.Failures() == 0 ? 0 : 1;
}

}  // namespace

extern const C_TOOL_COMMAND kPlayCommand = {
    "play", "run the game, headless on a virtual clock, replaying or recording input", kPlayHelp,
    RunPlay};
