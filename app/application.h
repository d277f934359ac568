#pragma once
// C_APPLICATION: the window-application frame and the game-application layer under
// C_VORN_APP. It runs the loop: dispatch every waiting input message (the window procedure:
// close, activation, Alt+Enter, then the input receivers), and when none is waiting run one
// idle pass: the engine start-up the first time, then a frame.
//
// What the loop reads is set by its seams: the time source (platform clock, or a virtual clock
// for replays), the event source (SDL events of the window, or a replay) and whether the
// presentation is headless. A hook after each frame lets a tool read the frame back, dump the
// game's state or end the run.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/event_source.h"
#include "app/presentation.h"
#include "platform/input_event.h"

namespace platform {
class C_TIME_SOURCE;
}

class C_APPLICATION;
class C_AUDIO;

struct C_APP_SEAMS {
    // Not owned; null: the platform's millisecond clock.
    platform::C_TIME_SOURCE* time = nullptr;
    // Not owned; null: the SDL events of the application's window.
    C_EVENT_SOURCE* events = nullptr;
    // Not owned; when set, every input message the event source gives is also written to it
    // as a replay line.
    C_REPLAY_WRITER* record = nullptr;
    // No window shown (SDL_VIDEODRIVER=offscreen), frames only read back.
    bool headless = false;
    // Not owned; the mixer the running game plays through (a tool's, pulled by the frame loop);
    // null: the host starts its own (a device unless headless).
    C_AUDIO* audio = nullptr;
    // Called after every frame the application ran.
    std::function<void(C_APPLICATION&)> afterFrame;
    // The file the volumes are read from; unset: Options.ini where the game keeps it; empty:
    // none, the default volumes.
    std::optional<std::string> optionsFile;
};

class C_APPLICATION {
public:
    C_APPLICATION(std::string title, std::string commandLine, C_APP_SEAMS seams);
    virtual ~C_APPLICATION();
    C_APPLICATION(const C_APPLICATION&) = delete;
    C_APPLICATION& operator=(const C_APPLICATION&) = delete;

    // Runs the loop until the quit flag is set, then OnStop and the shutdown (OnExit, then the
    // engine stops). The seams' time source is installed as the game clocks' source for the
    // run, and the message pump of long loads dispatches through this application.
    void Run();

    // Sets the quit flag.
    void RequestQuit();
    bool QuitRequested() const;
    bool Active() const { return m_active; }
    const std::string& Title() const { return m_title; }
    const std::string& CommandLine() const { return m_commandLine; }
    const C_APP_SEAMS& Seams() const { return m_seams; }
    // Game milliseconds: the time source since the loop began.
    uint32_t GameTimeMs() const;
    // Frames run so far.
    uint64_t FrameCount() const { return m_frames; }

    // Runs the seams' after-frame hook. The loop calls it after each of its frames; the
    // running game's own loops (loading screens, the intro, fades) call it after each frame
    // they draw, so a tool sees those frames too and can end the run in the middle of them.
    void AfterFrame() {
        if (m_seams.afterFrame) {
            m_seams.afterFrame(*this);
        }
    }

    // The window procedure: dispatches every message waiting now.
    void DispatchMessages();
    // The window procedure for one message.
    void Dispatch(const C_INPUT_EVENT& event);

    // The window and its device, once the view has been set up; null before and headless
    // tools read frames through it.
    C_PRESENTATION* Presentation() const { return m_presentation.get(); }

protected:
    virtual void OnStart() {}
    virtual void OnStop() {}
    // The game layer: the engine start-up once (its failure ends the run), then OnFrame.
    virtual void OnIdle();
    virtual void OnActivate() { m_active = true; }
    virtual void OnDeactivate() { m_active = false; }
    virtual void OnInit() {}
    virtual void OnExit() {}
    virtual void OnFrame() {}
    // The engine around the application. False stops the start-up and ends the run.
    virtual bool StartEngine();
    virtual void StopEngine() {}

    // Opens the presentation (the window and its device); the window's events feed an SDL
    // event source when the seams name none. False on failure, with *error.
    bool OpenPresentation(const C_PRESENTATION_SETTINGS& settings, std::string* error);
    void ClosePresentation();

    bool m_active = false;

private:
    std::string m_title;
    std::string m_commandLine;
    C_APP_SEAMS m_seams;
    std::unique_ptr<C_PRESENTATION> m_presentation;
    std::unique_ptr<C_SDL_EVENT_SOURCE> m_sdlEvents;
    std::unique_ptr<C_RECORDING_EVENT_SOURCE> m_recorder;
    C_EVENT_SOURCE* m_events = nullptr;
    uint32_t m_startMs = 0;
    uint64_t m_frames = 0;
    bool m_engineStarted = false;
};
