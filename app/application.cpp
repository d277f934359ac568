/*
 * Drives the application's life: Run() installs the clock and message pump, then alternates
 * between dispatching input and an idle pass until the quit flag is set. The first idle pass also
 * starts the engine and calls OnInit. Input is read through m_events, which the constructor aims
 * at the source to use. The quit flag lives in g_process, not in the object, so it is shared by
 * the whole process.
 */
#include "app/application.h"

#include "game/process_values.h"
#include "platform/code_page.h"
#include "platform/input_receiver.h"
#include "platform/message_box.h"
#include "platform/message_pump.h"
#include "platform/time_source.h"
#include "platform/window.h"

namespace {

// The application whose window the message pump of long loads serves.
C_APPLICATION* g_pumping = nullptr;

void PumpApplicationMessages() {
    if (g_pumping != nullptr) {
        g_pumping->DispatchMessages();
    }
}

}  // namespace

C_APPLICATION::C_APPLICATION(std::string title, std::string commandLine, C_APP_SEAMS seams)
    : m_title(std::move(title)), m_commandLine(std::move(commandLine)), m_seams(std::move(seams)) {
    // Until the window exists the SDL queue holds only what SDL itself has to say.
    m_sdlEvents =
        std::make_unique<C_SDL_EVENT_SOURCE>(nullptr, platform::GameCodePage(g_process.edition));
    // The SDL source exists even when the seams name another one, because OpenPresentation() and
    // ClosePresentation() use it without a check.
    m_events = m_seams.events != nullptr ? m_seams.events : m_sdlEvents.get();
    // The recorder wraps whichever source was chosen above, so this step has to come last.
    if (m_seams.record != nullptr) {
        m_recorder = std::make_unique<C_RECORDING_EVENT_SOURCE>(*m_events, *m_seams.record);
        m_events = m_recorder.get();
    }
}

// Run() restores the earlier pump itself; this covers an application destroyed while still
// registered, which would leave the pump a dangling pointer.
C_APPLICATION::~C_APPLICATION() {
    if (g_pumping == this) {
        g_pumping = nullptr;
        platform::SetMessagePump(nullptr);
    }
}

void C_APPLICATION::RequestQuit() {
    g_process.quit = true;
}

bool C_APPLICATION::QuitRequested() const {
    return g_process.quit;
}

// Unsigned subtraction survives a wrap of the 32-bit clock: a start of 4294967290 and a present
// time of 4 give 10 ms.
uint32_t C_APPLICATION::GameTimeMs() const {
    return platform::TimeSource().NowMs() - m_startMs;
}

void C_APPLICATION::Run() {
    platform::C_TIME_SOURCE* const timeBefore = platform::SetTimeSource(m_seams.time);
    C_APPLICATION* const pumpingBefore = g_pumping;
    const platform::F_MESSAGE_PUMP pumpBefore = platform::MessagePump();
    g_pumping = this;
    platform::SetMessagePump(&PumpApplicationMessages);
    // Read only after the source is installed, since the start must come from the same clock as
    // later times.
    m_startMs = platform::TimeSource().NowMs();
    // A process may run more than one application (tools, tests): each starts unquit.
    g_process.quit = false;

    OnStart();
    while (!QuitRequested()) {
        DispatchMessages();
        // A message just dispatched may have asked to quit, and no frame may follow that.
        if (QuitRequested()) {
            break;
        }
        OnIdle();
    }
    // These run even when the engine failed to start, so overrides must cope with a start-up that
    // never finished.
    OnStop();
    OnExit();
    StopEngine();

    platform::SetMessagePump(pumpBefore);
    g_pumping = pumpingBefore;
    platform::SetTimeSource(timeBefore);
}

void C_APPLICATION::OnIdle() {
    if (!m_engineStarted) {
        if (!StartEngine()) {
            RequestQuit();
            return;
        }
        m_engineStarted = true;
        OnInit();
        if (QuitRequested()) {
            return;
        }
    }
    platform::TimeSource().NextFrame();
    OnFrame();
    // Counted before the hook, which therefore sees 1 after the first frame. Frames drawn by the
    // game's own loops call AfterFrame() without being counted.
    ++m_frames;
    AfterFrame();
}

bool C_APPLICATION::StartEngine() {
    platform::C_SCREEN_MODE desktop;
    if (!platform::GetDesktopDisplayMode(&desktop)) {
        platform::ShowMessageBox("No display is available for the game.", "Error",
                                 platform::E_MESSAGE_BOX_KIND::Error);
        return false;
    }
    return true;
}

void C_APPLICATION::DispatchMessages() {
    // Messages dispatched may pump again (a receiver starting a long load): each level works
    // on its own list.
    std::vector<C_INPUT_EVENT> events;
    m_events->Poll(GameTimeMs(), &events);
    // A Close does not cut the batch short: the messages behind it are still dispatched.
    for (const C_INPUT_EVENT& event : events) {
        Dispatch(event);
    }
}

void C_APPLICATION::Dispatch(const C_INPUT_EVENT& event) {
    switch (event.kind) {
        case E_INPUT_KIND::Close:
            RequestQuit();
            return;
        case E_INPUT_KIND::Activate:
            OnActivate();
            return;
        case E_INPUT_KIND::Deactivate:
            OnDeactivate();
            return;
        case E_INPUT_KIND::ToggleFullScreen:
            if (m_presentation) {
                m_presentation->ToggleFullScreen();
            }
            return;
        default:
            g_inputReceivers.Forward(event);
            return;
    }
}

bool C_APPLICATION::OpenPresentation(const C_PRESENTATION_SETTINGS& settings, std::string* error) {
    m_presentation = C_PRESENTATION::Open(settings, error);
    if (!m_presentation) {
        return false;
    }
    m_sdlEvents->SetPresentation(m_presentation.get());
    return true;
}

void C_APPLICATION::ClosePresentation() {
    // The source must drop its pointer before the presentation is destroyed, as its next poll
    // would read through it.
    m_sdlEvents->SetPresentation(nullptr);
    m_presentation.reset();
}
