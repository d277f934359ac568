/*
 * Tallies which parts of the scenario language a set of scripts uses. The constructor fills each
 * group with names taken from the language's own tables and a flag per name, all unset. Each call
 * of Add then sets flags for one script and never clears one, so scripts may be added in any order
 * and the result is their union. The report, the JSON and AllUsed only read those flags. Names and
 * flags are matched by position alone, so Add must walk each table in the order the constructor
 * did.
 */
#include "tools/vorntool/scenario_coverage.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <span>

#include "io/json_writer.h"
#include "scenario/level_actions.h"
#include "scenario/lexicon.h"
#include "scenario/scenario_json.h"
#include "video/video_source.h"

namespace {

// Indexes into m_groups; their order must be that of the list the constructor builds, or Add marks
// the wrong group.
enum : size_t {
    kCommands,
    kActionFields,
    kPeriodicFields,
    kEffects,
    kVideoKinds,
    kVideoDecoders,
};

// The ways an action shows its video, in the order the player chooses them.
enum : size_t { kOnMesh, kFullScreen, kFramed };
// Indexed by the enum above, so the two must change together.
constexpr const char* kVideoKindNames[] = {"mesh", "fullscreen", "framed"};

// Where a record's block opened tells nothing of what it does.
constexpr const char* kLineKey = "line";

// The keys in table order without the line field. MarkFields skips the same field, which keeps its
// flag positions in step with these names.
template <class RECORD>
std::vector<std::string> FieldKeys(std::span<const TM_RECORD_FIELD<RECORD>> fields) {
    std::vector<std::string> keys;
    for (const TM_RECORD_FIELD<RECORD>& field : fields) {
        if (std::strcmp(field.key, kLineKey) != 0) {
            keys.push_back(field.key);
        }
    }
    return keys;
}

// Writing the value as JSON gives fields of any type one form that can be compared as text.
template <class RECORD>
std::string FieldText(const TM_RECORD_FIELD<RECORD>& field, const RECORD& record) {
    C_JSON_WRITER json;
    field.write(json, record);
    return json.Text();
}

// Marks in USED (one entry per field but the line) the fields of RECORDS whose value, as the
// scenario dump writes it, differs from a new record's.
template <class RECORD, class LIST, class GET>
void MarkFields(std::span<const TM_RECORD_FIELD<RECORD>> fields, const LIST& records, GET get,
                std::vector<bool>* used) {
    // A value-for-value match with this new record counts as unused, so a script that spells out a
    // default does not mark the field.
    const RECORD fresh;
    // Counts only the fields that have a flag. For fields line, name, sound the flags are name 0
    // and sound 1, so the line must be skipped without raising it.
    size_t index = 0;
    for (const TM_RECORD_FIELD<RECORD>& field : fields) {
        if (std::strcmp(field.key, kLineKey) == 0) {
            continue;
        }
        const std::string unset = FieldText(field, fresh);
        for (const auto& record : records) {
            // The flag is tested first, so once a field is known to be used its other records are
            // not written out.
            if (!(*used)[index] && FieldText(field, get(record)) != unset) {
                (*used)[index] = true;
            }
        }
        ++index;
    }
}

}  // namespace

C_SCENARIO_COVERAGE::C_SCENARIO_COVERAGE() {
    std::vector<std::string> commands;
    for (const C_SCENARIO_COMMAND& command : C_VORN_LEVELACTIONS::Commands()) {
        commands.push_back(command.name);
    }
    std::vector<std::string> effects;
    for (const C_SCENARIO_KEYWORD& keyword : ScenarioKeywords(kTypeEffect)) {
        effects.push_back(keyword.word);
    }
    m_groups = {
        {"commands", "commands", commands, {}},
        {"actionFields", "action fields", FieldKeys(ActionFields()), {}},
        {"periodicFields", "periodic fields", FieldKeys(PeriodicFields()), {}},
        {"effects", "effects", effects, {}},
        {"videoKinds", "video kinds", {std::begin(kVideoKindNames), std::end(kVideoKindNames)}, {}},
        {"videoDecoders",
         "video decoders",
         {VideoDecoderName(E_VIDEO_DECODER::kWmv), VideoDecoderName(E_VIDEO_DECODER::kOther)},
         {}},
    };
    // Sized from the names, so every group holds one flag per name, as the loops over both
    // require.
    for (C_GROUP& group : m_groups) {
        group.used.assign(group.names.size(), false);
    }
}

void C_SCENARIO_COVERAGE::Add(const C_VORN_LEVELACTIONS& actions) {
    std::vector<bool>& commands = m_groups[kCommands].used;
    const std::vector<bool>& run = actions.CommandsRun();
    // Bounded by both lists, and merged with or so that a command run by an earlier script stays
    // marked.
    for (size_t i = 0; i < commands.size() && i < run.size(); ++i) {
        commands[i] = commands[i] || run[i];
    }

    // The action list holds pointers, so the getter dereferences them; the periodic records below
    // are held directly.
    MarkFields(
        ActionFields(), actions.Actions(),
        [](const auto& action) -> const C_ACTION_ACTOR_USE& { return *action; },
        &m_groups[kActionFields].used);
    MarkFields(
        PeriodicFields(), actions.Periodics(),
        [](const C_PERIODIC_ACTION& periodic) -> const C_PERIODIC_ACTION& { return periodic; },
        &m_groups[kPeriodicFields].used);

    const std::span<const C_SCENARIO_KEYWORD> effects = ScenarioKeywords(kTypeEffect);
    for (size_t i = 0; i < effects.size(); ++i) {
        const int32_t value = effects[i].value;
        // EffectsNamed is a set of bits numbered by effect value: value 3 is tested with 1u << 3,
        // which is 8. Values outside 0 to 31 have no bit, and shifting by them would be undefined.
        if (value >= 0 && value < 32 && (actions.EffectsNamed() & (1u << value)) != 0) {
            m_groups[kEffects].used[i] = true;
        }
    }

    for (const auto& action : actions.Actions()) {
        if (action->videoPath.empty()) {
            continue;
        }
        // The mesh is asked first: an action with both a mesh and the full-screen flag counts as
        // mesh, and one with neither as framed.
        const size_t kind = action->videoMesh         ? kOnMesh
                            : action->videoFullScreen ? kFullScreen
                                                      : kFramed;
        m_groups[kVideoKinds].used[kind] = true;
        E_VIDEO_DECODER decoder = E_VIDEO_DECODER::kOther;
        // The decoder counts only when one is found for the path; the video kind above is marked
        // regardless.
        if (VideoDecoderFor(action->videoPath, &decoder)) {
            m_groups[kVideoDecoders].used[decoder == E_VIDEO_DECODER::kWmv ? 0 : 1] = true;
        }
    }
}

// A group without names counts as fully used, since all_of is true for an empty range.
bool C_SCENARIO_COVERAGE::AllUsed() const {
    return std::all_of(m_groups.begin(), m_groups.end(), [](const C_GROUP& group) {
        return std::all_of(group.used.begin(), group.used.end(), [](bool used) { return used; });
    });
}

std::vector<std::string> C_SCENARIO_COVERAGE::ReportLines() const {
    std::vector<std::string> lines;
    for (const C_GROUP& group : m_groups) {
        const size_t used =
            static_cast<size_t>(std::count(group.used.begin(), group.used.end(), true));
        std::string line = std::string(group.title) + ": " + std::to_string(used) + " of " +
                           std::to_string(group.names.size()) + " used";
        // The first unused name brings in the heading and later ones a comma, so a fully used
        // group ends after "used". With two of four unused: "effects: 2 of 4 used; unused: a, b".
        const char* separator = "; unused: ";
        for (size_t i = 0; i < group.names.size(); ++i) {
            if (!group.used[i]) {
                line += separator + group.names[i];
                separator = ", ";
            }
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

void C_SCENARIO_COVERAGE::WriteJson(C_JSON_WRITER& json) const {
    for (const C_GROUP& group : m_groups) {
        json.Key(group.key);
        json.BeginObject();
        // Goes over the names twice, used ones first; both keys are written even when their array
        // is empty.
        for (const bool used : {true, false}) {
            json.Key(used ? "used" : "unused");
            json.BeginArray();
            for (size_t i = 0; i < group.names.size(); ++i) {
                if (group.used[i] == used) {
                    json.String(group.names[i]);
                }
            }
            json.EndArray();
        }
        json.EndObject();
    }
}
