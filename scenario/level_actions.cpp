#include "scenario/level_actions.h"

#include <algorithm>
#include <cstring>

#include "io/file_stream.h"
#include "io/text_scanner.h"
#include "io/warnings.h"
#include "platform/ascii.h"
#include "scenario/scenario_commands.h"
#include "scenario/scenario_level.h"
#include "scenario/scenario_line.h"

namespace {

// Everything but '|' that may stand between words.
constexpr const char* kSeparators = " \t(,);=\r\n\"";

// The edit distance of A and B, letter case ignored.
size_t Distance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            const bool same = platform::AsciiUpper(a[i - 1]) == platform::AsciiUpper(b[j - 1]);
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

C_VORN_LEVELACTIONS::C_VORN_LEVELACTIONS(C_SCENARIO_LEVEL& level, C_INVENTORY& inventory)
    : m_level(level), m_inventory(inventory) {}

C_VORN_LEVELACTIONS::~C_VORN_LEVELACTIONS() = default;

bool C_VORN_LEVELACTIONS::LoadFromFile(const char* path) {
    std::unique_ptr<C_FILE_STREAM> stream = OpenFileStream(path, 0, 1, 1, nullptr);
    if (!stream) {
        return false;
    }
    const std::string_view full(path);
    const size_t slash = full.find_last_of("/\\");
    LoadFromMemory(reinterpret_cast<const char*>(stream->Data()), stream->Size(),
                   slash == std::string_view::npos ? full : full.substr(slash + 1));
    CloseFileStream(std::move(stream));
    return true;
}

void C_VORN_LEVELACTIONS::LoadFromMemory(const char* text, uint32_t size,
                                         std::string_view fileName) {
    m_variables.clear();
    m_disableOnGo.clear();
    m_action.reset();
    m_periodic.reset();
    m_inComment = false;
    if (m_zoneCount != m_level.ZoneCount()) {
        m_zoneCount = std::max(0, m_level.ZoneCount());
        m_zoneLinks.assign(static_cast<size_t>(m_zoneCount) * static_cast<size_t>(m_zoneCount), 0);
    }

    C_TEXT_SCANNER file(text, size);
    char buffer[kLineSize];
    uint32_t number = 1;
    if (size > 0) {
        do {
            if (!file.ReadLine(buffer, sizeof buffer)) {
                break;
            }
            if (char* comment = std::strstr(buffer, "//")) {
                *comment = '\0';
            }
            const uint32_t length = static_cast<uint32_t>(std::strlen(buffer));
            if (length > 0) {
                C_TEXT_SCANNER scanner(buffer, length);
                scanner.SetSeparators(kSeparators);
                C_SCENARIO_LINE line(scanner, m_level, fileName, number);
                ParseLine(line);
            }
            ++number;
        } while (file.NextLine());
    }

    if (m_action) {
        const C_SCENARIO_LINE at(file, m_level, fileName, m_action->line);
        at.Warn("the ACTION block is never closed; it is not stored");
        m_action.reset();
    }
    if (m_periodic) {
        const C_SCENARIO_LINE at(file, m_level, fileName, m_periodic->line);
        at.Warn("the PERIODIC block is never closed; it is not stored");
        m_periodic.reset();
    }
    if (m_inComment) {
        const C_SCENARIO_LINE at(file, m_level, fileName, m_commentLine);
        at.Warn("the comment block is never closed");
        m_inComment = false;
    }
    PostPass();
}

void C_VORN_LEVELACTIONS::ParseLine(C_SCENARIO_LINE& line) {
    std::string word;
    if (!line.Word(&word)) {
        return;
    }
    if (m_inComment) {
        if (word == "*/") {
            m_inComment = false;
        }
        return;
    }
    if (word.compare(0, 2, "/*") == 0) {
        m_inComment = true;
        m_commentLine = line.Number();
        return;
    }
    const C_SCENARIO_COMMAND* command = nullptr;
    if (m_action) {
        command = FindScenarioCommand(kBlockAction, word);
    }
    if (command == nullptr && m_periodic) {
        command = FindScenarioCommand(kBlockPeriodic, word);
    }
    if (command == nullptr) {
        command = FindScenarioCommand(kBlockGlobal, word);
    }
    if (command == nullptr) {
        if (WarningsWanted()) {
            TellUnrecognised(line, word.c_str());
        }
        return;
    }
    line.SetCommand(command);
    command->run(*this, line);
}

void C_VORN_LEVELACTIONS::TellUnrecognised(C_SCENARIO_LINE& line, const char* word) const {
    if (const C_SCENARIO_COMMAND* c = FindScenarioCommand(kBlockAction, word)) {
        line.Warn("%s is an action command, used outside an ACTION block", c->name);
        return;
    }
    if (const C_SCENARIO_COMMAND* c = FindScenarioCommand(kBlockPeriodic, word)) {
        line.Warn("%s is a periodic command, used outside a PERIODIC block", c->name);
        return;
    }
    const char* nearest = nullptr;
    size_t best = SIZE_MAX;
    for (const C_SCENARIO_COMMAND& c : ScenarioCommands()) {
        const size_t d = Distance(word, c.name);
        if (d < best) {
            best = d;
            nearest = c.name;
        }
    }
    line.Warn("unknown command %s (nearest known: %s)", word, nearest);
}

void C_VORN_LEVELACTIONS::PostPass() {
    for (const std::unique_ptr<C_ACTION_ACTOR_USE>& action : m_actions) {
        if (action->actors != kActorNone && action->beginLaunchActors == kActorAll) {
            action->beginLaunchActors &= ~(action->actors & kActorAnyone);
        }
    }
}

// ---- search and variables ----

C_ACTION_ACTOR_USE* C_VORN_LEVELACTIONS::FindNextAction(uint32_t mask, std::string_view name) {
    while (m_cursor < m_actions.size()) {
        C_ACTION_ACTOR_USE* action = m_actions[m_cursor++].get();
        if ((action->actors & mask) != 0 && action->name == name) {
            return action;
        }
    }
    return nullptr;
}

C_ACTION_ACTOR_USE* C_VORN_LEVELACTIONS::FindNextActionWithObject(uint32_t mask,
                                                                  std::string_view name,
                                                                  int32_t object) {
    while (C_ACTION_ACTOR_USE* action = FindNextAction(mask, name)) {
        if (action->requiredObject == object) {
            return action;
        }
    }
    return nullptr;
}

int32_t C_VORN_LEVELACTIONS::VariableIndex(std::string_view name) const {
    for (size_t i = 0; i < m_variables.size(); ++i) {
        if (platform::AsciiEqualNoCase(m_variables[i].name, name)) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

int32_t C_VORN_LEVELACTIONS::VariableValue(int32_t index) const {
    return index >= 0 && index < VariableCount() ? m_variables[static_cast<size_t>(index)].value
                                                 : 0;
}

void C_VORN_LEVELACTIONS::SetVariableValue(int32_t index, int32_t value) {
    if (index >= 0 && index < VariableCount()) {
        m_variables[static_cast<size_t>(index)].value = value;
    }
}

bool C_VORN_LEVELACTIONS::ConditionsHold(const C_ACTION_ACTOR_USE& action) const {
    for (int32_t i = 0; i < action.conditionCount; ++i) {
        if (VariableValue(action.conditionVar[i]) != action.conditionValue[i]) {
            return false;
        }
    }
    return true;
}

void C_VORN_LEVELACTIONS::ApplyInstructions(const C_ACTION_ACTOR_USE& action) {
    for (int32_t i = 0; i < action.instructionCount; ++i) {
        const int32_t var = action.instructionVar[i];
        if (var < 0 || var >= VariableCount()) {
            continue;
        }
        const int32_t valueVar = action.instructionValueVar[i];
        const int32_t x = valueVar >= 0 ? VariableValue(valueVar) : action.instructionValue[i];
        // Unsigned arithmetic wraps as the 32-bit values do.
        const uint32_t v = static_cast<uint32_t>(VariableValue(var));
        uint32_t result = v;
        switch (action.instructionOp[i]) {
            case kOpSet:
                result = static_cast<uint32_t>(x);
                break;
            case kOpInc:
                result = v + 1;
                break;
            case kOpAdd:
                result = v + static_cast<uint32_t>(x);
                break;
            case kOpMod:
                // INT_MIN mod -1 would trap; its result is 0.
                if (x != 0) {
                    result = x == -1 ? 0 : static_cast<uint32_t>(static_cast<int32_t>(v) % x);
                }
                break;
            case kOpDec:
                result = v - 1;
                break;
            default:
                break;
        }
        SetVariableValue(var, static_cast<int32_t>(result));
    }
}

void C_VORN_LEVELACTIONS::ClearVariablesOnGo(int32_t character) {
    if (character < 0 || character >= kCharacterCount) {
        return;
    }
    for (const C_DISABLE_ON_GO& entry : m_disableOnGo) {
        if ((entry.actors & CharacterBit(character)) != 0) {
            SetVariableValue(entry.variable, 0);
        }
    }
}

int32_t C_VORN_LEVELACTIONS::ReactionMode(std::string_view name) const {
    for (const C_REACTION& reaction : m_reactions) {
        if (reaction.name == name) {
            return reaction.mode;
        }
    }
    return kReactionManifest;
}

bool C_VORN_LEVELACTIONS::ZoneLink(int32_t row, int32_t column) const {
    if (row < 0 || column < 0 || row >= m_zoneCount || column >= m_zoneCount) {
        return false;
    }
    return m_zoneLinks[static_cast<size_t>(row) * static_cast<size_t>(m_zoneCount) +
                       static_cast<size_t>(column)] != 0;
}

void C_VORN_LEVELACTIONS::SetLink(int32_t row, int32_t column) {
    if (row < 0 || column < 0 || row >= m_zoneCount || column >= m_zoneCount) {
        return;
    }
    m_zoneLinks[static_cast<size_t>(row) * static_cast<size_t>(m_zoneCount) +
                static_cast<size_t>(column)] = 1;
}
