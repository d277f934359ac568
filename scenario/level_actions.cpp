#include "scenario/level_actions.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "io/file_stream.h"
#include "io/text_scanner.h"
#include "io/warnings.h"
#include "platform/ascii.h"
#include "scenario/inventory.h"
#include "scenario/lexicon.h"
#include "scenario/scenario_level.h"

namespace {

// Everything but '|' that may stand between words.
constexpr const char* kSeparators = " \t(,);=\r\n\"";

// How an optional word argument turned out.
enum C_PRESENCE { kMissing, kNullWord, kPresent };

bool IsNull(std::string_view word) {
    return platform::AsciiEqualNoCase(word, "NULL");
}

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

// One line of the script being read: its scanner and number, the argument readers and the
// name look-ups, each telling the warning channel what it could not make sense of.
class C_VORN_LEVELACTIONS::C_LINE {
public:
    C_LINE(C_TEXT_SCANNER& scanner, const C_SCENARIO_LEVEL& level, std::string_view file,
           uint32_t number)
        : m_scanner(scanner), m_level(level), m_file(file), m_number(number) {}

    uint32_t Number() const { return m_number; }
    const std::string& Command() const { return m_command; }
    void SetCommand(const char* command) { m_command = command; }

    [[gnu::format(printf, 2, 3)]] void Warn(const char* format, ...) const {
        if (!WarningsWanted()) {
            return;
        }
        char text[512];
        va_list arguments;
        va_start(arguments, format);
        std::vsnprintf(text, sizeof text, format, arguments);
        va_end(arguments);
        WarnAtLine(m_file, m_number, "%s", text);
    }

    // The next word; false when the line has no more (or the word is longer than 255).
    bool Word(std::string* out) {
        char buffer[kWordSize];
        const uint32_t start = m_scanner.Position();
        if (!m_scanner.ReadWord(buffer, sizeof buffer)) {
            if (!m_scanner.OnlySeparatorsFrom(start)) {
                Warn("%s: a word longer than 255 characters", m_command.c_str());
            }
            return false;
        }
        *out = buffer;
        return true;
    }
    // A word that may be NULL.
    C_PRESENCE Optional(std::string* out) {
        if (!Word(out)) {
            return kMissing;
        }
        return IsNull(*out) ? kNullWord : kPresent;
    }
    // A double-quoted text; false when the next thing is not a quote, the quote never closes
    // or the text is longer than 255 characters.
    bool Quoted(std::string* out) {
        if (!m_scanner.SkipSeparatorsToQuote()) {
            return false;
        }
        if (*m_scanner.Cursor() != '"') {
            std::string word;
            Word(&word);
            Warn("%s: \"%s\" should be a quoted text; the command is skipped", m_command.c_str(),
                 word.c_str());
            return false;
        }
        char buffer[kWordSize];
        if (!m_scanner.ReadQuoted(buffer, sizeof buffer)) {
            if (m_scanner.AtEnd()) {
                Warn("%s: the quoted text never closes", m_command.c_str());
            } else {
                Warn("%s: a quoted text longer than 255 characters", m_command.c_str());
            }
            return false;
        }
        *out = buffer;
        return true;
    }
    bool Int(int32_t* value) {
        std::string word;
        if (!Word(&word)) {
            return false;
        }
        *value = AtoI(word);
        return true;
    }
    bool Float(float* value) { return m_scanner.ReadFloat(value); }
    bool Bool(bool* value) { return m_scanner.ReadBool(value); }
    // An actor mask; false when the word is missing.
    bool Mask(uint32_t* mask) {
        std::string word;
        if (!Word(&word)) {
            return false;
        }
        std::vector<std::string> unmatched;
        *mask = ParseActorMask(word, WarningsWanted() ? &unmatched : nullptr);
        for (const std::string& item : unmatched) {
            Warn("%s: \"%s\" is not an actor", m_command.c_str(), item.c_str());
        }
        return true;
    }

    // ---- look-ups ----
    int32_t Zone(const std::string& name) const {
        const int32_t zone = m_level.ZoneIndex(name);
        if (zone < 0) {
            Warn("%s: no zone %s", m_command.c_str(), name.c_str());
        }
        return zone;
    }
    // Reads a quoted name and, when there is one, stores what RESOLVE makes of it in *FIELD.
    template <class T>
    void QuotedNameInto(T* field, T (C_LINE::*resolve)(const std::string&) const) {
        std::string name;
        if (Quoted(&name) && !name.empty()) {
            *field = (this->*resolve)(name);
        }
    }
    int32_t Passage(const std::string& name) const {
        const int32_t passage = m_level.PassageIndex(name);
        if (passage < 0) {
            Warn("%s: no passage %s", m_command.c_str(), name.c_str());
        }
        return passage;
    }
    int32_t Object(const std::string& name) const {
        const int32_t object = m_level.ObjectIndex(name);
        if (object < 0) {
            Warn("%s: no object %s", m_command.c_str(), name.c_str());
        }
        return object;
    }
    // A reference to FOUND, what NAME names (null for nothing), told when it is nothing.
    template <class REF, class FOUND>
    REF Resolved(FOUND found, const std::string& name, const char* kind) const {
        REF ref{found, name};
        if (!ref) {
            Warn("%s: no %s %s", m_command.c_str(), kind, name.c_str());
        }
        return ref;
    }
    C_NODE_REF Node(const std::string& name) const {
        return Resolved<C_NODE_REF>(m_level.FindNode(name), name, "node");
    }
    C_ANIMATION_LEVEL_REF Animation(const std::string& name) const {
        return Resolved<C_ANIMATION_LEVEL_REF>(m_level.FindAnimation(name), name, "animation");
    }
    C_ANIMATION_REF AnimationRef(const std::string& name) const {
        C_ANIMATION_REF ref = ParseAnimationRef(name, m_level);
        if (!name.empty() && !ref.IsSet()) {
            Warn("%s: no animation %s", m_command.c_str(), name.c_str());
        }
        return ref;
    }
    C_MORPH_REF Morph(const std::string& name) const {
        return Resolved<C_MORPH_REF>(m_level.FindMorph(name), name, "morph");
    }
    C_SOUND_REF Sound(const std::string& name) const {
        return Resolved<C_SOUND_REF>(m_level.FindSound(name), name, "sound");
    }
    void CheckTextKey(const std::string& key) const {
        if (WarningsWanted() && !m_level.HasTextKey(key)) {
            Warn("%s: no text %s in the level's texts", m_command.c_str(), key.c_str());
        }
    }

private:
    C_TEXT_SCANNER& m_scanner;
    const C_SCENARIO_LEVEL& m_level;
    std::string_view m_file;
    uint32_t m_number;
    std::string m_command;
};

using C_THIS = C_VORN_LEVELACTIONS;

const C_VORN_LEVELACTIONS::C_COMMAND C_VORN_LEVELACTIONS::kGlobalCommands[] = {
    {"{", &C_THIS::Ignore},
    {"//", &C_THIS::Ignore},
    {"}", &C_THIS::CloseBlock},
    {"VAR", &C_THIS::DeclareVariable},
    {"DisableZone", &C_THIS::DisableZoneNow},
    {"InventoryAdd", &C_THIS::InventoryAdd},
    {"InventorySub", &C_THIS::InventorySub},
    {"DisableVarOnGo", &C_THIS::DisableVarOnGo},
    {"ReactionOnImpossible", &C_THIS::ReactionOnImpossible},
    {"DefaultObjectAnimation", &C_THIS::DefaultObjectAnimation},
    {"ACTION", &C_THIS::OpenAction},
    {"PERIODIC", &C_THIS::OpenPeriodic},
    {"DeclareGround", &C_THIS::DeclareGround},
    {"AddOldCheat", &C_THIS::AddOldCheat},
    {"AssociateZones", &C_THIS::AssociateZones},
    {"AssociateZone", &C_THIS::AssociateZone},
    {"ConstantText", &C_THIS::SetConstantText},
    {nullptr, nullptr},
};

const C_VORN_LEVELACTIONS::C_COMMAND C_VORN_LEVELACTIONS::kPeriodicCommands[] = {
    {"SetGR", &C_THIS::PeriodicSetGR},
    {"AddAnimation", &C_THIS::PeriodicAddAnimation},
    {"SetPeriodMinMaxS", &C_THIS::PeriodicSetPeriod},
    {"AddConnectedZone", &C_THIS::PeriodicAddConnectedZone},
    {"AddAction", &C_THIS::PeriodicAddAction},
    {nullptr, nullptr},
};

const C_VORN_LEVELACTIONS::C_COMMAND C_VORN_LEVELACTIONS::kActionCommands[] = {
    {"SetAction", &C_THIS::SetAction},
    {"SetActorAnimation", &C_THIS::SetActorAnimation},
    {"SetActorAnimationToDo", &C_THIS::SetActorAnimationToDo},
    {"SetDummyForEnd", &C_THIS::SetDummyForEnd},
    {"SetObjectAnimation", &C_THIS::SetObjectAnimation},
    {"AddObjectAnimation", &C_THIS::AddObjectAnimation},
    {"SetObjectAsLinked", &C_THIS::SetObjectAsLinked},
    {"SetObjectAction", &C_THIS::SetObjectAction},
    {"SetObjectToBeLinkedOnLetAtEnd", &C_THIS::SetObjectToBeLinkedOnLetAtEnd},
    {"SetDisableZone", &C_THIS::SetDisableZone},
    {"AddDisableZone", &C_THIS::AddDisableZone},
    {"SetEnableZone", &C_THIS::SetEnableZone},
    {"AddEnableZone", &C_THIS::AddEnableZone},
    {"SetText", &C_THIS::SetText},
    {"LaunchActionBgn", &C_THIS::LaunchActionBgn},
    {"CancelActionBgn", &C_THIS::CancelActionBgn},
    {"LaunchActionEnd", &C_THIS::LaunchActionEnd},
    {"AddNearestDummyCondition", &C_THIS::AddNearestDummyCondition},
    {"AddCondition", &C_THIS::AddCondition},
    {"AddInstruction", &C_THIS::AddInstruction},
    {"DisableActorAnimationBlend", &C_THIS::DisableBlend},
    {"LaunchVideo", &C_THIS::LaunchVideo},
    {"SetVideoMeshFromGR", &C_THIS::SetVideoMeshFromGR},
    {"SetVideoAsFullScreen", &C_THIS::SetVideoAsFullScreen},
    {"SetActorFacialAnimation", &C_THIS::SetActorFacialAnimation},
    {"SetPassageToOpen", &C_THIS::SetPassageToOpen},
    {"SetPassageToClose", &C_THIS::SetPassageToClose},
    {"EnableAllActionsAnnihilation", &C_THIS::EnableAllActionsAnnihilation},
    {"DisableActorAnimationBlendBgn", &C_THIS::DisableBlend},
    {"SetActorAsOut", &C_THIS::SetActorState<kStateOut>},
    {"SetActorAsUnselectable", &C_THIS::SetActorState<kStateUnselectable>},
    {"SetActorAsSelectable", &C_THIS::SetActorState<kStateSelectable>},
    {"SetActorAsOutAndHidden", &C_THIS::SetActorState<kStateOutAndHidden>},
    {"SetActorAsFrozen", &C_THIS::SetActorState<kStateFrozen>},
    {"SetGRToUnhideMesh", &C_THIS::SetGRToUnhideMesh},
    {"SetGRToUnhide", &C_THIS::SetGRToUnhide},
    {"SetGRToHide", &C_THIS::SetGRToHide},
    {"SetSound", &C_THIS::SetSound},
    {"LaunchMusicAtEnd", &C_THIS::LaunchMusicAtEnd},
    {"ForceNoActorHoldAnimation", &C_THIS::ForceNoActorHoldAnimation},
    {"SetAsCanAlwaysAct", &C_THIS::SetAsCanAlwaysAct},
    {"SetFakeDistance", &C_THIS::SetFakeDistance},
    {"ChangeDefaultObjectAnimation", &C_THIS::ChangeDefaultObjectAnimation},
    {"SetObjectMorphAnimation", &C_THIS::SetObjectMorphAnimation},
    {"SetLevelAsFinished", &C_THIS::SetLevelAsFinished},
    {"SetGameAsFinished", &C_THIS::SetGameAsFinished},
    {"EnableClickGreyAsWhite", &C_THIS::EnableClickGreyAsWhite},
    {"DontReserve", &C_THIS::DontReserve},
    {"WaitingActorAction", &C_THIS::WaitingActorAction},
    {nullptr, nullptr},
};

namespace {

template <class COMMAND>
const COMMAND* FindCommand(const COMMAND* table, const char* word) {
    for (const COMMAND* c = table; c->name != nullptr; ++c) {
        if (platform::AsciiEqualNoCase(word, c->name)) {
            return c;
        }
    }
    return nullptr;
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
                C_LINE line(scanner, m_level, fileName, number);
                ParseLine(line);
            }
            ++number;
        } while (file.NextLine());
    }

    if (m_action) {
        const C_LINE at(file, m_level, fileName, m_action->line);
        at.Warn("the ACTION block is never closed; it is not stored");
        m_action.reset();
    }
    if (m_periodic) {
        const C_LINE at(file, m_level, fileName, m_periodic->line);
        at.Warn("the PERIODIC block is never closed; it is not stored");
        m_periodic.reset();
    }
    if (m_inComment) {
        const C_LINE at(file, m_level, fileName, m_commentLine);
        at.Warn("the comment block is never closed");
        m_inComment = false;
    }
    PostPass();
}

void C_VORN_LEVELACTIONS::ParseLine(C_LINE& line) {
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
    const C_COMMAND* command = nullptr;
    if (m_action) {
        command = FindCommand(kActionCommands, word.c_str());
    }
    if (command == nullptr && m_periodic) {
        command = FindCommand(kPeriodicCommands, word.c_str());
    }
    if (command == nullptr) {
        command = FindCommand(kGlobalCommands, word.c_str());
    }
    if (command == nullptr) {
        if (WarningsWanted()) {
            TellUnrecognised(line, word.c_str());
        }
        return;
    }
    line.SetCommand(command->name);
    (this->*command->run)(line);
}

void C_VORN_LEVELACTIONS::TellUnrecognised(C_LINE& line, const char* word) const {
    if (const C_COMMAND* c = FindCommand(kActionCommands, word)) {
        line.Warn("%s is an action command, used outside an ACTION block", c->name);
        return;
    }
    if (const C_COMMAND* c = FindCommand(kPeriodicCommands, word)) {
        line.Warn("%s is a periodic command, used outside a PERIODIC block", c->name);
        return;
    }
    const char* nearest = nullptr;
    size_t best = SIZE_MAX;
    for (const C_COMMAND* table : {kGlobalCommands, kPeriodicCommands, kActionCommands}) {
        for (const C_COMMAND* c = table; c->name != nullptr; ++c) {
            const size_t d = Distance(word, c->name);
            if (d < best) {
                best = d;
                nearest = c->name;
            }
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

// ---- global commands ----

void C_VORN_LEVELACTIONS::CloseBlock(C_LINE&) {
    if (m_action) {
        m_actions.push_back(std::move(m_action));
    }
    if (m_periodic) {
        m_periodics.push_back(std::move(*m_periodic));
        m_periodic.reset();
    }
}

void C_VORN_LEVELACTIONS::DeclareVariable(C_LINE& line) {
    std::string name, value;
    if (!line.Word(&name)) {
        return;
    }
    if (VariableCount() >= kMaxVariables) {
        line.Warn("VAR: more than %d variables; %s is dropped", kMaxVariables, name.c_str());
        return;
    }
    m_variables.push_back({name, line.Word(&value) ? ParseLiteral(value) : 0});
}

void C_VORN_LEVELACTIONS::DisableZoneNow(C_LINE& line) {
    std::string name;
    if (!line.Word(&name)) {
        return;
    }
    const int32_t zone = line.Zone(name);
    if (zone >= 0) {
        m_level.DisableZone(zone);
        m_disabledZones.push_back(zone);
    }
}

void C_VORN_LEVELACTIONS::InventoryAdd(C_LINE& line) {
    std::string name;
    if (!line.Word(&name)) {
        return;
    }
    const int32_t object = line.Object(name);
    if (object >= 0 && !m_inventory.Contains(object)) {
        m_inventory.Add(object);
    }
}

void C_VORN_LEVELACTIONS::InventorySub(C_LINE& line) {
    std::string name;
    if (!line.Word(&name)) {
        return;
    }
    const int32_t object = line.Object(name);
    if (object >= 0 && m_inventory.Contains(object)) {
        m_inventory.Remove(object);
    }
}

void C_VORN_LEVELACTIONS::DisableVarOnGo(C_LINE& line) {
    std::string name;
    uint32_t mask = 0;
    if (!line.Word(&name)) {
        return;
    }
    const int32_t variable = VariableIndex(name);
    if (variable < 0) {
        line.Warn("DisableVarOnGo: no variable %s", name.c_str());
        return;
    }
    if (!line.Mask(&mask) || mask == 0) {
        return;
    }
    if (static_cast<int32_t>(m_disableOnGo.size()) >= kMaxDisableOnGo) {
        line.Warn("DisableVarOnGo: more than %d entries; this one is dropped", kMaxDisableOnGo);
        return;
    }
    m_disableOnGo.push_back({variable, mask});
}

void C_VORN_LEVELACTIONS::ReactionOnImpossible(C_LINE& line) {
    std::string name, mode;
    if (!line.Quoted(&name) || !line.Word(&mode)) {
        return;
    }
    const int32_t value = ParseReactionMode(mode);
    for (C_REACTION& reaction : m_reactions) {
        if (reaction.name == name) {
            reaction.mode = value;
            return;
        }
    }
    m_reactions.push_back({name, value});
}

void C_VORN_LEVELACTIONS::DefaultObjectAnimation(C_LINE& line) {
    std::string node, animation;
    if (!line.Quoted(&node) || !line.Quoted(&animation) || node.empty() || animation.empty()) {
        return;
    }
    const C_NODE_REF n = line.Node(node);
    const C_ANIMATION_LEVEL_REF a = line.Animation(animation);
    if (n && a) {
        m_level.SetAnimationLoop(a.target);
        m_level.SetBackgroundAnimation(n.target, a.target, true);
    }
}

void C_VORN_LEVELACTIONS::OpenAction(C_LINE& line) {
    if (m_action) {
        line.Warn("ACTION: the ACTION block of line %u is never closed; it is lost",
                  m_action->line);
    }
    m_action = std::make_unique<C_ACTION_ACTOR_USE>();
    m_action->line = line.Number();
}

void C_VORN_LEVELACTIONS::OpenPeriodic(C_LINE& line) {
    if (m_periodic) {
        line.Warn("PERIODIC: the PERIODIC block of line %u is never closed; it is lost",
                  m_periodic->line);
    }
    m_periodic = std::make_unique<C_PERIODIC_ACTION>();
    m_periodic->line = line.Number();
}

void C_VORN_LEVELACTIONS::DeclareGround(C_LINE& line) {
    std::string name;
    if (!line.Quoted(&name)) {
        return;
    }
    bool clickable = true;
    bool height = true;
    if (line.Bool(&clickable)) {
        line.Bool(&height);
    }
    if (const C_NODE_REF node = line.Node(name)) {
        m_level.DeclareGround(node.target, clickable, height);
    }
}

void C_VORN_LEVELACTIONS::AddOldCheat(C_LINE& line) {
    std::string text;
    line.Quoted(&text);
}

void C_VORN_LEVELACTIONS::AssociateZones(C_LINE& line) {
    std::string a, b;
    if (!line.Quoted(&a) || !line.Quoted(&b)) {
        return;
    }
    const int32_t za = line.Zone(a);
    const int32_t zb = line.Zone(b);
    if (za >= 0 && zb >= 0) {
        SetLink(za, zb);
        SetLink(zb, za);
    }
}

void C_VORN_LEVELACTIONS::AssociateZone(C_LINE& line) {
    std::string a, b;
    if (!line.Quoted(&a) || !line.Quoted(&b)) {
        return;
    }
    const int32_t za = line.Zone(a);
    const int32_t zb = line.Zone(b);
    if (za >= 0 && zb >= 0) {
        SetLink(zb, za);
    }
}

void C_VORN_LEVELACTIONS::SetConstantText(C_LINE& line) {
    std::string key;
    if (!line.Quoted(&key)) {
        return;
    }
    line.CheckTextKey(key);
    m_constantText = key;
    m_level.SetConstantTextKey(key);
}

// ---- periodic commands ----

void C_VORN_LEVELACTIONS::PeriodicSetGR(C_LINE& line) {
    std::string name;
    if (line.Quoted(&name)) {
        m_periodic->node = line.Node(name);
    }
}

void C_VORN_LEVELACTIONS::PeriodicAddAnimation(C_LINE& line) {
    C_PERIODIC_ACTION& p = *m_periodic;
    std::string animation, sound;
    if (!line.Quoted(&animation)) {
        return;
    }
    const bool hasSound = line.Quoted(&sound);
    if (!p.node) {
        line.Warn("AddAnimation: no SetGR before it; the animation is dropped");
        return;
    }
    C_ANIMATION_LEVEL_REF a = line.Animation(animation);
    if (!a) {
        return;
    }
    if (p.animationCount >= C_TIMED_ANIMATION::kMaxAnimations) {
        line.Warn("AddAnimation: more than %d animations; this one is dropped",
                  C_TIMED_ANIMATION::kMaxAnimations);
        return;
    }
    a.target = m_level.AnimationForNode(a.target, p.node.target);
    if (!a) {
        return;
    }
    p.animations[p.animationCount] = a;
    p.sounds[p.animationCount] =
        hasSound && !sound.empty() ? line.Sound(sound) : C_SOUND_REF{nullptr, sound};
    ++p.animationCount;
}

void C_VORN_LEVELACTIONS::PeriodicSetPeriod(C_LINE& line) {
    int32_t low = 0;
    if (!line.Int(&low)) {
        return;
    }
    int32_t high = low;
    line.Int(&high);
    // Negative seconds and a maximum below the minimum would wrap the unsigned times into
    // periods of weeks; they are taken as 0 and as the minimum.
    const int64_t min = std::max<int64_t>(0, low);
    const int64_t max = std::max<int64_t>(min, high);
    m_periodic->period = static_cast<uint32_t>(std::min<int64_t>(min * 1000, UINT32_MAX));
    m_periodic->periodRange =
        static_cast<uint32_t>(std::min<int64_t>((max - min) * 1000, UINT32_MAX));
}

void C_VORN_LEVELACTIONS::PeriodicAddConnectedZone(C_LINE& line) {
    C_PERIODIC_ACTION& p = *m_periodic;
    std::string name;
    if (!line.Quoted(&name) || name.empty()) {
        return;
    }
    const int32_t zone = line.Zone(name);
    if (p.connectedCount >= C_PERIODIC_ACTION::kMaxConnectedZones) {
        line.Warn("AddConnectedZone: more than %d zones; this one is dropped",
                  C_PERIODIC_ACTION::kMaxConnectedZones);
        return;
    }
    p.connectedZones[p.connectedCount++] = zone;
}

void C_VORN_LEVELACTIONS::PeriodicAddAction(C_LINE& line) {
    C_PERIODIC_ACTION& p = *m_periodic;
    std::string name;
    if (!line.Quoted(&name)) {
        return;
    }
    if (p.actionCount >= C_PERIODIC_ACTION::kMaxActions) {
        line.Warn("AddAction: more than %d actions; this one is dropped",
                  C_PERIODIC_ACTION::kMaxActions);
        return;
    }
    p.actionNames[p.actionCount++] = name;
}

// ---- action commands ----

void C_VORN_LEVELACTIONS::SetAction(C_LINE& line) {
    C_ACTION_ACTOR_USE& a = *m_action;
    std::string name;
    line.Word(&name);
    a.name = name;
    a.zone = m_level.ZoneIndex(name);
    a.reserveZone = a.zone;
    uint32_t mask = 0;
    if (line.Mask(&mask) && mask != 0) {
        a.actors = mask;
    }
    std::string object;
    if (line.Optional(&object) == kPresent) {
        a.requiredObject = line.Object(object);
    }
}

void C_VORN_LEVELACTIONS::SetActorAnimation(C_LINE& line) {
    C_ACTION_ACTOR_USE& a = *m_action;
    std::string word;
    if (line.Optional(&word) == kPresent) {
        a.actorDummy = line.Node(word);
    }
    if (line.Optional(&word) == kPresent) {
        a.actorAnimation = line.AnimationRef(word);
    }
    C_NODE_REF place;
    if (line.Optional(&word) == kPresent) {
        place = line.Node(word);
    }
    a.actorPlaceDummy = place ? place : a.actorDummy;
}

void C_VORN_LEVELACTIONS::SetActorAnimationToDo(C_LINE& line) {
    std::string word;
    if (line.Optional(&word) == kPresent) {
        m_action->actorAnimation = line.AnimationRef(word);
    }
}

void C_VORN_LEVELACTIONS::SetDummyForEnd(C_LINE& line) {
    std::string word;
    if (line.Word(&word)) {
        m_action->endDummy = line.Node(word);
    }
}

void C_VORN_LEVELACTIONS::SetObjectAnimation(C_LINE& line) {
    C_ACTION_ACTOR_USE& a = *m_action;
    std::string word;
    if (line.Optional(&word) == kPresent) {
        a.object = line.Node(word);
    }
    if (line.Optional(&word) == kPresent) {
        a.objectAnimation = line.Animation(word);
    }
    int32_t delay = 0;
    if (line.Optional(&word) == kPresent) {
        delay = AtoI(word);
    }
    a.objectDelay = static_cast<uint32_t>(std::max(0, delay));
}

void C_VORN_LEVELACTIONS::AddObjectAnimation(C_LINE& line) {
    C_ACTION_ACTOR_USE& a = *m_action;
    std::string node, animation;
    const C_PRESENCE hasNode = line.Optional(&node);
    const C_PRESENCE hasAnimation = line.Optional(&animation);
    if (hasNode == kMissing || hasAnimation == kMissing) {
        return;
    }
    if (a.extraCount >= C_ACTION_ACTOR_USE::kMaxExtras) {
        line.Warn("AddObjectAnimation: more than %d object animations; this one is dropped",
                  C_ACTION_ACTOR_USE::kMaxExtras);
        return;
    }
    a.extraNode[a.extraCount] = hasNode == kPresent ? line.Node(node) : C_NODE_REF{};
    a.extraAnimation[a.extraCount] =
        hasAnimation == kPresent ? line.Animation(animation) : C_ANIMATION_LEVEL_REF{};
    ++a.extraCount;
}

void C_VORN_LEVELACTIONS::SetObjectAsLinked(C_LINE& line) {
    m_action->objectLinked = true;
    std::string word;
    if (line.Word(&word)) {
        m_action->linkNode = line.Node(word);
    }
}

void C_VORN_LEVELACTIONS::SetObjectAction(C_LINE& line) {
    C_ACTION_ACTOR_USE& a = *m_action;
    std::string word;
    a.objectEffect = kEffectNone;
    if (line.Word(&word)) {
        a.objectEffect = ParseEffect(word);
        if (a.objectEffect == kEffectNone && !platform::AsciiEqualNoCase(word, "E_NONE")) {
            line.Warn("SetObjectAction: %s is not an effect", word.c_str());
        }
    }
    if (line.Optional(&word) == kPresent) {
        a.usedObject = line.Object(word);
    }
    if (line.Optional(&word) == kPresent) {
        a.resultObject = line.Object(word);
    }
}

void C_VORN_LEVELACTIONS::SetObjectToBeLinkedOnLetAtEnd(C_LINE& line) {
    std::string word;
    if (line.Word(&word)) {
        m_action->letAtEndNode = line.Node(word);
    }
}

void C_VORN_LEVELACTIONS::ZoneListEntry(C_LINE& line, int32_t* list, int32_t* count, int32_t size,
                                        bool restart) {
    std::string word;
    const int32_t zone = line.Optional(&word) == kPresent ? line.Zone(word) : -1;
    if (restart) {
        *count = 0;
    }
    if (*count >= size) {
        line.Warn("%s: more than %d zones; this one is dropped", line.Command().c_str(), size);
        return;
    }
    list[(*count)++] = zone;
}

void C_VORN_LEVELACTIONS::SetDisableZone(C_LINE& line) {
    ZoneListEntry(line, m_action->disableZone.data(), &m_action->disableCount,
                  C_ACTION_ACTOR_USE::kMaxDisableZones, true);
}

void C_VORN_LEVELACTIONS::AddDisableZone(C_LINE& line) {
    ZoneListEntry(line, m_action->disableZone.data(), &m_action->disableCount,
                  C_ACTION_ACTOR_USE::kMaxDisableZones, false);
}

void C_VORN_LEVELACTIONS::SetEnableZone(C_LINE& line) {
    ZoneListEntry(line, m_action->enableZone.data(), &m_action->enableCount,
                  C_ACTION_ACTOR_USE::kMaxEnableZones, true);
}

void C_VORN_LEVELACTIONS::AddEnableZone(C_LINE& line) {
    ZoneListEntry(line, m_action->enableZone.data(), &m_action->enableCount,
                  C_ACTION_ACTOR_USE::kMaxEnableZones, false);
}

void C_VORN_LEVELACTIONS::SetText(C_LINE& line) {
    std::string key;
    if (!line.Word(&key)) {
        return;
    }
    line.CheckTextKey(key);
    m_action->textKey = key;
    int32_t delay = 0;
    if (line.Int(&delay)) {
        m_action->textDelay = static_cast<uint32_t>(std::max(0, delay));
    }
}

void C_VORN_LEVELACTIONS::LaunchEntry(C_LINE& line, std::string* name, uint32_t* actors) {
    std::string word;
    if (!line.Word(&word)) {
        return;
    }
    *name = word;
    line.Mask(actors);
}

void C_VORN_LEVELACTIONS::LaunchActionBgn(C_LINE& line) {
    LaunchEntry(line, &m_action->beginLaunchName, &m_action->beginLaunchActors);
}

void C_VORN_LEVELACTIONS::CancelActionBgn(C_LINE& line) {
    LaunchEntry(line, &m_action->cancelName, &m_action->cancelActors);
}

void C_VORN_LEVELACTIONS::LaunchActionEnd(C_LINE& line) {
    LaunchEntry(line, &m_action->endLaunchName, &m_action->endLaunchActors);
}

void C_VORN_LEVELACTIONS::AddNearestDummyCondition(C_LINE& line) {
    std::string word;
    if (line.Word(&word)) {
        m_action->nearDummy = line.Node(word);
    }
    if (line.Word(&word)) {
        m_action->farDummy = line.Node(word);
    }
}

void C_VORN_LEVELACTIONS::AddCondition(C_LINE& line) {
    C_ACTION_ACTOR_USE& a = *m_action;
    std::string name, value = "TRUE";
    if (!line.Word(&name)) {
        return;
    }
    const int32_t variable = VariableIndex(name);
    if (variable < 0) {
        line.Warn("AddCondition: no variable %s", name.c_str());
        return;
    }
    line.Word(&value);
    if (a.conditionCount >= C_ACTION_ACTOR_USE::kMaxConditions) {
        line.Warn("AddCondition: more than %d conditions; this one is dropped",
                  C_ACTION_ACTOR_USE::kMaxConditions);
        return;
    }
    a.conditionVar[a.conditionCount] = variable;
    a.conditionValue[a.conditionCount] = VariableIndex(value) >= 0 ? -1 : ParseLiteral(value);
    ++a.conditionCount;
}

void C_VORN_LEVELACTIONS::AddInstruction(C_LINE& line) {
    C_ACTION_ACTOR_USE& a = *m_action;
    std::string name, value = "TRUE", op;
    if (!line.Word(&name)) {
        return;
    }
    const int32_t variable = VariableIndex(name);
    if (variable < 0) {
        line.Warn("AddInstruction: no variable %s", name.c_str());
    }
    line.Word(&value);
    const bool hasOp = line.Word(&op);
    if (a.instructionCount >= C_ACTION_ACTOR_USE::kMaxInstructions) {
        line.Warn("AddInstruction: more than %d instructions; this one is dropped",
                  C_ACTION_ACTOR_USE::kMaxInstructions);
        return;
    }
    const int32_t valueVar = VariableIndex(value);
    const int32_t i = a.instructionCount++;
    a.instructionVar[i] = variable;
    a.instructionValue[i] = valueVar >= 0 ? -1 : ParseLiteral(value);
    a.instructionOp[i] = hasOp ? ParseOperator(op) : kOpSet;
    a.instructionValueVar[i] = valueVar;
}

void C_VORN_LEVELACTIONS::DisableBlend(C_LINE&) {
    m_action->blend = false;
}

void C_VORN_LEVELACTIONS::LaunchVideo(C_LINE& line) {
    C_ACTION_ACTOR_USE& a = *m_action;
    std::string file;
    if (!line.Quoted(&file)) {
        return;
    }
    int32_t delay = 0;
    bool flag = true;
    if (line.Int(&delay)) {
        line.Bool(&flag);
    }
    a.videoPath = m_level.LevelFolder() + "Videos\\" + file;
    a.videoDelay = static_cast<uint32_t>(std::max(0, delay));
    a.videoFlag = flag;
}

void C_VORN_LEVELACTIONS::SetVideoMeshFromGR(C_LINE& line) {
    std::string word;
    if (line.Optional(&word) != kPresent || word.empty()) {
        return;
    }
    const C_NODE_REF node = line.Node(word);
    m_action->videoMesh = {node ? m_level.FirstMeshOf(node.target) : nullptr, word};
    if (node && !m_action->videoMesh) {
        line.Warn("SetVideoMeshFromGR: node %s has no mesh", word.c_str());
    }
}

void C_VORN_LEVELACTIONS::SetVideoAsFullScreen(C_LINE&) {
    m_action->videoFullScreen = true;
}

void C_VORN_LEVELACTIONS::SetActorFacialAnimation(C_LINE& line) {
    line.QuotedNameInto(&m_action->facialMorph, &C_LINE::Morph);
}

void C_VORN_LEVELACTIONS::SetPassageToOpen(C_LINE& line) {
    line.QuotedNameInto(&m_action->passageToOpen, &C_LINE::Passage);
}

void C_VORN_LEVELACTIONS::SetPassageToClose(C_LINE& line) {
    line.QuotedNameInto(&m_action->passageToClose, &C_LINE::Passage);
}

void C_VORN_LEVELACTIONS::EnableAllActionsAnnihilation(C_LINE&) {
    m_action->annihilation = true;
}

template <int32_t STATE>
void C_VORN_LEVELACTIONS::SetActorState(C_LINE&) {
    m_action->actorState = STATE;
}

void C_VORN_LEVELACTIONS::SetGRToUnhideMesh(C_LINE& line) {
    line.QuotedNameInto(&m_action->unhideMeshNode, &C_LINE::Node);
}

void C_VORN_LEVELACTIONS::SetGRToUnhide(C_LINE& line) {
    line.QuotedNameInto(&m_action->unhideNode, &C_LINE::Node);
}

void C_VORN_LEVELACTIONS::SetGRToHide(C_LINE& line) {
    line.QuotedNameInto(&m_action->hideNode, &C_LINE::Node);
}

void C_VORN_LEVELACTIONS::SetSound(C_LINE& line) {
    line.QuotedNameInto(&m_action->sound, &C_LINE::Sound);
}

void C_VORN_LEVELACTIONS::LaunchMusicAtEnd(C_LINE&) {
    m_action->musicAtEnd = true;
}

void C_VORN_LEVELACTIONS::ForceNoActorHoldAnimation(C_LINE&) {
    m_action->noHoldAnimation = true;
}

void C_VORN_LEVELACTIONS::SetAsCanAlwaysAct(C_LINE&) {
    m_action->canAlwaysAct = true;
}

void C_VORN_LEVELACTIONS::SetFakeDistance(C_LINE& line) {
    float value = 0.0f;
    if (line.Float(&value)) {
        m_action->fakeDistance = value;
    }
}

void C_VORN_LEVELACTIONS::ChangeDefaultObjectAnimation(C_LINE& line) {
    std::string node, animation;
    if (!line.Word(&node) || !line.Word(&animation)) {
        return;
    }
    m_action->defaultAnimationNode = line.Node(node);
    m_action->defaultAnimation = line.Animation(animation);
    if (m_action->defaultAnimation) {
        m_level.SetAnimationLoop(m_action->defaultAnimation.target);
    }
}

void C_VORN_LEVELACTIONS::SetObjectMorphAnimation(C_LINE& line) {
    C_ACTION_ACTOR_USE& a = *m_action;
    std::string name;
    if (!line.Quoted(&name)) {
        return;
    }
    if (!a.object) {
        line.Warn("SetObjectMorphAnimation: no SetObjectAnimation object before it; skipped");
        return;
    }
    const C_MORPH_REF morph = line.Morph(name);
    if (!morph) {
        return;
    }
    // Without a mesh the morph would never start and the action would wait for it forever.
    C_MESH* mesh = m_level.FirstMeshOf(a.object.target);
    if (mesh == nullptr) {
        line.Warn("SetObjectMorphAnimation: node %s has no mesh to morph", a.object.name.c_str());
        return;
    }
    m_level.PrepareForMorph(mesh);
    a.morphMesh = {mesh, a.object.name};
    a.morph = morph;
}

void C_VORN_LEVELACTIONS::SetLevelAsFinished(C_LINE& line) {
    int32_t n = 1;
    line.Int(&n);
    m_action->levelAdvance = n;
}

void C_VORN_LEVELACTIONS::SetGameAsFinished(C_LINE&) {
    m_action->levelAdvance = m_level.AdvanceToMainLevel();
}

void C_VORN_LEVELACTIONS::EnableClickGreyAsWhite(C_LINE&) {
    m_action->clickGreyAsWhite = true;
}

void C_VORN_LEVELACTIONS::DontReserve(C_LINE&) {
    m_action->reserveZone = -1;
}

void C_VORN_LEVELACTIONS::WaitingActorAction(C_LINE& line) {
    std::string name;
    if (line.Word(&name)) {
        m_action->waitForAction = name;
    }
}
