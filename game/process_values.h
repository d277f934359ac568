#pragma once
// The values the whole game process shares, one instance each. Start-up writes the edition, the
// language and the volumes; the games list and the running game write the level numbers. They
// live with the running game, which reads them, so that the application above writes them
// without the game knowing the application (which remembers itself: C_VORN_APP::Current).

#include <string>

struct C_VORN_GAME;

struct C_PROCESS_VALUES {
    // 1, 2 or 5, from version.txt; 0 until it has been read.
    int edition = 0;
    // Short language code ("ee", "ru", or the registry's "Lang"); names every language file.
    std::string languageCode;
    // Hundredths of a decibel: 0 is full volume, -10000 silence.
    int musicVolume = -1500;
    int soundVolume = 0;

    int newGameFirstLevel = 1;
    // The front end's level; -1 when the current game has none.
    int mainLevel = -1;
    int currentLevel = 0;
    int lastLoadedLevel = 0;
    // The first game of the games list, or null while the list is empty. Owned by the list.
    const C_VORN_GAME* currentGame = nullptr;

    bool appActive = false;
    bool quit = false;
};

// The one instance.
extern C_PROCESS_VALUES g_process;
