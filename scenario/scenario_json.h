#pragma once
// A level's scenario as JSON, as vorntool scenario prints it: the fields of the action and
// periodic records are rows of a table (their key and how each is written), so the dump, the
// command table's field rows and the tests name each field in one place.

#include <span>
#include <string>
#include <string_view>

#include "scenario/scenario_records.h"

class C_INVENTORY;
class C_JSON_WRITER;
class C_VORN_LEVELACTIONS;
class C_WORD_LIST;

template <class RECORD>
struct TM_RECORD_FIELD {
    const char* key;
    void (*write)(C_JSON_WRITER& json, const RECORD& record);
};
using C_ACTION_FIELD = TM_RECORD_FIELD<C_ACTION_ACTOR_USE>;
using C_PERIODIC_FIELD = TM_RECORD_FIELD<C_PERIODIC_ACTION>;

// The fields in the order the dump shows them (the run-time clock fields are not shown).
std::span<const C_ACTION_FIELD> ActionFields();
std::span<const C_PERIODIC_FIELD> PeriodicFields();
// The action field of KEY, or null.
const C_ACTION_FIELD* FindActionField(std::string_view key);

// One object of every field.
void WriteRecord(C_JSON_WRITER& json, const C_ACTION_ACTOR_USE& action);
void WriteRecord(C_JSON_WRITER& json, const C_PERIODIC_ACTION& periodic);

// The whole scenario: variables, actions, periodics, the INVENTORY (objects named from
// OBJECTS), reactions, zone links, the zones disabled at start, the constant text; the
// disable-on-go table when the script has one.
std::string ScenarioJson(const C_VORN_LEVELACTIONS& actions, const C_INVENTORY& inventory,
                         const C_WORD_LIST& objects);
