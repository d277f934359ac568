#pragma once
// C_VORN_LEVELACTIONS: one level's scenario: the actions, periodic records and variables its
// script "rscenar.vra" declares, and the level-wide tables the script fills (reactions to
// impossible clicks, zone links, the disable-on-go table, the zones disabled at start, the
// constant text). The running game creates it empty for each level, reads the script over the
// level (C_SCENARIO_LEVEL resolves the names) and deletes it with the level. Its command table,
// Commands(), is the one list of the script's commands that the tools walk as well.
//
// Reading never fails: a malformed command is skipped as far as it is unsound and reading goes
// on. What is skipped or names nothing is told on the warning channel as "FILE:LINE: what".

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "scenario/scenario_commands.h"
#include "scenario/scenario_records.h"

class C_INVENTORY;
class C_SCENARIO_LEVEL;
class C_SCENARIO_LINE;

class C_VORN_LEVELACTIONS {
public:
    static constexpr int32_t kMaxVariables = 40;
    static constexpr int32_t kMaxDisableOnGo = 8;
    // How much of a line is seen.
    static constexpr uint32_t kLineSize = 1024;

    struct C_VARIABLE {
        std::string name;
        int32_t value = 0;
    };
    struct C_DISABLE_ON_GO {
        int32_t variable = -1;
        uint32_t actors = 0;
    };
    struct C_REACTION {
        std::string name;
        int32_t mode = 0;
    };

    // Names resolve in LEVEL; InventoryAdd and InventorySub change INVENTORY. Both outlive the
    // container.
    C_VORN_LEVELACTIONS(C_SCENARIO_LEVEL& level, C_INVENTORY& inventory);
    ~C_VORN_LEVELACTIONS();
    C_VORN_LEVELACTIONS(const C_VORN_LEVELACTIONS&) = delete;
    C_VORN_LEVELACTIONS& operator=(const C_VORN_LEVELACTIONS&) = delete;

    // Reads the script at PATH (a game path). False when it cannot be opened: nothing changes.
    bool LoadFromFile(const char* path);
    // Reads SIZE bytes of script text (not kept), told as the file FILE_NAME.
    void LoadFromMemory(const char* text, uint32_t size, std::string_view fileName = "rscenar.vra");

    // ---- the command table ----
    // Every command, grouped by block (global, periodic, action), each block in the order its
    // commands are compared with a line's first word.
    static std::span<const C_SCENARIO_COMMAND> Commands();
    static std::span<const C_SCENARIO_COMMAND> Commands(C_COMMAND_BLOCK block);
    // The command of BLOCK called WORD, letter case ignored; null when there is none.
    static const C_SCENARIO_COMMAND* FindCommand(C_COMMAND_BLOCK block, std::string_view word);

    // ---- actions ----
    const std::vector<std::unique_ptr<C_ACTION_ACTOR_USE>>& Actions() const { return m_actions; }
    // Puts the search cursor on the first action.
    void ResetActionCursor() { m_cursor = 0; }
    size_t ActionCursor() const { return m_cursor; }
    void SetActionCursor(size_t cursor) { m_cursor = cursor; }
    // From the cursor on, the first action of NAME (letter case counts) whose actors share a
    // bit with MASK; the cursor is left after it (at the end when there is none).
    C_ACTION_ACTOR_USE* FindNextAction(uint32_t mask, std::string_view name);
    // The same among the actions whose required object is OBJECT.
    C_ACTION_ACTOR_USE* FindNextActionWithObject(uint32_t mask, std::string_view name,
                                                 int32_t object);

    std::vector<C_PERIODIC_ACTION>& Periodics() { return m_periodics; }
    const std::vector<C_PERIODIC_ACTION>& Periodics() const { return m_periodics; }

    // ---- variables ----
    int32_t VariableCount() const { return static_cast<int32_t>(m_variables.size()); }
    const std::vector<C_VARIABLE>& Variables() const { return m_variables; }
    // Letter case ignored; -1 when none is declared.
    int32_t VariableIndex(std::string_view name) const;
    // 0 for an index out of range.
    int32_t VariableValue(int32_t index) const;
    // An index out of range does nothing.
    void SetVariableValue(int32_t index, int32_t value);
    // Whether every condition of ACTION holds (true when it has none).
    bool ConditionsHold(const C_ACTION_ACTOR_USE& action) const;
    // Runs ACTION's instructions on the variables, in order.
    void ApplyInstructions(const C_ACTION_ACTOR_USE& action);
    // Sets to 0 every disable-on-go variable whose mask holds CHARACTER's bit.
    void ClearVariablesOnGo(int32_t character);
    const std::vector<C_DISABLE_ON_GO>& DisableOnGo() const { return m_disableOnGo; }

    // ---- level-wide tables ----
    // The reaction mode of an action name (letter case counts); 0 when none is set.
    int32_t ReactionMode(std::string_view name) const;
    const std::vector<C_REACTION>& Reactions() const { return m_reactions; }
    // The zone count the link table was made for when reading began.
    int32_t ZoneCount() const { return m_zoneCount; }
    // The link cell (row, column); false outside the table.
    bool ZoneLink(int32_t row, int32_t column) const;
    // The zones DisableZone disabled, in script order.
    const std::vector<int32_t>& DisabledZones() const { return m_disabledZones; }
    const std::string& ConstantText() const { return m_constantText; }

    // ---- what the script used, for the tools that tell authors ----
    // One entry per row of Commands(): whether some line of the script ran it. A line whose
    // first word is "//" runs that row, although the reader cuts the comment off first.
    const std::vector<bool>& CommandsRun() const { return m_commandsRun; }
    // Bit E is set when some SetObjectAction line names effect E (E_NONE only when written).
    uint32_t EffectsNamed() const { return m_effectsNamed; }

private:
    // The command table's handlers work on the parse state and the tables below.
    friend class C_SCENARIO_COMMANDS;

    void ParseLine(C_SCENARIO_LINE& line);
    void PostPass();
    // Notes that a line ran COMMAND, a row of Commands().
    void MarkRun(const C_SCENARIO_COMMAND* command);
    // Tells why WORD was not run as a command: the block it belongs to, or the nearest name.
    void TellUnrecognised(C_SCENARIO_LINE& line, const char* word) const;
    void SetLink(int32_t row, int32_t column);

    C_SCENARIO_LEVEL& m_level;
    C_INVENTORY& m_inventory;
    std::vector<std::unique_ptr<C_ACTION_ACTOR_USE>> m_actions;
    std::vector<C_PERIODIC_ACTION> m_periodics;
    std::vector<C_VARIABLE> m_variables;
    std::vector<C_DISABLE_ON_GO> m_disableOnGo;
    std::vector<C_REACTION> m_reactions;
    std::vector<int32_t> m_disabledZones;
    std::string m_constantText;
    int32_t m_zoneCount = 0;
    std::vector<uint8_t> m_zoneLinks;
    size_t m_cursor = 0;
    std::vector<bool> m_commandsRun;
    uint32_t m_effectsNamed = 0;

    // Parse state.
    std::unique_ptr<C_ACTION_ACTOR_USE> m_action;
    std::unique_ptr<C_PERIODIC_ACTION> m_periodic;
    bool m_inComment = false;
    uint32_t m_commentLine = 0;
};
