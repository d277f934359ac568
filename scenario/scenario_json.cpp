/*
 * Writes a scenario out as JSON, driven by two constant tables that pair each record field's key
 * with a function that writes it. Those functions are made from templates that take the member as
 * an argument and hand its value to the WriteValue overload for its type. WriteRecord walks a
 * table in order, so the order of the rows is the order of the keys in the output. ScenarioJson
 * puts the records between the other parts of the scenario, and FindActionField looks up a single
 * row in the same action table.
 */
#include "scenario/scenario_json.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "io/json_writer.h"
#include "io/word_list.h"
#include "scenario/inventory.h"
#include "scenario/level_actions.h"

namespace {

// ---- one value ----
void WriteValue(C_JSON_WRITER& json, int32_t value) {
    // The overloads must all stand above the member, list and table templates below, which would
    // not find one declared after them. A field of a new type needs its overload in this group.
    json.Int(value);
}
void WriteValue(C_JSON_WRITER& json, uint32_t value) {
    // Masks come out as plain numbers too: 0x0700 is written as 1792.
    json.Int(value);
}
void WriteValue(C_JSON_WRITER& json, bool value) {
    // Without this overload a bool would be promoted to int and written as 0 or 1.
    json.Bool(value);
}
void WriteValue(C_JSON_WRITER& json, float value) {
    json.Float(value);
}
void WriteValue(C_JSON_WRITER& json, const std::string& value) {
    json.String(value);
}
void WriteName(C_JSON_WRITER& json, const std::string& name, bool resolved) {
    // An unresolved name is dropped, not written, so the dump shows the same null for a field
    // never set and for one whose name was not found.
    if (!resolved) {
        json.Null();
        return;
    }
    json.BeginObject();
    json.Key("name");
    json.String(name);
    json.EndObject();
}
// Nodes, animations, morphs, meshes and sounds as {"name":...}, or null for nothing.
template <class T>
void WriteValue(C_JSON_WRITER& json, const TM_LEVEL_REF<T>& ref) {
    WriteName(json, ref.name, static_cast<bool>(ref));
}
// A character animation slot as {"slot":N}.
void WriteValue(C_JSON_WRITER& json, const C_ANIMATION_REF& ref) {
    // The slot is tested first because a slot reference has no level animation and would otherwise
    // come out as null.
    if (ref.IsSlot()) {
        json.BeginObject();
        json.Key("slot");
        json.Int(ref.slot);
        json.EndObject();
    } else {
        WriteName(json, ref.name, ref.animation != nullptr);
    }
}

// ---- the writers of the field rows ----
template <class RECORD, auto MEMBER>
void WriteMember(C_JSON_WRITER& json, const RECORD& record) {
    // The member is a template argument and not a parameter, so each field gets a plain function
    // of its own whose address fits the row's write pointer.
    WriteValue(json, record.*MEMBER);
}

// The first COUNT entries of the array LIST.
template <class RECORD, auto LIST, auto COUNT>
void WriteList(C_JSON_WRITER& json, const RECORD& record) {
    const auto& list = record.*LIST;
    json.BeginArray();
    // Stops at the count or at the end of the array, whichever comes first, so a count larger than
    // the array reads nothing past it. A count of zero or less gives an empty list.
    for (int32_t i = 0; i < record.*COUNT && i < static_cast<int32_t>(list.size()); ++i) {
        WriteValue(json, list[static_cast<size_t>(i)]);
    }
    json.EndArray();
}

// The first COUNT entries of the parallel arrays COLUMNS, one object each, keyed by KEYS.
template <class RECORD, class KEYS, auto COUNT, auto... COLUMNS>
void WriteTable(C_JSON_WRITER& json, const RECORD& record) {
    // Stops the build when a row has more or fewer columns than keys. It cannot notice a wrong
    // order.
    static_assert(std::size(KEYS::kKeys) == sizeof...(COLUMNS));
    // The columns are read side by side with one index, so the shortest of them sets the limit.
    const size_t size = std::min({(record.*COLUMNS).size()...});
    json.BeginArray();
    for (int32_t i = 0; i < record.*COUNT && static_cast<size_t>(i) < size; ++i) {
        json.BeginObject();
        // Starts again at 0 for each entry. The fold below runs its columns strictly from left to
        // right, so key number n is written just before the value of column n; for a condition
        // that gives {"var":..,"value":..}.
        size_t key = 0;
        ((json.Key(KEYS::kKeys[key++]),
          WriteValue(json, (record.*COLUMNS)[static_cast<size_t>(i)])),
         ...);
        json.EndObject();
    }
    json.EndArray();
}

// The keys in these structs must follow the order in which the table rows list their columns.
// Swapping two of them still compiles but puts the values under the wrong names.
struct C_CONDITION_KEYS {
    static constexpr const char* kKeys[] = {"var", "value"};
};
struct C_EXTRA_KEYS {
    static constexpr const char* kKeys[] = {"node", "animation"};
};
struct C_INSTRUCTION_KEYS {
    static constexpr const char* kKeys[] = {"var", "value", "op", "valueVar"};
};
struct C_ANIMATION_KEYS {
    static constexpr const char* kKeys[] = {"animation", "sound"};
};

using A = C_ACTION_ACTOR_USE;
using P = C_PERIODIC_ACTION;

// The member's own name becomes the JSON key, so renaming a member changes both the dump and the
// key that FindActionField answers to.
#define VORN_FIELD(RECORD, FIELD) \
    { #FIELD, &WriteMember < RECORD, &RECORD::FIELD> }

// clang-format off
constexpr C_ACTION_FIELD kActionFields[] = {
    VORN_FIELD(A, line),
    VORN_FIELD(A, actors),
    VORN_FIELD(A, name),
    VORN_FIELD(A, zone),
    VORN_FIELD(A, requiredObject),
    {"conditions", &WriteTable<A, C_CONDITION_KEYS, &A::conditionCount, &A::conditionVar,
                               &A::conditionValue>},
    VORN_FIELD(A, nearDummy),
    VORN_FIELD(A, farDummy),
    VORN_FIELD(A, actorDummy),
    VORN_FIELD(A, actorPlaceDummy),
    VORN_FIELD(A, actorAnimation),
    VORN_FIELD(A, facialMorph),
    VORN_FIELD(A, endDummy),
    VORN_FIELD(A, objectEffect),
    VORN_FIELD(A, object),
    VORN_FIELD(A, objectAnimation),
    VORN_FIELD(A, objectLinked),
    VORN_FIELD(A, linkNode),
    VORN_FIELD(A, objectDelay),
    VORN_FIELD(A, letAtEndNode),
    {"extras", &WriteTable<A, C_EXTRA_KEYS, &A::extraCount, &A::extraNode, &A::extraAnimation>},
    {"instructions", &WriteTable<A, C_INSTRUCTION_KEYS, &A::instructionCount, &A::instructionVar,
                                 &A::instructionValue, &A::instructionOp,
                                 &A::instructionValueVar>},
    VORN_FIELD(A, textKey),
    VORN_FIELD(A, textDelay),
    VORN_FIELD(A, usedObject),
    VORN_FIELD(A, resultObject),
    VORN_FIELD(A, passageToOpen),
    VORN_FIELD(A, passageToClose),
    VORN_FIELD(A, unhideMeshNode),
    VORN_FIELD(A, unhideNode),
    VORN_FIELD(A, hideNode),
    VORN_FIELD(A, annihilation),
    VORN_FIELD(A, beginLaunchName),
    VORN_FIELD(A, endLaunchName),
    VORN_FIELD(A, beginLaunchActors),
    VORN_FIELD(A, endLaunchActors),
    VORN_FIELD(A, cancelName),
    VORN_FIELD(A, cancelActors),
    {"enableZone", &WriteList<A, &A::enableZone, &A::enableCount>},
    {"disableZone", &WriteList<A, &A::disableZone, &A::disableCount>},
    VORN_FIELD(A, blend),
    VORN_FIELD(A, videoPath),
    VORN_FIELD(A, videoDelay),
    VORN_FIELD(A, videoFlag),
    VORN_FIELD(A, videoMesh),
    VORN_FIELD(A, videoFullScreen),
    VORN_FIELD(A, actorState),
    VORN_FIELD(A, sound),
    VORN_FIELD(A, musicAtEnd),
    VORN_FIELD(A, noHoldAnimation),
    VORN_FIELD(A, canAlwaysAct),
    VORN_FIELD(A, fakeDistance),
    VORN_FIELD(A, defaultAnimationNode),
    VORN_FIELD(A, defaultAnimation),
    VORN_FIELD(A, morph),
    VORN_FIELD(A, morphMesh),
    VORN_FIELD(A, levelAdvance),
    VORN_FIELD(A, clickGreyAsWhite),
    VORN_FIELD(A, waitForAction),
    VORN_FIELD(A, reserveZone),
};

// Animations and sounds share animationCount and are paired by index, as they are when an entry is
// played; an entry without a sound shows null there.
constexpr C_PERIODIC_FIELD kPeriodicFields[] = {
    VORN_FIELD(P, line),
    VORN_FIELD(P, node),
    {"animations", &WriteTable<P, C_ANIMATION_KEYS, &P::animationCount, &P::animations,
                               &P::sounds>},
    VORN_FIELD(P, period),
    VORN_FIELD(P, periodRange),
    {"connectedZones", &WriteList<P, &P::connectedZones, &P::connectedCount>},
    {"actionNames", &WriteList<P, &P::actionNames, &P::actionCount>},
};
// clang-format on

#undef VORN_FIELD

// RECORD is deduced from the span as well as from the record, so the callers pass the spans of
// ActionFields and PeriodicFields; a bare array would not match this parameter.
template <class RECORD>
void WriteFields(C_JSON_WRITER& json, const RECORD& record,
                 std::span<const TM_RECORD_FIELD<RECORD>> fields) {
    json.BeginObject();
    for (const TM_RECORD_FIELD<RECORD>& field : fields) {
        json.Key(field.key);
        field.write(json, record);
    }
    json.EndObject();
}

}  // namespace

std::span<const C_ACTION_FIELD> ActionFields() {
    // The span views a constant table that lasts as long as the program, so callers may keep it or
    // pointers to its rows.
    return kActionFields;
}

std::span<const C_PERIODIC_FIELD> PeriodicFields() {
    return kPeriodicFields;
}

const C_ACTION_FIELD* FindActionField(std::string_view key) {
    for (const C_ACTION_FIELD& field : kActionFields) {
        // Keys are compared exactly, letter case included, unlike the keywords of the script.
        if (key == field.key) {
            return &field;
        }
    }
    return nullptr;
}

void WriteRecord(C_JSON_WRITER& json, const C_ACTION_ACTOR_USE& action) {
    WriteFields(json, action, ActionFields());
}

void WriteRecord(C_JSON_WRITER& json, const C_PERIODIC_ACTION& periodic) {
    WriteFields(json, periodic, PeriodicFields());
}

std::string ScenarioJson(const C_VORN_LEVELACTIONS& a, const C_INVENTORY& inventory,
                         const C_WORD_LIST& objects) {
    // Each Key call is followed by exactly one value, and each Begin has its End. A new section
    // has to keep to this, or the nesting of everything after it shifts.
    C_JSON_WRITER json;
    json.BeginObject();
    json.Key("variables");
    json.BeginArray();
    for (const C_VORN_LEVELACTIONS::C_VARIABLE& v : a.Variables()) {
        json.BeginObject();
        json.Key("name");
        json.String(v.name);
        json.Key("value");
        json.Int(v.value);
        json.EndObject();
    }
    json.EndArray();
    json.Key("actions");
    json.BeginArray();
    // The list holds pointers to the actions, and each is dereferenced without a test, so none may
    // be null.
    for (const auto& action : a.Actions()) {
        WriteRecord(json, *action);
    }
    json.EndArray();
    json.Key("periodics");
    json.BeginArray();
    for (const C_PERIODIC_ACTION& p : a.Periodics()) {
        WriteRecord(json, p);
    }
    json.EndArray();
    json.Key("inventory");
    json.BeginArray();
    for (const C_INVENTORY::C_ENTRY& entry : inventory.Entries()) {
        json.BeginObject();
        json.Key("object");
        // The inventory stores object numbers, so OBJECTS must be the list those numbers index, or
        // the names will be wrong.
        json.String(objects.GetItem(entry.object));
        json.Key("count");
        json.Int(entry.count);
        json.EndObject();
    }
    json.EndArray();
    json.Key("reactions");
    json.BeginArray();
    for (const C_VORN_LEVELACTIONS::C_REACTION& r : a.Reactions()) {
        json.BeginObject();
        json.Key("name");
        json.String(r.name);
        json.Key("mode");
        json.Int(r.mode);
        json.EndObject();
    }
    json.EndArray();
    json.Key("zoneLinks");
    json.BeginArray();
    // Only the links that are set are written, as [row, column] pairs, row by row. Each direction
    // is a cell of its own: zones 0 and 2 linked both ways give [0,2] and [2,0], linked one way
    // just one of them.
    for (int32_t row = 0; row < a.ZoneCount(); ++row) {
        for (int32_t column = 0; column < a.ZoneCount(); ++column) {
            if (a.ZoneLink(row, column)) {
                json.BeginArray();
                json.Int(row);
                json.Int(column);
                json.EndArray();
            }
        }
    }
    json.EndArray();
    json.Key("disabledZones");
    json.BeginArray();
    for (int32_t zone : a.DisabledZones()) {
        json.Int(zone);
    }
    json.EndArray();
    json.Key("constantText");
    json.String(a.ConstantText());
    // Only when there is one, so that the dumps of scripts without one stay as they were.
    if (!a.DisableOnGo().empty()) {
        json.Key("disableOnGo");
        json.BeginArray();
        for (const C_VORN_LEVELACTIONS::C_DISABLE_ON_GO& entry : a.DisableOnGo()) {
            json.BeginObject();
            json.Key("var");
            json.Int(entry.variable);
            json.Key("actors");
            json.Int(entry.actors);
            json.EndObject();
        }
        json.EndArray();
    }
    json.EndObject();
    // The text is taken only after the outermost object has been closed.
    return json.Text();
}
