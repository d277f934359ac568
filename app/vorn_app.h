#pragma once
// C_VORN_APP: the game's application. On its first idle pass it reads the display settings
// and volumes, the games list, sets up the main view and camera, loads the object catalogue
// and the interface texts, installs the morph target rule and starts the running game (game
// state 1, made by the factory it is given, so this library does not depend on the game).
// It owns the main view (in its render context), the main camera, the games list and the
// running game, and frees them at shutdown.
//
// VornGameMain is the program entry of VornGame; tools that run the same game call it with
// seams of their own.

#include <functional>
#include <memory>
#include <string>

#include "app/application.h"
#include "game/game_state.h"

class C_CAMERA;
class C_RENDER_CONTEXT;
class C_VIEW;
class C_VORN_APP;
class C_VORN_GAMES;

// Makes the running game, which registers itself as state 1. Called once, first thing in
// OnInit, before the view exists: the state draws nothing until it is started.
using F_STATE_FACTORY = std::function<std::unique_ptr<C_GAME_STATE>(C_VORN_APP& app)>;

class C_VORN_APP : public C_APPLICATION {
public:
    static constexpr const char* kTitle = "VornIV";

    C_VORN_APP(std::string commandLine, F_STATE_FACTORY runningGame, C_APP_SEAMS seams = {});
    ~C_VORN_APP() override;

    // The application of the process while one exists, else null.
    static C_VORN_APP* Current();

    C_RENDER_CONTEXT& RenderContext() { return *m_context; }
    // Null until OnInit made them (and, without "/S" in the command line, after OnExit).
    C_VIEW* MainView() const;
    C_CAMERA* MainCamera() const { return m_camera.get(); }
    C_VORN_GAMES* Games() const { return m_games.get(); }
    C_GAME_STATE* RunningGame() const { return m_runningGame.get(); }
    bool FullScreen() const { return m_fullScreen; }

    // Draws the main view (its draw list) and presents it.
    void DrawMainView();

protected:
    void OnInit() override;
    void OnExit() override;
    void OnFrame() override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    bool InitView();

    F_STATE_FACTORY m_factory;
    // Declared before what draws into it: the view's device goes before the window.
    std::unique_ptr<C_RENDER_CONTEXT> m_context;
    std::unique_ptr<C_CAMERA> m_camera;
    std::unique_ptr<C_VORN_GAMES> m_games;
    std::unique_ptr<C_GAME_STATE> m_runningGame;
    bool m_fullScreen = false;
};

// The program entry: the program folder becomes the working directory (when
// SET_WORKING_DIRECTORY), then the edition, the language and the chooser switch are read, and
// C_VORN_APP runs with RUNNING_GAME and SEAMS. Returns the process's exit code.
int VornGameMain(int argc, char** argv, F_STATE_FACTORY runningGame, C_APP_SEAMS seams = {},
                 bool setWorkingDirectory = true);
