/*
 * Runs the game from program entry to shutdown. VornGameMain settles the working directory,
 * edition and language in g_process, then builds the application and runs it. OnInit makes the
 * running game, opens the window and view through InitView, loads the texts and starts the game;
 * after that OnFrame advances the top state and draws. Teardown is split between OnExit and the
 * destructor, because "/S" in the command line keeps the view and camera until the application
 * itself goes.
 */
#include "app/vorn_app.h"

#include <cstdio>

#include "app/level_chooser.h"
#include "app/morph_path.h"
#include "app/startup.h"
#include "engine/formats/morph_file.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/render_context.h"
#include "engine/scene/camera.h"
#include "game/games.h"
#include "game/process_values.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "platform/window.h"
#include "text/interface_texts.h"
#include "text/object_catalogue.h"

namespace {

// A quarter of pi, 45 degrees in radians.
constexpr float kMainFovY = 0.7853982f;
// 1024 / 768, the shape of the frame.
constexpr float kMainAspect = 1.3333334f;
constexpr float kMainNear = 1.0f;
constexpr float kMainFar = 10000.0f;

// The application object, process-wide.
C_VORN_APP* g_current = nullptr;

}  // namespace

C_VORN_APP* C_VORN_APP::Current() {
    return g_current;
}

C_VORN_APP::C_VORN_APP(std::string commandLine, F_STATE_FACTORY runningGame, C_APP_SEAMS seams)
    : C_APPLICATION(kTitle, std::move(commandLine), std::move(seams)),
      m_factory(std::move(runningGame)),
      m_context(std::make_unique<C_RENDER_CONTEXT>()) {
    g_current = this;
}

C_VORN_APP::~C_VORN_APP() {
    // What "/S" kept alive goes with the application; the running game first, since it may
    // still hold what was made in the context.
    m_runningGame.reset();
    m_camera.reset();
    // After an OnExit without "/S" the view is already gone, so the steps here must also work when
    // there is nothing left to destroy.
    m_context->DestroyView();
    if (Presentation() != nullptr) {
        Presentation()->ForgetDevice();
    }
    m_context.reset();
    // Comes after the context is freed, since the view's device has to go before the window.
    ClosePresentation();
    // Another application built later may have taken the pointer over; it is then left alone.
    if (g_current == this) {
        g_current = nullptr;
    }
}

C_VIEW* C_VORN_APP::MainView() const {
    return m_context->View();
}

void C_VORN_APP::OnInit() {
    // An empty factory is allowed: no running game is made and the push at the end is skipped.
    if (m_factory) {
        m_runningGame = m_factory(*this);
    }
    // On failure the camera, catalogue and texts are not made, so code that runs until the quit
    // takes effect can still meet a null camera.
    if (!InitView()) {
        RequestQuit();
        return;
    }
    m_camera = std::make_unique<C_CAMERA>();
    m_camera->SetPerspective(kMainFovY, kMainAspect, kMainNear, kMainFar);
    // The language code must be settled by now; VornGameMain does that before it builds the
    // application.
    g_objectCatalogue.LoadObjectCatalogue(*m_context, g_process.languageCode);
    g_interfaceTexts.Load(g_process.languageCode);
    m_context->SetMorphTargetPathRule(&ResolveMorphTargetPath);
    // Pushed last, so that the state finds the view, camera and texts in place. It is found by its
    // number, which relies on the state having registered itself. A failure is only reported and
    // the application keeps running.
    if (m_runningGame && !PushState(m_runningGame->Number())) {
        std::fprintf(stderr, "VornGame: the running game could not be started\n");
    }
}

bool C_VORN_APP::InitView() {
    const C_DISPLAY_SETTINGS display = ReadDisplaySettings(!Seams().headless);
    // A seam can name another options file, so a tool's run need not depend on the player's
    // volumes.
    const C_VOLUMES volumes =
        Seams().optionsFile ? ReadVolumes(*Seams().optionsFile) : ReadVolumes();
    g_process.musicVolume = volumes.music;
    g_process.soundVolume = volumes.sound;
    m_games = std::make_unique<C_VORN_GAMES>();
    m_games->InitFromFile(kGamesFile);

    C_PRESENTATION_SETTINGS settings;
    settings.title = Title();
    settings.headless = Seams().headless;
    settings.fullScreen = display.fullScreen;
    settings.width = display.width;
    settings.height = display.height;
    settings.refreshRate = display.refreshRate;
    std::string error;
    if (!OpenPresentation(settings, &error)) {
        std::fprintf(stderr, "VornGame: %s\n", error.c_str());
        platform::ShowMessageBox(C_VIEW::kDeviceFailureText, C_VIEW::kDeviceFailureCaption,
                                 platform::E_MESSAGE_BOX_KIND::Error);
        return false;
    }
    // The frame is always 1024 x 768; full screen is the window's business, which scales it.
    C_VIEW_SETTINGS view;
    view.width = C_PRESENTATION::kFrameWidth;
    view.height = C_PRESENTATION::kFrameHeight;
    // The device comes from the presentation, so the presentation has to be open before this
    // point.
    if (m_context->CreateView(Presentation()->TakeDevice(), view) == nullptr) {
        Presentation()->ForgetDevice();
        platform::ShowMessageBox(C_VIEW::kDeviceFailureText, C_VIEW::kDeviceFailureCaption,
                                 platform::E_MESSAGE_BOX_KIND::Error);
        return false;
    }
    m_context->View()->SetClearColor(0xFF000000u);
    // Taken from the presentation as it was opened, not from the setting that was asked for.
    m_fullScreen = Presentation()->IsFullScreen();
    // The window is shown and has the focus now; a focus event may follow or not.
    OnActivate();
    return true;
}

void C_VORN_APP::DrawMainView() {
    // The view is null before InitView has made it and after it is destroyed.
    if (C_VIEW* view = MainView()) {
        view->DrawFrame();
    }
}

void C_VORN_APP::OnFrame() {
    // While the application is inactive neither the states nor the picture move on.
    if (!Active()) {
        return;
    }
    // States run before drawing, so the frame shows what this pass changed.
    ManageTopState();
    DrawMainView();
}

void C_VORN_APP::OnActivate() {
    C_APPLICATION::OnActivate();
    g_process.appActive = true;
    // An activation that arrives before the view exists only sets the flags; InitView calls this
    // again once there is a view.
    if (C_VIEW* view = MainView()) {
        view->SetReady(true);
        // Repaint at once, before the next game frame.
        for (int i = 0; i < 3; ++i) {
            view->DrawFrame();
        }
    }
}

void C_VORN_APP::OnDeactivate() {
    C_APPLICATION::OnDeactivate();
    g_process.appActive = false;
    if (C_VIEW* view = MainView()) {
        view->SetReady(false);
    }
}

void C_VORN_APP::OnExit() {
    // The state is left first, while the view, texts and catalogue it may use still exist.
    PopState();
    g_interfaceTexts.Clear();
    g_objectCatalogue.Clear();
    m_games.reset();
    g_process.currentGame = nullptr;
    // The test finds "/S" anywhere in the line and minds case: "/Save" matches too, "/s" does not.
    if (CommandLine().find("/S") == std::string::npos) {
        m_camera.reset();
        m_context->DestroyView();
        if (Presentation() != nullptr) {
            Presentation()->ForgetDevice();
        }
    }
    m_runningGame.reset();
}

int VornGameMain(int argc, char** argv, F_STATE_FACTORY runningGame, C_APP_SEAMS seams,
                 bool setWorkingDirectory) {
    // Static, so that the pointer handed over below stays valid; both ways out of this function
    // withdraw it.
    static platform::C_SDL_MESSAGE_BOX_PRESENTER presenter;
    if (!seams.headless) {
        platform::SetMessageBoxPresenter(&presenter);
    }
    // Must come before ReadEdition, which opens version.txt relative to the working directory. If
    // the folder cannot be entered, the game goes on in the current one.
    if (setWorkingDirectory) {
        const std::string folder = platform::ProgramFolder();
        if (folder.empty() || !platform::SetWorkingDirectory(folder)) {
            std::fprintf(stderr, "VornGame: the program folder cannot be entered\n");
        }
    }
    g_process.edition = ReadEdition();
    // Headless runs play with the defaults: no setup program, no chooser, nothing waits.
    g_process.languageCode = ReadLanguageCode(g_process.edition, !seams.headless);
    // A false answer from the chooser ends the program with exit code 0, before an application is
    // built.
    if (!seams.headless && !RunLevelChooserWhenAsked()) {
        platform::SetMessageBoxPresenter(nullptr);
        return 0;
    }

    std::string commandLine;
    // Starts at 1 to leave out the program name. Arguments are joined by single spaces, so "/S"
    // and "a b" become "/S a b" and their borders are lost.
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            commandLine += ' ';
        }
        commandLine += argv[i];
    }
    {
        // The inner scope destroys the application while the message box presenter is still set.
        C_VORN_APP app(commandLine, std::move(runningGame), std::move(seams));
        app.Run();
    }
    platform::SetMessageBoxPresenter(nullptr);
    return 0;
}
