/*
 * Builds the dump in one pass over the game's read accessors, writing keys and values straight
 * into a JSON writer. DumpGameState opens the outer object and writes a key, then calls the helper
 * that writes the value for it, so each key and the call after it belong together. Without a
 * session or a level the lists are still there but empty, and the music flags are false. Not
 * everything comes from the game object: the level number, the object names and the last level
 * code are read from globals.
 */
#include "game/state_dump.h"

#include <optional>
#include "audio/level_music.h"
#include "characters/vorn_murl.h"
#include "game/process_values.h"
#include "game/vorn_rlgame.h"

#include "hud/border.h"
#include "hud/front_end.h"
#include "hud/level_code.h"
#include "io/json_writer.h"
#include "level/vorn_level.h"
#include "scenario/level_actions.h"
#include "scenario/scenario_runtime.h"
#include "text/object_catalogue.h"
#include "video/video_player.h"

namespace {

// Maps a command kind to the word used in the dump. A kind without a case here comes out as
// "unknown", so a new kind needs its own line to be told apart.
const char* CommandName(int32_t kind) {
    switch (kind) {
        case kCommandIdle:
            return "idle";
        case kCommandWalk:
            return "walk";
        case kCommandAction:
            return "action";
        case kCommandAnnoy:
            return "annoy";
        case kCommandWait:
            return "wait";
        case kCommandImpossibleChoice:
            return "impossible";
        case kCommandImpossibleWalk:
            return "impossibleWalk";
        default:
            return "unknown";
    }
}

// Only holding and exit have names of their own; every other kind reads "normal".
const char* CursorName(int32_t kind) {
    switch (kind) {
        case C_VORN_RLGAME::kCursorHolding:
            return "holding";
        case C_VORN_RLGAME::kCursorExit:
            return "exit";
        default:
            return "normal";
    }
}

void Vector(C_JSON_WRITER& json, const C_VECTOR3& v) {
    json.BeginArray();
    json.Float(v.x);
    json.Float(v.y);
    json.Float(v.z);
    json.EndArray();
}

// The slot name of the character's animation, else the name the level's resources give it.
void Animation(C_JSON_WRITER& json, const C_VORN_MURL& murl, const C_VORN_LEVEL* level) {
    const int32_t slot = murl.CurrentSlot();
    // The range check does two jobs: it tells a slot animation from one that belongs to the level,
    // and it guards the index into kSlotNames.
    if (slot >= 0 && slot < kSlotCount) {
        json.String(kSlotNames[slot]);
        return;
    }
    const C_ANIMATION* animation = murl.CurrentAnimation();
    if (animation != nullptr && level != nullptr) {
        for (const auto& [name, candidate] : level->Resources().Animations()) {
            // Compares pointers, not contents. If two names lead to the same animation, the first
            // one met is written.
            if (candidate == animation) {
                json.String(name);
                return;
            }
        }
    }
    // Reached when there is no animation, no level to search, or no resource that matches.
    json.Null();
}

void Characters(C_JSON_WRITER& json, const C_VORN_RLGAME& game) {
    json.BeginArray();
    for (int32_t i = 0; i < C_VORN_RLGAME::kCharacterCount; ++i) {
        const C_VORN_MURL* murl = game.Character(i);
        if (murl == nullptr) {
            // A missing character gets no entry, so the array can be shorter than kCharacterCount
            // and readers should match by name rather than by position.
            continue;
        }
        json.BeginObject();
        json.Key("name");
        json.String(murl->Name());
        json.Key("present");
        // An absent character is still listed, with false here. With no session loaded IsAbsent
        // says no for each valid index, so this reads true.
        json.Bool(!game.IsAbsent(i));
        json.Key("out");
        json.Bool(murl->IsOut());
        json.Key("selectable");
        json.Bool(murl->IsSelectable());
        json.Key("busy");
        json.Bool(murl->IsBusy());
        json.Key("position");
        Vector(json, murl->Position());
        json.Key("command");
        json.String(CommandName(murl->Commands().TopKind()));
        json.Key("animation");
        Animation(json, *murl, game.Level());
        json.Key("held");
        // A held object without a catalogue name becomes null, while the inventory writes the
        // number of such an object.
        if (const char* object = g_objectCatalogue.ObjectName(murl->HeldObject())) {
            json.String(object);
        } else {
            json.Null();
        }
        json.EndObject();
    }
    json.EndArray();
}

void Text(C_JSON_WRITER& json, const C_VORN_BORDER& border) {
    json.BeginObject();
    json.Key("shown");
    // With the text window closed "shown" is null, whatever text the border still holds; the queue
    // is written in both cases.
    if (border.IsTextWindowOpen()) {
        json.BeginObject();
        json.Key("key");
        json.String(border.ShownText().key);
        json.Key("type");
        json.Int(border.ShownText().type);
        json.Key("text");
        json.String(border.ShownText().text);
        json.EndObject();
    } else {
        json.Null();
    }
    json.Key("queued");
    json.BeginArray();
    for (const C_BORDER_TEXT& text : border.TextQueue()) {
        // A text queued without a key is told by its wording, so the entry is not left blank.
        json.String(text.key.empty() ? text.text : text.key);
    }
    json.EndArray();
    json.EndObject();
}

// The effects started in the frame (files, in order) and the level's streams that play, with
// their volume and the position the schedule read last (100-ns units).
void Sound(C_JSON_WRITER& json, const C_AUDIO& audio, const C_LEVEL_MUSIC* music) {
    json.BeginObject();
    json.Key("effectsStarted");
    json.BeginArray();
    for (const std::string& file : audio.FrameEffects()) {
        json.String(file);
    }
    json.EndArray();
    json.Key("streams");
    json.BeginArray();
    // Fixed order, ambience before music. With no music object both pointers are null and the loop
    // below leaves the array empty.
    const C_AUDIO_STREAM* streams[] = {music ? music->Ambience() : nullptr,
                                       music ? music->Music() : nullptr};
    for (const C_AUDIO_STREAM* stream : streams) {
        if (stream == nullptr || !stream->IsPlaying()) {
            continue;
        }
        json.BeginObject();
        json.Key("file");
        json.String(stream->File());
        json.Key("volume");
        json.Int(stream->Volume());
        json.Key("position");
        json.Int(static_cast<int64_t>(stream->StoredPosition()));
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
}

void FrontEnd(C_JSON_WRITER& json, const C_FRONT_END& front) {
    json.BeginObject();
    // The windows themselves are the border's; the focus is the front end's.
    json.Key("focus");
    // No focus is written as null and not as an empty string; Windows does the same for a window's
    // focus and for the keyboard window.
    if (const std::string focus = front.FocusedItem(); !focus.empty()) {
        json.String(focus);
    } else {
        json.Null();
    }
    json.Key("selectedProfile");
    json.Int(front.SelectedProfile());
    json.Key("lastLevelCode");
    json.String(g_levelCodeState.lastCode);
    json.EndObject();
}

// The border's open windows, oldest first, with their focused children, and the one that
// takes the keys.
void Windows(C_JSON_WRITER& json, const C_VORN_BORDER& border) {
    json.BeginArray();
    for (const C_BORDER_WINDOW& window : border.OpenWindows()) {
        json.BeginObject();
        json.Key("name");
        json.String(window.name);
        json.Key("rect");
        json.BeginArray();
        // Two corners, x1, y1, x2, y2, and not a corner with a width and a height.
        for (const int32_t v : {window.rect.x1, window.rect.y1, window.rect.x2, window.rect.y2}) {
            json.Int(v);
        }
        json.EndArray();
        json.Key("focus");
        if (window.focus.empty()) {
            json.Null();
        } else {
            json.String(window.focus);
        }
        json.EndObject();
    }
    json.EndArray();
    // This key lands beside the array, in the object the caller has open, so Windows can only be
    // called where a further key may follow.
    json.Key("keyboardWindow");
    const std::string keyboard = border.KeyboardWindow();
    if (keyboard.empty()) {
        json.Null();
    } else {
        json.String(keyboard);
    }
}

}  // namespace

std::string DumpGameState(const C_VORN_RLGAME& game, C_DUMP_PARTS parts) {
    C_JSON_WRITER json;
    const C_LEVEL_SESSION* session = game.Session();
    const C_VORN_LEVEL* level = game.Level();
    json.BeginObject();
    // A part that is switched off loses its keys altogether instead of having them set to null.
    if (parts.time) {
        json.Key("time");
        json.Int(game.Clock().Total());
    }
    json.Key("level");
    json.Int(g_process.currentLevel);
    json.Key("currentCharacter");
    // With nobody selected the index is -1, for which Character returns null, and null is written.
    if (const C_VORN_MURL* current = game.Character(game.CurrentCharacter())) {
        json.String(current->Name());
    } else {
        json.Null();
    }
    json.Key("characters");
    Characters(json, game);

    json.Key("inventory");
    json.BeginArray();
    for (const C_INVENTORY::C_ENTRY& entry : game.Inventory().Entries()) {
        json.BeginObject();
        json.Key("object");
        const char* name = g_objectCatalogue.ObjectName(entry.object);
        // An object without a catalogue name is written as its number in a string: object 7
        // becomes "7". The value is thus a string in both cases.
        json.String(name ? name : std::to_string(entry.object));
        json.Key("count");
        json.Int(entry.count);
        json.EndObject();
    }
    json.EndArray();

    json.Key("variables");
    json.BeginArray();
    if (session != nullptr) {
        for (const C_VORN_LEVELACTIONS::C_VARIABLE& variable : session->Actions().Variables()) {
            json.BeginObject();
            json.Key("name");
            json.String(variable.name);
            json.Key("value");
            json.Int(variable.value);
            json.EndObject();
        }
    }
    json.EndArray();

    json.Key("passages");
    json.BeginArray();
    if (level != nullptr) {
        for (int32_t i = 0; i < level->Passages().PassageCount(); ++i) {
            const C_PASSAGE* passage = level->Passages().PassageAt(i);
            json.BeginObject();
            json.Key("name");
            json.String(passage->name);
            json.Key("open");
            json.Bool(passage->open);
            json.EndObject();
        }
    }
    json.EndArray();

    json.Key("zones");
    json.BeginArray();
    if (level != nullptr) {
        for (int32_t i = 0; i < level->Zones().ZoneCount(); ++i) {
            json.BeginObject();
            json.Key("name");
            const char* name = level->Zones().ZoneName(i);
            // A zone without a name gets an empty string and keeps its entry, so a position in the
            // array is still the zone's index.
            json.String(name ? name : "");
            json.Key("enabled");
            json.Bool(level->Zones().IsZoneEnabled(i));
            json.EndObject();
        }
    }
    json.EndArray();

    if (parts.pointer) {
        json.Key("hoveredZone");
        if (game.HoveredZone().empty()) {
            json.Null();
        } else {
            json.String(game.HoveredZone());
        }
        json.Key("cursor");
        json.String(CursorName(game.CursorKind()));
    }
    json.Key("pendingLevelAdvance");
    json.Int(game.PendingLevelAdvance());

    json.Key("fade");
    // The two values use different scales: opacity runs from 0 to 1, while targetAlpha is an alpha
    // byte, which StartFade sets to 0 or 255.
    json.BeginObject();
    json.Key("active");
    json.Bool(game.Fade().active);
    json.Key("opacity");
    json.Float(game.Fade().current);
    json.Key("targetAlpha");
    json.Int(game.Fade().target);
    json.EndObject();

    json.Key("text");
    Text(json, game.Border());
    json.Key("frontEnd");
    FrontEnd(json, game.FrontEnd());
    // A second block for the pointer part, apart from the first because the keys keep their fixed
    // order.
    if (parts.pointer) {
        json.Key("status");
        json.String(game.Border().StatusLine());
    }
    json.Key("windows");
    Windows(json, game.Border());

    json.Key("music");
    json.BeginObject();
    // Null without a session; the two flags below and Sound each check for that.
    const C_LEVEL_MUSIC* music = session ? &session->Music() : nullptr;
    json.Key("playing");
    json.Bool(music != nullptr && music->MusicPlaying());
    json.Key("ambience");
    json.Bool(music != nullptr && music->Ambience() != nullptr && music->Ambience()->IsPlaying());
    json.EndObject();

    json.Key("sound");
    Sound(json, game.Audio(), music);

    json.Key("videos");
    json.BeginArray();
    // Entries are listed whether or not they have started or opened, unlike the streams above,
    // where only playing ones appear.
    for (const C_VIDEO_ENTRY_STATE& entry : game.Videos().Entries()) {
        json.BeginObject();
        json.Key("path");
        json.String(entry.path);
        json.Key("started");
        json.Bool(entry.started);
        json.Key("opened");
        json.Bool(entry.opened);
        json.Key("frame");
        json.Int(entry.frame);
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    return json.Text();
}
