/*
 * Reads the list of games from a profile file: LIST in section GAMES gives the game numbers, and
 * each number names the section that holds that game's levels. InitFromFile keeps the records in a
 * map by number, with the numbers beside it in file order, then sets the shared level numbers from
 * the first game. The current game in g_process is a plain pointer to one of these records, so
 * Clear resets it before the records are deleted.
 */
#include "game/games.h"

#include <cstdio>
#include <string>

#include "game/process_values.h"
#include "io/text_scanner.h"
#include "platform/profile.h"

bool C_VORN_GAMES::InitFromFile(std::string_view file) {
    Clear();

    // LIST is read into a 32-byte buffer: at most 31 characters.
    std::string list = platform::ReadProfileString(file, "GAMES", "LIST", "0", 32);
    // The scanner runs over the text with its NUL, so the NUL ends the last number.
    C_TEXT_SCANNER scanner(list.c_str(), static_cast<uint32_t>(list.size() + 1));
    scanner.SetSeparators(" ,\r\n");

    int32_t number = 0;
    while (scanner.ReadInt(&number)) {
        char section[16];
        std::snprintf(section, sizeof section, "%i", number);
        const int first = platform::ReadProfileInt(file, section, "BGN", 0);
        if (first == 0) {
            continue;
        }
        auto game = std::make_unique<C_VORN_GAME>();
        game->number = number;
        game->first = first;
        game->last = platform::ReadProfileInt(file, section, "END", 0);
        game->endScreen = platform::ReadProfileInt(file, section, "ENDSCREEN", -1);
        game->main = platform::ReadProfileInt(file, section, "MAIN", -1);
        // A number listed twice gets a freshly read record in place of its first one, so pointers
        // to records are taken only after the loop.
        m_games[number] = std::move(game);
        m_numbers.push_back(number);
    }

    if (m_numbers.empty()) {
        return false;
    }
    const C_VORN_GAME& current = *m_games.at(m_numbers.front());
    g_process.currentGame = &current;
    g_process.mainLevel = current.main;
    g_process.newGameFirstLevel = current.first;
    // With BGN=1 and MAIN=20 the program opens level 20 and a new game begins at 1; without MAIN
    // it opens level 1.
    g_process.currentLevel = current.main != -1 ? current.main : current.first;
    g_process.lastLoadedLevel = g_process.currentLevel;
    return true;
}

const C_VORN_GAME* C_VORN_GAMES::Find(int number) const {
    const auto found = m_games.find(number);
    return found == m_games.end() ? nullptr : found->second.get();
}

bool C_VORN_GAMES::PlaysLevel(int level) const {
    if (level < 0) {
        return false;  // MAIN=-1 is no main level
    }
    for (const auto& [number, game] : m_games) {
        // A game without END still plays its first level.
        if (level == game->first || level == game->main ||
            (level > game->first && level <= game->last)) {
            return true;
        }
    }
    return false;
}

void C_VORN_GAMES::Clear() {
    for (const auto& [number, game] : m_games) {
        if (g_process.currentGame == game.get()) {
            g_process.currentGame = nullptr;
        }
    }
    m_games.clear();
    m_numbers.clear();
}
