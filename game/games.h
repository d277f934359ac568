#pragma once
// The list of games of Games.ini: which level the program opens, where a new game begins and
// what follows the last level. Filled once at start-up and kept until shutdown.

#include <map>
#include <memory>
#include <string_view>
#include <vector>

// The games list's file, in the program folder.
constexpr const char* kGamesFile = "Games.ini";

// One game: a run of consecutive levels plus the level that serves as its main menu.
struct C_VORN_GAME {
    int number = 0;
    int first = 0;       // BGN; a game whose first level is 0 does not exist
    int last = 0;        // END
    int endScreen = -1;  // ENDSCREEN; kept, nothing depends on it
    int main = -1;       // MAIN; -1 = no main level
};

class C_VORN_GAMES {
public:
    // Fills the list from the profile file FILE (a game path) and, when it lists a game, makes
    // the first one current and sets the process-wide level numbers from it. True when at least
    // one game was listed. Earlier contents are dropped first.
    bool InitFromFile(std::string_view file);

    // The record of game NUMBER, or null.
    const C_VORN_GAME* Find(int number) const;
    // Game numbers in file order (a number listed twice appears twice).
    const std::vector<int>& Numbers() const { return m_numbers; }
    // Deletes every record and the list; clears the process-wide current game when it was ours.
    void Clear();

    ~C_VORN_GAMES() { Clear(); }

private:
    std::map<int, std::unique_ptr<C_VORN_GAME>> m_games;
    std::vector<int> m_numbers;
};
