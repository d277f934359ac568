/*
 * Reads a level's scenario text line by line and answers run-time queries about what it read:
 * actions, variables, reactions and zone links. LoadFromMemory cuts off // comments and hands each
 * line to ParseLine, which picks a row of the command table by the line's first word and the
 * blocks now open, then runs its handler. Handlers fill the open action or periodic, which reach
 * the stored lists only at a closing brace, or change the level and the inventory at once. Order
 * in the text matters, since variable names are resolved to indices as lines are read.
 */
#include "scenario/level_actions.h"

#include <algorithm>
#include <cstring>

#include "io/file_stream.h"
#include "io/text_scanner.h"
#include "io/warnings.h"
#include "platform/ascii.h"
#include "scenario/inventory.h"
#include "scenario/lexicon.h"
#include "scenario/scenario_commands.h"
#include "scenario/scenario_level.h"
#include "scenario/scenario_line.h"

namespace {

// Everything but '|' that may stand between words.
constexpr const char* kSeparators = " \t(,);=\r\n\"";

// The edit distance of A and B, letter case ignored.
size_t Distance(std::string_view a, std::string_view b) {
    // One row of the edit table is enough, because a cell needs only its upper, left and
    // upper-left neighbours; row[j] holds the distance between the part of A read so far and the
    // first j letters of B. For "AB" against "B" the row goes from 0 1 to 1 1 to 2 1, so the
    // result is 1: one letter dropped.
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

// Whether the comment that starts at COMMENT in LINE stands as the line's first word, "//"
// alone: what is before it only separates, what follows it separates or ends the line.
bool IsCommentCommand(const char* line, const char* comment) {
    // "// text" counts as the command, while "//text" and "VAR A 1 // text" do not; the caller
    // cuts the line at the slashes in each case.
    for (const char* c = line; c < comment; ++c) {
        if (std::strchr(kSeparators, *c) == nullptr) {
            return false;
        }
    }
    return comment[2] == '\0' || std::strchr(kSeparators, comment[2]) != nullptr;
}

}  // namespace

// ---- the command table ----

// The table and its handlers: a friend of the reader, whose parse state and tables they fill.
class C_SCENARIO_COMMANDS {
public:
    // The rows of one block must stay next to each other, as Commands(block) cuts the table into
    // stretches, and a row's position is also its index in m_commandsRun. ParseLine runs an action
    // or periodic row only while that block is open, so the handlers of those rows use m_action
    // and m_periodic without testing them.
    static const C_SCENARIO_COMMAND kTable[];

private:
    // ---- rows without a handler of their own ----
    // Sets FIELD of the open action to VALUE.
    template <auto FIELD, auto VALUE>
    static void SetTo(C_VORN_LEVELACTIONS& r, C_SCENARIO_LINE&) {
        (*r.m_action).*FIELD = VALUE;
    }
    // Stores in FIELD of the open action what the row's one argument names, when it is there.
    template <auto FIELD>
    static void Store(C_VORN_LEVELACTIONS& r, C_SCENARIO_LINE& line) {
        line.Argument(0, &((*r.m_action).*FIELD));
    }
    // Reads the row's arguments, keeps nothing.
    static void Ignore(C_VORN_LEVELACTIONS&, C_SCENARIO_LINE& line) { line.SkipArguments(); }

    // ---- global commands ----
    static void CloseBlock(C_VORN_LEVELACTIONS& r, C_SCENARIO_LINE&) {
        // One brace closes whatever is open, an action and a periodic alike when both are, and
        // does nothing when neither is. Until then the block is out of reach of the searches.
        // Moving the unique_ptr leaves m_action null, which marks its block as closed; the
        // periodic is moved out by value, so its pointer needs the reset.
        if (r.m_action) {
            r.m_actions.push_back(std::move(r.m_action));
        }
        if (r.m_periodic) {
            r.m_periodics.push_back(std::move(*r.m_periodic));
            r.m_periodic.reset();
        }
    }

    static void DeclareVariable(C_VORN_LEVELACTIONS& r, C_SCENARIO_LINE& line) {
        std::string name, value;
        if (!line.Word(&name)) {
            return;
        }
        if (r.VariableCount() >= C_VORN_LEVELACTIONS::kMaxVariables) {
            line.Warn("VAR: more than %d variables; %s is dropped",
                      C_VORN_LEVELACTIONS::kMaxVariables, name.c_str());
            return;
        }
        // A variable without a value starts at 0. A name declared twice gets two entries, and
        // VariableIndex finds the first, so the second has no effect on lookups.
        r.m_variables.push_back({name, line.Word(&value) ? ParseLiteral(value) : 0});
    }

    static void DisableZoneNow(C_VORN_LEVELACTIONS& r, C_SCENARIO_LINE& line) {
        std::string name;
        if (!line.Word(&name)) {
            return;
        }
        const int32_t zone = line.Zone(name);
        if (zone >= 0) {
            r.m_level.DisableZone(zone);
            r.m_disabledZones.push_back(zone);
        }
    }

    static void InventoryAdd(C_VORN_LEVELACTIONS& r, C_SCENARIO_LINE& line) {
        std::string name;
        if (!line.Word(&name)) {
            return;
        }
        const int32_t object = line.Object(name);
        // This command brings a count from 0 to 1 and never beyond. Since the inventory lives on
        // between levels, an object carried in from an earlier one keeps its count when the level
        // names it again.
        if (object >= 0 && !r.m_inventory.Contains(object)) {
            r.m_inventory.Add(object);
        }
    }

    static void InventorySub(C_VORN_LEVELACTIONS& r, C_SCENARIO_LINE& line) {
        std::string name;
        if (!line.Word(&name)) {
            return;
        }
        const int32_t object = line.Object(name);
        if (object >= 0 && r.m_inventory.Contains(object)) {
            r.m_inventory.Remove(object);
        }
    }

    static void DisableVarOnGo(C_VORN_LEVELACTIONS& r, C_SCENARIO_LINE& line) {
        std::string name;
        uint32_t mask = 0;
        if (!line.Word(&name)) {
            return;
        }
        // The name is turned into an index here, so the VAR line has to stand above this one.
        const int32_t variable = r.VariableIndex(name);
        if (variable < 0) {
            line.Warn("DisableVarOnGo: no variable %s", name.c_str());
            return;
        }
        if (!line.Mask(&mask) || mask == 0) {
            return;
        }
        if (static_cast<int32_t>(r.m_disableOnGo.size()) >= C_VORN_LEVELACTIONS::kMaxDisableOnGo) {
            line.Warn("DisableVarOnGo: more than %d entries; this one is dropped",
                      C_VORN_LEVELACTIONS::kMaxDisableOnGo);
            return;
        }
        r.m_disableOnGo.push_back({variable, mask});
    }

    static void ReactionOnImpossible(C_VORN_LEVELACTIONS& r, C_SCENARIO_LINE& line) {
        std::string name, mode;
        if (!line.Quoted(&name) || !line.Word(&mode)) {
            return;
        }
        const int32_t value = ParseReactionMode(mode);
        // There is one mode per action name: naming an action again replaces its mode. The
        // comparison minds letter case, as the one in ReactionMode does.
        for (C_VORN_LEVELACTIONS::C_REACTION& reaction : r.m_reactions) {
            if (reaction.name == name) {
                reaction.mode = value;
                return;
            }
        }
        r.m_reactions.push_back({name, value});
    }

    static void DefaultObjectAnimation(C_VORN_LEVELACTIONS& r, C_SCENARIO_LINE& line) {
        std::string node, animation;
        if (!line.Quoted(&node) || !line.Quoted(&animation) || node.empty() || animation.empty()) {
            return;
        }
        const C_NODE_REF n = line.Node(node);
        const C_ANIMATION_LEVEL_REF a = line.Animation(animation);
        if (n && a) {
            r.m_level.SetAnimationLoop(a.target);
            r.m_level.SetBackgroundAnimation(n.target, a.target, true);
        }
    }

    static void OpenAction(C_VORN_LEVELACTIONS& r, C_SCENARIO_LINE& line) {
        // A block opened inside an unclosed one of the same kind replaces it, since only a brace
        // stores a block. An open PERIODIC is not affected: the two kinds are held apart and can
        // be open together.
        if (r.m_action) {
            line.Warn("ACTION: the ACTION block of line %u is never closed; it is lost",
                      r.m_action->line);
        }
        r.m_action = std::make_unique<C_ACTION_ACTOR_USE>();
        r.m_action->line = line.Number();
    }

    static void OpenPeriodic(C_VORN_LEVELACTIONS& r, C_SCENARIO_LINE& line) {
        if (r.m_periodic) {
            line.Warn("PERIODIC: the PERIODIC block of line %u is never closed; it is lost",
                      r.m_periodic->line);
        }
        r.m_periodic = std::make_unique<C_PERIODIC_ACTION>();
        r.m_periodic->line = line.Number();
    }

    static void DeclareGround(C_VORN_LEVELACTIONS& r, C_SCENARIO_LINE& line) {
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
            r.m_level.DeclareGround(node.target, clickable, height);
        }
    }

    static void AssociateZones(C_VORN_LEVELACTIONS& r, C_SCENARIO_LINE& line) {
        std::string a, b;
        if (!line.Quoted(&a) || !line.Quoted(&b)) {
            return;
        }
        const int32_t za = line.Zone(a);
        const int32_t zb = line.Zone(b);
        if (za >= 0 && zb >= 0) {
            // Links are directed, so an association that holds both ways takes two cells. Both
            // zones need to be known, or neither cell is set.
            r.SetLink(za, zb);
            r.SetLink(zb, za);
        }
    }

    static void AssociateZone(C_VORN_LEVELACTIONS& r, C_SCENARIO_LINE& line) {
        std::string a, b;
        if (!line.Quoted(&a) || !line.Quoted(&b)) {
            return;
        }
        const int32_t za = line.Zone(a);
        const int32_t zb = line.Zone(b);
        if (za >= 0 && zb >= 0) {
            // One direction only: the second zone's row gets a mark in the first zone's column.
            // With zones 2 and 5 on the line, ZoneLink(5, 2) becomes true and ZoneLink(2, 5) is
            // left as it was.
            r.SetLink(zb, za);
        }
    }

    static void SetConstantText(C_VORN_LEVELACTIONS& r, C_SCENARIO_LINE& line) {
        std::string key;
        if (!line.Quoted(&key)) {
            return;
        }
        line.CheckTextKey(key);
        r.m_constantText = key;
        r.m_level.SetConstantTextKey(key);
    }

    // ---- periodic commands ----
    static void PeriodicSetGR(C_VORN_LEVELACTIONS& r, C_SCENARIO_LINE& line) {
        std::string name;
        if (line.Quoted(&name)) {
            r.m_periodic->node = line.Node(name);
        }
    }

    static void PeriodicAddAnimation(C_VORN_LEVELACTIONS& r, C_SCENARIO_LINE& line) {
        C_PERIODIC_ACTION& p = *r.m_periodic;
        std::string animation, sound;
        if (!line.Quoted(&animation)) {
            return;
        }
        const bool hasSound = line.Quoted(&sound);
        // The node has to be known first because AnimationForNode below needs it, so SetGR must
        // stand above the AddAnimation lines it serves. A later SetGR does not touch the
        // animations already stored.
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
        // The level may give a different animation for this node, or none, so the reference is
        // tested a second time before it takes a slot.
        a.target = r.m_level.AnimationForNode(a.target, p.node.target);
        if (!a) {
            return;
        }
        p.animations[p.animationCount] = a;
        // Animations and sounds run in parallel under one count, so an entry without a sound still
        // fills its place with an empty reference.
        p.sounds[p.animationCount] =
            hasSound && !sound.empty() ? line.Sound(sound) : C_SOUND_REF{nullptr, sound};
        ++p.animationCount;
    }

    static void PeriodicSetPeriod(C_VORN_LEVELACTIONS& r, C_SCENARIO_LINE& line) {
        int32_t low = 0;
        if (!line.Int(&low)) {
            return;
        }
        // The maximum starts as the minimum, so a line with one number gives a fixed period with a
        // range of 0.
        int32_t high = low;
        line.Int(&high);
        // Negative seconds and a maximum below the minimum would wrap the unsigned times into
        // periods of weeks; they are taken as 0 and as the minimum.
        const int64_t min = std::max<int64_t>(0, low);
        const int64_t max = std::max<int64_t>(min, high);
        // The 64-bit product is capped before it is narrowed. 5 and 8 give a period of 5000 and a
        // range of 3000, -2 and 3 give 0 and 3000, 8 and 5 give 8000 and 0; a minimum of 5000000
        // comes to 5000000000, above the 32-bit limit, and is held at 4294967295.
        r.m_periodic->period = static_cast<uint32_t>(std::min<int64_t>(min * 1000, UINT32_MAX));
        r.m_periodic->periodRange =
            static_cast<uint32_t>(std::min<int64_t>((max - min) * 1000, UINT32_MAX));
    }

    static void PeriodicAddConnectedZone(C_VORN_LEVELACTIONS& r, C_SCENARIO_LINE& line) {
        C_PERIODIC_ACTION& p = *r.m_periodic;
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

    static void PeriodicAddAction(C_VORN_LEVELACTIONS& r, C_SCENARIO_LINE& line) {
        C_PERIODIC_ACTION& p = *r.m_periodic;
        std::string name;
        if (!line.Quoted(&name)) {
            return;
        }
        if (p.actionCount >= C_PERIODIC_ACTION::kMaxActions) {
            line.Warn("AddAction: more than %d actions; this one is dropped",
                      C_PERIODIC_ACTION::kMaxActions);
            return;
        }
        // The name is stored instead of a pointer, which lets a periodic list actions that the
        // file declares only further down.
        p.actionNames[p.actionCount++] = name;
    }

    // ---- action commands ----
    // The Set zone-list commands restart their list at entry 0, the Add ones append.
    enum C_LIST_ENTRY { kRestartList, kAppendToList };
    // LIST and COUNT are the member array and its counter, so one body serves the enable and the
    // disable commands. A line without a zone stores -1 as its entry. Set only moves the count
    // back to 0 and then writes entry 0: after A, B and C, a Set with D leaves a count of 1, and
    // what entries 1 and 2 still hold is outside the list. An Add to a full list is dropped with a
    // warning.
    template <auto LIST, auto COUNT, C_LIST_ENTRY ENTRY>
    static void ZoneListEntry(C_VORN_LEVELACTIONS& r, C_SCENARIO_LINE& line) {
        auto& list = (*r.m_action).*LIST;
        int32_t& count = (*r.m_action).*COUNT;
        const int32_t size = static_cast<int32_t>(list.size());
        std::string word;
        const int32_t zone = line.Optional(&word) == kPresent ? line.Zone(word) : -1;
        if (ENTRY == kRestartList) {
            count = 0;
        }
        if (count >= size) {
            line.Warn("%s: more than %d zones; this one is dropped", line.Command(), size);
            return;
        }
        list[static_cast<size_t>(count++)] = zone;
    }

    // A launch or cancel name and its actors.
    template <auto NAME, auto ACTORS>
    static void LaunchEntry(C_VORN_LEVELACTIONS& r, C_SCENARIO_LINE& line) {
        // For LaunchActionBgn the mask stored here is not final: PostPass may take the action's
        // own actors out of it.
        std::string word;
        if (!line.Word(&word)) {
            return;
        }
        (*r.m_action).*NAME = word;
        line.Mask(&((*r.m_action).*ACTORS));
    }

    // The action's name doubles as the name of its zone, and that zone is also the one it reserves
    // by default. DontReserve sets reserveZone to -1, so it has to come after SetAction in the
    // block; placed before, it would be overwritten here. A missing or zero mask leaves the actors
    // the action already has.
    static void SetAction(C_VORN_LEVELACTIONS& r, C_SCENARIO_LINE& line) {
        C_ACTION_ACTOR_USE& a = *r.m_action;
        std::string name;
        line.Word(&name);
        a.name = name;
        a.zone = r.m_level.ZoneIndex(name);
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

    static void SetActorAnimation(C_VORN_LEVELACTIONS& r, C_SCENARIO_LINE& line) {
        C_ACTION_ACTOR_USE& a = *r.m_action;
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
        // The place falls back to actorDummy, which may come from this line or from an earlier
        // SetActorAnimation in the block. SetActorAnimationToDo changes the animation alone and
        // leaves both nodes as they are.
        a.actorPlaceDummy = place ? place : a.actorDummy;
    }

    static void SetObjectAnimation(C_VORN_LEVELACTIONS& r, C_SCENARIO_LINE& line) {
        C_ACTION_ACTOR_USE& a = *r.m_action;
        std::string word;
        if (line.Optional(&word) == kPresent) {
            a.object = line.Node(word);
        }
        if (line.Optional(&word) == kPresent) {
            a.objectAnimation = line.Animation(word);
        }
        // An absent delay sets the field to 0 rather than keeping an earlier one, and a negative
        // one is raised to 0, as it would turn into a huge unsigned number.
        int32_t delay = 0;
        if (line.Optional(&word) == kPresent) {
            delay = AtoI(word);
        }
        a.objectDelay = static_cast<uint32_t>(std::max(0, delay));
    }

    static void AddObjectAnimation(C_VORN_LEVELACTIONS& r, C_SCENARIO_LINE& line) {
        C_ACTION_ACTOR_USE& a = *r.m_action;
        std::string node, animation;
        const C_PRESENCE hasNode = line.Optional(&node);
        const C_PRESENCE hasAnimation = line.Optional(&animation);
        // kMissing for either argument drops the whole line, while the other case besides kPresent
        // stores an empty reference, so that node and animation keep the same index.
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

    static void SetObjectAsLinked(C_VORN_LEVELACTIONS& r, C_SCENARIO_LINE& line) {
        r.m_action->objectLinked = true;
        std::string word;
        if (line.Word(&word)) {
            r.m_action->linkNode = line.Node(word);
        }
    }

    static void SetObjectAction(C_VORN_LEVELACTIONS& r, C_SCENARIO_LINE& line) {
        C_ACTION_ACTOR_USE& a = *r.m_action;
        std::string word;
        a.objectEffect = kEffectNone;
        if (line.Word(&word)) {
            a.objectEffect = ParseEffect(word);
            // kEffectNone is also what ParseEffect gives for a word it does not know, so the word
            // is compared with E_NONE to tell a wanted none from a misspelt effect. m_effectsNamed
            // collects one bit for each effect value named: value 3 sets bit 3, which is 8.
            if (a.objectEffect != kEffectNone || platform::AsciiEqualNoCase(word, "E_NONE")) {
                r.m_effectsNamed |= 1u << a.objectEffect;
            } else {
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

    static void SetText(C_VORN_LEVELACTIONS& r, C_SCENARIO_LINE& line) {
        std::string key;
        if (!line.Word(&key)) {
            return;
        }
        line.CheckTextKey(key);
        r.m_action->textKey = key;
        int32_t delay = 0;
        if (line.Int(&delay)) {
            r.m_action->textDelay = static_cast<uint32_t>(std::max(0, delay));
        }
    }

    static void AddNearestDummyCondition(C_VORN_LEVELACTIONS& r, C_SCENARIO_LINE& line) {
        std::string word;
        if (line.Word(&word)) {
            r.m_action->nearDummy = line.Node(word);
        }
        if (line.Word(&word)) {
            r.m_action->farDummy = line.Node(word);
        }
    }

    static void AddCondition(C_VORN_LEVELACTIONS& r, C_SCENARIO_LINE& line) {
        C_ACTION_ACTOR_USE& a = *r.m_action;
        // The value starts as TRUE for lines that give none. An unknown variable drops the
        // condition, so each stored conditionVar is an index that VariableIndex found, unlike
        // instructionVar, which can be -1.
        std::string name, value = "TRUE";
        if (!line.Word(&name)) {
            return;
        }
        const int32_t variable = r.VariableIndex(name);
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
        a.conditionValue[a.conditionCount] = r.VariableIndex(value) >= 0 ? -1 : ParseLiteral(value);
        ++a.conditionCount;
    }

    static void AddInstruction(C_VORN_LEVELACTIONS& r, C_SCENARIO_LINE& line) {
        C_ACTION_ACTOR_USE& a = *r.m_action;
        std::string name, value = "TRUE", op;
        if (!line.Word(&name)) {
            return;
        }
        // An unknown variable still takes an entry, stored with index -1, and ApplyInstructions
        // passes over it.
        const int32_t variable = r.VariableIndex(name);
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
        // The value may name another variable. Its index is then kept and its value read when the
        // instruction is applied, not now; -1 in instructionValueVar means that the literal in
        // instructionValue counts. A line without an operator assigns.
        const int32_t valueVar = r.VariableIndex(value);
        const int32_t i = a.instructionCount++;
        a.instructionVar[i] = variable;
        a.instructionValue[i] = valueVar >= 0 ? -1 : ParseLiteral(value);
        a.instructionOp[i] = hasOp ? ParseOperator(op) : kOpSet;
        a.instructionValueVar[i] = valueVar;
    }

    static void LaunchVideo(C_VORN_LEVELACTIONS& r, C_SCENARIO_LINE& line) {
        C_ACTION_ACTOR_USE& a = *r.m_action;
        std::string file;
        if (!line.Quoted(&file)) {
            return;
        }
        int32_t delay = 0;
        bool flag = true;
        if (line.Int(&delay)) {
            line.Bool(&flag);
        }
        a.videoPath = r.m_level.LevelFolder() + "Videos\\" + file;
        a.videoDelay = static_cast<uint32_t>(std::max(0, delay));
        a.videoFlag = flag;
    }

    static void SetVideoMeshFromGR(C_VORN_LEVELACTIONS& r, C_SCENARIO_LINE& line) {
        std::string word;
        if (line.Optional(&word) != kPresent || word.empty()) {
            return;
        }
        const C_NODE_REF node = line.Node(word);
        r.m_action->videoMesh = {node ? r.m_level.FirstMeshOf(node.target) : nullptr, word};
        if (node && !r.m_action->videoMesh) {
            line.Warn("SetVideoMeshFromGR: node %s has no mesh", word.c_str());
        }
    }

    static void ChangeDefaultObjectAnimation(C_VORN_LEVELACTIONS& r, C_SCENARIO_LINE& line) {
        std::string node, animation;
        if (!line.Word(&node) || !line.Word(&animation)) {
            return;
        }
        r.m_action->defaultAnimationNode = line.Node(node);
        r.m_action->defaultAnimation = line.Animation(animation);
        // The loop setting is changed in the level during the load, so it holds whether or not the
        // action is ever carried out.
        if (r.m_action->defaultAnimation) {
            r.m_level.SetAnimationLoop(r.m_action->defaultAnimation.target);
        }
    }

    static void SetObjectMorphAnimation(C_VORN_LEVELACTIONS& r, C_SCENARIO_LINE& line) {
        C_ACTION_ACTOR_USE& a = *r.m_action;
        std::string name;
        if (!line.Quoted(&name)) {
            return;
        }
        // The morph works on the mesh of the action's object, so SetObjectAnimation has to stand
        // above this line in the block.
        if (!a.object) {
            line.Warn("SetObjectMorphAnimation: no SetObjectAnimation object before it; skipped");
            return;
        }
        const C_MORPH_REF morph = line.Morph(name);
        if (!morph) {
            return;
        }
        // Without a mesh the morph would never start and the action would wait for it forever.
        C_MESH* mesh = r.m_level.FirstMeshOf(a.object.target);
        if (mesh == nullptr) {
            line.Warn("SetObjectMorphAnimation: node %s has no mesh to morph",
                      a.object.name.c_str());
            return;
        }
        r.m_level.PrepareForMorph(mesh);
        a.morphMesh = {mesh, a.object.name};
        a.morph = morph;
    }

    static void SetLevelAsFinished(C_VORN_LEVELACTIONS& r, C_SCENARIO_LINE& line) {
        int32_t n = 1;
        line.Int(&n);
        r.m_action->levelAdvance = n;
    }

    static void SetGameAsFinished(C_VORN_LEVELACTIONS& r, C_SCENARIO_LINE&) {
        // The amount is worked out during the load and goes into the same field as that of
        // SetLevelAsFinished, so the later of the two lines in a block wins.
        r.m_action->levelAdvance = r.m_level.AdvanceToMainLevel();
    }
};

namespace {

using C_THIS = C_SCENARIO_COMMANDS;
using C_ACTION = C_ACTION_ACTOR_USE;

constexpr C_ARGUMENT Word(C_ARGUMENT_TYPE type) {
    return {kFormWord, type};
}
constexpr C_ARGUMENT Optional(C_ARGUMENT_TYPE type) {
    return {kFormOptional, type};
}
constexpr C_ARGUMENT Quoted(C_ARGUMENT_TYPE type) {
    return {kFormQuoted, type};
}
constexpr C_ARGUMENT kInteger = {kFormInteger, kTypeNumber};
constexpr C_ARGUMENT kFloat = {kFormFloat, kTypeNumber};
constexpr C_ARGUMENT kFlag = {kFormFlag, kTypeNumber};

}  // namespace

// A row of the open action's commands that sets FIELD to VALUE.
#define VORN_SET_ROW(NAME, FIELD, VALUE) \
    { NAME, kBlockAction, {}, #FIELD, &C_THIS::SetTo<&C_ACTION::FIELD, VALUE> }
// A row of the open action's commands that stores what its one argument names in FIELD.
#define VORN_STORE_ROW(NAME, ARGUMENT, FIELD) \
    { NAME, kBlockAction, {ARGUMENT}, #FIELD, &C_THIS::Store<&C_ACTION::FIELD> }

// clang-format off
const C_SCENARIO_COMMAND C_SCENARIO_COMMANDS::kTable[] = {
    // ---- global ----
    {"{", kBlockGlobal, {}, nullptr, &C_THIS::Ignore},
    {"//", kBlockGlobal, {}, nullptr, &C_THIS::Ignore},
    {"}", kBlockGlobal, {}, nullptr, &C_THIS::CloseBlock},
    {"VAR", kBlockGlobal, {Word(kTypeText), Word(kTypeValue)}, nullptr, &C_THIS::DeclareVariable},
    {"DisableZone", kBlockGlobal, {Word(kTypeZone)}, nullptr, &C_THIS::DisableZoneNow},
    {"InventoryAdd", kBlockGlobal, {Word(kTypeObject)}, nullptr, &C_THIS::InventoryAdd},
    {"InventorySub", kBlockGlobal, {Word(kTypeObject)}, nullptr, &C_THIS::InventorySub},
    {"DisableVarOnGo", kBlockGlobal, {Word(kTypeVariable), Word(kTypeMask)}, nullptr,
     &C_THIS::DisableVarOnGo},
    {"ReactionOnImpossible", kBlockGlobal, {Quoted(kTypeActionName), Word(kTypeReaction)},
     nullptr, &C_THIS::ReactionOnImpossible},
    {"DefaultObjectAnimation", kBlockGlobal, {Quoted(kTypeNode), Quoted(kTypeAnimation)},
     nullptr, &C_THIS::DefaultObjectAnimation},
    {"ACTION", kBlockGlobal, {}, nullptr, &C_THIS::OpenAction},
    {"PERIODIC", kBlockGlobal, {}, nullptr, &C_THIS::OpenPeriodic},
    {"DeclareGround", kBlockGlobal, {Quoted(kTypeNode), kFlag, kFlag}, nullptr,
     &C_THIS::DeclareGround},
    {"AddOldCheat", kBlockGlobal, {Quoted(kTypeText)}, nullptr, &C_THIS::Ignore},
    {"AssociateZones", kBlockGlobal, {Quoted(kTypeZone), Quoted(kTypeZone)}, nullptr,
     &C_THIS::AssociateZones},
    {"AssociateZone", kBlockGlobal, {Quoted(kTypeZone), Quoted(kTypeZone)}, nullptr,
     &C_THIS::AssociateZone},
    {"ConstantText", kBlockGlobal, {Quoted(kTypeTextKey)}, nullptr, &C_THIS::SetConstantText},

    // ---- periodic ----
    {"SetGR", kBlockPeriodic, {Quoted(kTypeNode)}, nullptr, &C_THIS::PeriodicSetGR},
    {"AddAnimation", kBlockPeriodic, {Quoted(kTypeAnimation), Quoted(kTypeSound)}, nullptr,
     &C_THIS::PeriodicAddAnimation},
    {"SetPeriodMinMaxS", kBlockPeriodic, {kInteger, kInteger}, nullptr,
     &C_THIS::PeriodicSetPeriod},
    {"AddConnectedZone", kBlockPeriodic, {Quoted(kTypeZone)}, nullptr,
     &C_THIS::PeriodicAddConnectedZone},
    {"AddAction", kBlockPeriodic, {Quoted(kTypeActionName)}, nullptr,
     &C_THIS::PeriodicAddAction},

    // ---- action ----
    {"SetAction", kBlockAction, {Word(kTypeActionName), Word(kTypeMask), Optional(kTypeObject)},
     nullptr, &C_THIS::SetAction},
    {"SetActorAnimation", kBlockAction,
     {Optional(kTypeNode), Optional(kTypeActorAnimation), Optional(kTypeNode)}, nullptr,
     &C_THIS::SetActorAnimation},
    VORN_STORE_ROW("SetActorAnimationToDo", Optional(kTypeActorAnimation), actorAnimation),
    VORN_STORE_ROW("SetDummyForEnd", Word(kTypeNode), endDummy),
    {"SetObjectAnimation", kBlockAction,
     {Optional(kTypeNode), Optional(kTypeAnimation), Optional(kTypeNumber)}, nullptr,
     &C_THIS::SetObjectAnimation},
    {"AddObjectAnimation", kBlockAction, {Optional(kTypeNode), Optional(kTypeAnimation)}, nullptr,
     &C_THIS::AddObjectAnimation},
    {"SetObjectAsLinked", kBlockAction, {Word(kTypeNode)}, nullptr, &C_THIS::SetObjectAsLinked},
    {"SetObjectAction", kBlockAction,
     {Word(kTypeEffect), Optional(kTypeObject), Optional(kTypeObject)}, nullptr,
     &C_THIS::SetObjectAction},
    VORN_STORE_ROW("SetObjectToBeLinkedOnLetAtEnd", Word(kTypeNode), letAtEndNode),
    {"SetDisableZone", kBlockAction, {Optional(kTypeZone)}, nullptr,
     &C_THIS::ZoneListEntry<&C_ACTION::disableZone, &C_ACTION::disableCount, C_THIS::kRestartList>},
    {"AddDisableZone", kBlockAction, {Optional(kTypeZone)}, nullptr,
     &C_THIS::ZoneListEntry<&C_ACTION::disableZone, &C_ACTION::disableCount, C_THIS::kAppendToList>},
    {"SetEnableZone", kBlockAction, {Optional(kTypeZone)}, nullptr,
     &C_THIS::ZoneListEntry<&C_ACTION::enableZone, &C_ACTION::enableCount, C_THIS::kRestartList>},
    {"AddEnableZone", kBlockAction, {Optional(kTypeZone)}, nullptr,
     &C_THIS::ZoneListEntry<&C_ACTION::enableZone, &C_ACTION::enableCount, C_THIS::kAppendToList>},
    {"SetText", kBlockAction, {Word(kTypeTextKey), kInteger}, nullptr, &C_THIS::SetText},
    {"LaunchActionBgn", kBlockAction, {Word(kTypeActionName), Word(kTypeMask)}, nullptr,
     &C_THIS::LaunchEntry<&C_ACTION::beginLaunchName, &C_ACTION::beginLaunchActors>},
    {"CancelActionBgn", kBlockAction, {Word(kTypeActionName), Word(kTypeMask)}, nullptr,
     &C_THIS::LaunchEntry<&C_ACTION::cancelName, &C_ACTION::cancelActors>},
    {"LaunchActionEnd", kBlockAction, {Word(kTypeActionName), Word(kTypeMask)}, nullptr,
     &C_THIS::LaunchEntry<&C_ACTION::endLaunchName, &C_ACTION::endLaunchActors>},
    {"AddNearestDummyCondition", kBlockAction, {Word(kTypeNode), Word(kTypeNode)}, nullptr,
     &C_THIS::AddNearestDummyCondition},
    {"AddCondition", kBlockAction, {Word(kTypeVariable), Word(kTypeValue)}, nullptr,
     &C_THIS::AddCondition},
    {"AddInstruction", kBlockAction,
     {Word(kTypeVariable), Word(kTypeValue), Word(kTypeOperator)}, nullptr,
     &C_THIS::AddInstruction},
    VORN_SET_ROW("DisableActorAnimationBlend", blend, false),
    {"LaunchVideo", kBlockAction, {Quoted(kTypeText), kInteger, kFlag}, nullptr,
     &C_THIS::LaunchVideo},
    {"SetVideoMeshFromGR", kBlockAction, {Optional(kTypeNode)}, nullptr,
     &C_THIS::SetVideoMeshFromGR},
    VORN_SET_ROW("SetVideoAsFullScreen", videoFullScreen, true),
    VORN_STORE_ROW("SetActorFacialAnimation", Quoted(kTypeMorph), facialMorph),
    VORN_STORE_ROW("SetPassageToOpen", Quoted(kTypePassage), passageToOpen),
    VORN_STORE_ROW("SetPassageToClose", Quoted(kTypePassage), passageToClose),
    VORN_SET_ROW("EnableAllActionsAnnihilation", annihilation, true),
    VORN_SET_ROW("DisableActorAnimationBlendBgn", blend, false),
    VORN_SET_ROW("SetActorAsOut", actorState, kStateOut),
    VORN_SET_ROW("SetActorAsUnselectable", actorState, kStateUnselectable),
    VORN_SET_ROW("SetActorAsSelectable", actorState, kStateSelectable),
    VORN_SET_ROW("SetActorAsOutAndHidden", actorState, kStateOutAndHidden),
    VORN_SET_ROW("SetActorAsFrozen", actorState, kStateFrozen),
    VORN_STORE_ROW("SetGRToUnhideMesh", Quoted(kTypeNode), unhideMeshNode),
    VORN_STORE_ROW("SetGRToUnhide", Quoted(kTypeNode), unhideNode),
    VORN_STORE_ROW("SetGRToHide", Quoted(kTypeNode), hideNode),
    VORN_STORE_ROW("SetSound", Quoted(kTypeSound), sound),
    VORN_SET_ROW("LaunchMusicAtEnd", musicAtEnd, true),
    VORN_SET_ROW("ForceNoActorHoldAnimation", noHoldAnimation, true),
    VORN_SET_ROW("SetAsCanAlwaysAct", canAlwaysAct, true),
    VORN_STORE_ROW("SetFakeDistance", kFloat, fakeDistance),
    {"ChangeDefaultObjectAnimation", kBlockAction, {Word(kTypeNode), Word(kTypeAnimation)},
     nullptr, &C_THIS::ChangeDefaultObjectAnimation},
    {"SetObjectMorphAnimation", kBlockAction, {Quoted(kTypeMorph)}, nullptr,
     &C_THIS::SetObjectMorphAnimation},
    {"SetLevelAsFinished", kBlockAction, {kInteger}, nullptr, &C_THIS::SetLevelAsFinished},
    {"SetGameAsFinished", kBlockAction, {}, nullptr, &C_THIS::SetGameAsFinished},
    VORN_SET_ROW("EnableClickGreyAsWhite", clickGreyAsWhite, true),
    VORN_SET_ROW("DontReserve", reserveZone, -1),
    VORN_STORE_ROW("WaitingActorAction", Word(kTypeActionName), waitForAction),
};
// clang-format on

#undef VORN_SET_ROW
#undef VORN_STORE_ROW

std::span<const C_SCENARIO_COMMAND> C_VORN_LEVELACTIONS::Commands() {
    return C_SCENARIO_COMMANDS::kTable;
}

std::span<const C_SCENARIO_COMMAND> C_VORN_LEVELACTIONS::Commands(C_COMMAND_BLOCK block) {
    // The rows of a block stand together, so each block is one stretch of the table.
    static const std::array<std::span<const C_SCENARIO_COMMAND>, 3> kBlocks = [] {
        // Each pass takes the run of rows that share the block of row begin and files it under
        // that block's number. Rows 0 to 16 are global, 17 to 21 periodic, and the rest, from 22
        // on, belong to actions, so the loop makes three passes. If a block's rows were split, the
        // later stretch would replace the earlier one and the commands in that one would no longer
        // be found.
        std::array<std::span<const C_SCENARIO_COMMAND>, 3> blocks{};
        const std::span<const C_SCENARIO_COMMAND> all = Commands();
        size_t begin = 0;
        while (begin < all.size()) {
            size_t end = begin;
            while (end < all.size() && all[end].block == all[begin].block) {
                ++end;
            }
            blocks[all[begin].block] = all.subspan(begin, end - begin);
            begin = end;
        }
        return blocks;
    }();
    // The block's value is the index, so the enumerators have to stay within 0 to 2.
    return kBlocks[block];
}

// The first match wins, so a name has to be unique within its block, letter case aside; the same
// name may stand in two different blocks.
const C_SCENARIO_COMMAND* C_VORN_LEVELACTIONS::FindCommand(C_COMMAND_BLOCK block,
                                                           std::string_view word) {
    for (const C_SCENARIO_COMMAND& command : Commands(block)) {
        if (platform::AsciiEqualNoCase(word, command.name)) {
            return &command;
        }
    }
    return nullptr;
}

// There is one flag per table row, false until a command of that row runs. LoadFromMemory does not
// clear them, so they add up over the files read.
C_VORN_LEVELACTIONS::C_VORN_LEVELACTIONS(C_SCENARIO_LEVEL& level, C_INVENTORY& inventory)
    : m_level(level), m_inventory(inventory), m_commandsRun(Commands().size(), false) {}

C_VORN_LEVELACTIONS::~C_VORN_LEVELACTIONS() = default;

// False only means that the file could not be opened; trouble in its text ends in warnings, not in
// a failed load. The stream is closed after the parse because the text is read straight from its
// memory.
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
    // Variables, go entries and half-read blocks start afresh; stored actions, periodics and
    // reactions are not emptied here, so reading adds to them.
    m_variables.clear();
    m_disableOnGo.clear();
    m_action.reset();
    m_periodic.reset();
    m_inComment = false;
    // The link table is a square of zones by zones. It is rebuilt, with no links, only when the
    // number of zones has changed; with the same number the links made so far remain.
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
            // A // at the start of a line is a row of the table, yet the cut below hides it from
            // ParseLine, so it is marked as run here.
            if (char* comment = std::strstr(buffer, "//")) {
                if (IsCommentCommand(buffer, comment)) {
                    MarkRun(FindCommand(kBlockGlobal, "//"));
                }
                *comment = '\0';
            }
            const uint32_t length = static_cast<uint32_t>(std::strlen(buffer));
            // A line cut down to nothing is not parsed but still counts in number, which keeps the
            // line numbers in later warnings right.
            if (length > 0) {
                C_TEXT_SCANNER scanner(buffer, length);
                scanner.SetSeparators(kSeparators);
                C_SCENARIO_LINE line(scanner, m_level, fileName, number);
                ParseLine(line);
            }
            ++number;
        } while (file.NextLine());
    }

    // The end of the text does not stand in for a closing brace: an open block is thrown away, and
    // the warning names the line where it was opened, not the last one.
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
    // The open blocks are tried first: action, then periodic, then global. Global commands
    // therefore work inside an open block, which is how } reaches CloseBlock, and with both kinds
    // open a name known to both would go to the action.
    if (m_action) {
        command = FindCommand(kBlockAction, word);
    }
    if (command == nullptr && m_periodic) {
        command = FindCommand(kBlockPeriodic, word);
    }
    if (command == nullptr) {
        command = FindCommand(kBlockGlobal, word);
    }
    if (command == nullptr) {
        // Finding the nearest name can take an edit distance to each row of the table, so it is
        // done only when the warning is wanted.
        if (WarningsWanted()) {
            TellUnrecognised(line, word.c_str());
        }
        return;
    }
    // The row is set before the handler runs because handlers ask the line about it, as
    // ZoneListEntry does for the command name in its warning.
    line.SetCommand(command);
    command->run(*this, line);
    MarkRun(command);
}

void C_VORN_LEVELACTIONS::MarkRun(const C_SCENARIO_COMMAND* command) {
    const std::span<const C_SCENARIO_COMMAND> all = Commands();
    // The range test lets a null command pass without effect. The distance from the table's start
    // is the row number: the third row, }, sets flag 2.
    if (command >= all.data() && command < all.data() + all.size()) {
        m_commandsRun[static_cast<size_t>(command - all.data())] = true;
    }
}

void C_VORN_LEVELACTIONS::TellUnrecognised(C_SCENARIO_LINE& line, const char* word) const {
    // ParseLine has already tried the open blocks, so a match here can only mean that the
    // command's block is not open.
    if (const C_SCENARIO_COMMAND* c = FindCommand(kBlockAction, word)) {
        line.Warn("%s is an action command, used outside an ACTION block", c->name);
        return;
    }
    if (const C_SCENARIO_COMMAND* c = FindCommand(kBlockPeriodic, word)) {
        line.Warn("%s is a periodic command, used outside a PERIODIC block", c->name);
        return;
    }
    const char* nearest = nullptr;
    size_t best = SIZE_MAX;
    for (const C_SCENARIO_COMMAND& c : Commands()) {
        const size_t d = Distance(word, c.name);
        // The strict comparison keeps the first of equally near names. SetTxt, for example, is 1
        // away from SetText, as one inserted letter is enough, so SetText is what the warning
        // offers.
        if (d < best) {
            best = d;
            nearest = c.name;
        }
    }
    line.Warn("unknown command %s (nearest known: %s)", word, nearest);
}

void C_VORN_LEVELACTIONS::PostPass() {
    for (const std::unique_ptr<C_ACTION_ACTOR_USE>& action : m_actions) {
        // When an action launches another at its beginning for all actors, its own actors are
        // taken out of the mask; any other mask is left as written. This waits until the whole
        // text is read because SetAction and LaunchActionBgn may come in either order within a
        // block. Going over actions of an earlier load again changes nothing more in them.
        if (action->actors != kActorNone && action->beginLaunchActors == kActorAll) {
            action->beginLaunchActors &= ~(action->actors & kActorAnyone);
        }
    }
}

// ---- search and variables ----

C_ACTION_ACTOR_USE* C_VORN_LEVELACTIONS::FindNextAction(uint32_t mask, std::string_view name) {
    // Each call goes on from where the last one stopped, since the cursor is moved past an action
    // before it is tested. To walk through the matches a caller repeats the call until it gets
    // null; the cursor is then at the end, and further calls find nothing until it is set back or
    // actions are added. One shared actor bit is enough for a match, and the name has to agree in
    // letter case.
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
    // This walk moves the same cursor, so actions passed over for their object are not offered
    // again by a following FindNextAction.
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

// All conditions have to hold, and an action without any passes. The variables are read at the
// time of the call, so the answer can change as instructions are applied.
bool C_VORN_LEVELACTIONS::ConditionsHold(const C_ACTION_ACTOR_USE& action) const {
    for (int32_t i = 0; i < action.conditionCount; ++i) {
        if (VariableValue(action.conditionVar[i]) != action.conditionValue[i]) {
            return false;
        }
    }
    return true;
}

// Instructions take effect one after the other on the live variables, so a later one sees what an
// earlier one wrote: with a variable at 4, adding 3 and then taking it modulo 5 leaves 2.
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
        // The result starts as the present value, so a modulus of 0 or an unknown operator writes
        // the variable back unchanged.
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
                    // The remainder keeps the sign of the variable: -7 modulo 3 gives -1.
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
    // The variables fall to 0 whatever value they were declared with; only entries whose mask
    // holds this character's bit count.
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

// Cells are stored row after row: with 4 zones, row 2 and column 3 land at 2 * 4 + 3 = 11. Both
// indices are tested on their own, since row 1 with column 5 would otherwise give 9, a cell of row
// 2.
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
