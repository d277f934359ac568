#pragma once
// What the scripts of a set of levels use of the scenario language, for vorntool check
// --coverage: the commands their lines run, the fields of the action and periodic records that
// hold something else than a new record's value, the object effects SetObjectAction names, and
// the ways the actions show videos and the decoders those take. Each group lists the names of
// the language itself (the command table, the record field tables, the effect keywords), so a
// new command or field is counted without a word here.

#include <string>
#include <vector>

class C_JSON_WRITER;
class C_VORN_LEVELACTIONS;

class C_SCENARIO_COVERAGE {
public:
    struct C_GROUP {
        // The group's key in the JSON form and its title in the report.
        const char* key;
        const char* title;
        std::vector<std::string> names;
        // One entry per name.
        std::vector<bool> used;
    };

    C_SCENARIO_COVERAGE();

    // Counts what the script that ACTIONS read uses.
    void Add(const C_VORN_LEVELACTIONS& actions);

    const std::vector<C_GROUP>& Groups() const { return m_groups; }
    bool AllUsed() const;
    // One line per group: "TITLE: USED of ALL used", then "; unused: NAME, NAME..." when some are.
    std::vector<std::string> ReportLines() const;
    // One key per group, each {"used":[names],"unused":[names]}, written into the open object.
    void WriteJson(C_JSON_WRITER& json) const;

private:
    std::vector<C_GROUP> m_groups;
};
