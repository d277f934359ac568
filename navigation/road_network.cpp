#include "navigation/road_network.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>

#include "io/file_stream.h"
#include "io/text_scanner.h"
#include "io/warnings.h"
#include "platform/ascii.h"

namespace {

// Words longer than this end the reading (outside a block) or the block (inside one).
constexpr uint32_t kWordSize = 512;
// Properties and user type names, with their NUL.
constexpr uint32_t kTextSize = 256;

bool Is(const char* word, const char* keyword) {
    return platform::AsciiEqualNoCase(word, keyword);
}

}  // namespace

// The state of one reading: the scanner over the file and the network being filled. Blocks
// are read line by line; a block ends at a line that holds no word or at the end of the file.
class C_ROAD_NETWORK::C_READER {
public:
    C_READER(C_ROAD_NETWORK& network, const char* data, uint32_t size, std::string_view file)
        : m_network(network), m_scanner(data, size), m_file(file) {
        m_scanner.SetSeparators(" \r\n\t,=");
    }

    void Read() {
        char word[kWordSize];
        uint32_t from = m_scanner.Position();
        while (m_scanner.ReadWord(word, sizeof word)) {
            m_blockStart = m_scanner.Position();
            if (Is(word, "LANDMARK")) {
                m_landmark = {};
                ReadBlock(&C_READER::LandmarkEntry);
                AddLandmark();
            } else if (Is(word, "ROAD")) {
                m_road = {};
                ReadBlock(&C_READER::RoadEntry);
                AddRoad();
            } else if (Is(word, "USERTYPE")) {
                m_userType = {"unamed", 0x00FF00};
                ReadBlock(&C_READER::UserTypeEntry);
                m_network.m_userTypes.push_back(m_userType);
            }
            from = m_scanner.Position();
        }
        if (!m_scanner.OnlySeparatorsFrom(from)) {
            Tell(m_scanner.Position(), "a word of %u characters or more ends the file", kWordSize);
        }
    }

private:
    struct C_LANDMARK_ENTRIES {
        C_VECTOR3 position;
        int32_t uniqueId = 0;
        int32_t limit = 0;
        int32_t userType = kRoadUserTypeNone;
        bool hasPosition = false;
        bool hasId = false;
        std::string properties;
    };
    struct C_ROAD_ENTRIES {
        int32_t ids[2] = {0, 0};
        bool hasId[2] = {false, false};
        int32_t limit = 0;
        int32_t userType = kRoadUserTypeNone;
        std::string properties;
    };

    static int32_t UserTypeOf(int32_t userType, int32_t limit) {
        if (userType >= 0) {
            return userType;
        }
        return limit != 0 ? kRoadUserTypeWall : kRoadUserTypeNormal;
    }

    // Reads entry lines until the block's empty line. An entry that fails to read ends the
    // block; its remaining lines are passed over up to the empty line, so that their entry
    // words (USERTYPE above all) are not taken for block keywords.
    void ReadBlock(bool (C_READER::*entry)(const char*)) {
        // The rest of the keyword's own line is not part of the block.
        m_scanner.NextLine();
        char keyword[kWordSize];
        bool failed = false;
        while (!LineIsEmpty()) {
            if (!failed) {
                const uint32_t line = m_scanner.Position();
                failed = !m_scanner.ReadWord(keyword, sizeof keyword) || !(this->*entry)(keyword);
                if (failed) [[unlikely]] {
                    TellSkippedEntry(line, keyword);
                }
            }
            if (!m_scanner.NextLine()) {
                break;
            }
        }
        m_scanner.NextLine();
    }

    // The entry at byte AT whose values could not be read: KEYWORD, or a word too long for
    // it.
    [[gnu::cold, gnu::noinline]] void TellSkippedEntry(uint32_t at, const char* keyword) {
        if (!WarningsWanted()) {
            return;
        }
        const char* p = m_scanner.Start() + at;
        while (p < m_scanner.End() && !m_scanner.IsSeparator(*p)) {
            ++p;
        }
        const bool fits = p - (m_scanner.Start() + at) < static_cast<ptrdiff_t>(kWordSize);
        Tell(at, "%s without its values: the rest of the block is skipped",
             fits ? keyword : "a word of 512 characters or more");
    }

    // A warning at byte AT of the file, kept out of the reading loops.
    [[gnu::cold, gnu::noinline, gnu::format(printf, 3, 4)]] void Tell(uint32_t at,
                                                                      const char* format, ...) {
        va_list arguments;
        va_start(arguments, format);
        WarnInTextV(m_file, m_scanner, at, format, arguments);
        va_end(arguments);
    }

    // True at the end of the data or on a line that holds only separators.
    bool LineIsEmpty() { return !SkipBlanksOnLine(); }

    // Moves over separators up to the line end; true when a word starts there.
    bool SkipBlanksOnLine() {
        const char* p = m_scanner.Cursor();
        const char* const end = m_scanner.End();
        while (p < end && *p != m_scanner.LineEndFirst() && m_scanner.IsSeparator(*p)) {
            ++p;
        }
        m_scanner.SetPosition(static_cast<uint32_t>(p - m_scanner.Start()));
        return p < end && *p != m_scanner.LineEndFirst();
    }

    // Values must stand on their keyword's line: a missing value fails rather than taking the
    // next line's keyword.
    bool ReadInt(int32_t* value) { return SkipBlanksOnLine() && m_scanner.ReadInt(value); }
    bool ReadFloat(float* value) {
        return SkipBlanksOnLine() && m_scanner.ReadFloat(value) && std::isfinite(*value);
    }
    bool ReadQuoted(std::string* text) {
        char buffer[kTextSize];
        if (!SkipBlanksOnLine() || !m_scanner.ReadQuoted(buffer, sizeof buffer)) {
            return false;
        }
        *text = buffer;
        return true;
    }

    bool LandmarkEntry(const char* keyword) {
        C_LANDMARK_ENTRIES& e = m_landmark;
        if (Is(keyword, "POSITION")) {
            C_VECTOR3 p;
            if (!ReadFloat(&p.x) || !ReadFloat(&p.y) || !ReadFloat(&p.z)) {
                return false;
            }
            e.position = p;
            e.hasPosition = true;
        } else if (Is(keyword, "UNIQUEID")) {
            if (!ReadInt(&e.uniqueId)) {
                return false;
            }
            e.hasId = true;
        } else if (Is(keyword, "LIMIT")) {
            return ReadInt(&e.limit);
        } else if (Is(keyword, "PROPERTIES")) {
            return ReadQuoted(&e.properties);
        } else if (Is(keyword, "USERTYPE")) {
            return ReadInt(&e.userType);
        }
        return true;
    }

    bool RoadEntry(const char* keyword) {
        C_ROAD_ENTRIES& e = m_road;
        for (int i = 0; i < 2; ++i) {
            if (Is(keyword, i == 0 ? "LANDMARK1" : "LANDMARK2")) {
                if (!ReadInt(&e.ids[i])) {
                    return false;
                }
                e.hasId[i] = true;
                return true;
            }
        }
        if (Is(keyword, "LIMIT")) {
            return ReadInt(&e.limit);
        }
        if (Is(keyword, "PROPERTIES")) {
            return ReadQuoted(&e.properties);
        }
        if (Is(keyword, "USERTYPE")) {
            return ReadInt(&e.userType);
        }
        return true;
    }

    bool UserTypeEntry(const char* keyword) {
        if (Is(keyword, "COLOR")) {
            int32_t color = 0;
            if (!ReadInt(&color)) {
                return false;
            }
            m_userType.color = static_cast<uint32_t>(color);
        } else if (Is(keyword, "NAME")) {
            char name[kTextSize];
            if (!SkipBlanksOnLine() || !m_scanner.ReadWord(name, sizeof name)) {
                return false;
            }
            m_userType.name = name;
        }
        return true;
    }

    void AddLandmark() {
        const C_LANDMARK_ENTRIES& e = m_landmark;
        if (!e.hasPosition || !e.hasId) {
            Tell(m_blockStart, "LANDMARK without %s: skipped",
                 !e.hasPosition ? "a POSITION" : "a UNIQUEID");
            return;
        }
        auto landmark = std::make_unique<C_ROAD_LANDMARK>();
        landmark->position = e.position;
        landmark->userType = UserTypeOf(e.userType, e.limit);
        landmark->uniqueId = e.uniqueId;
        landmark->properties = e.properties;
        m_network.m_landmarksById[e.uniqueId] = landmark.get();
        m_network.m_landmarks.push_back(std::move(landmark));
    }

    void AddRoad() {
        const C_ROAD_ENTRIES& e = m_road;
        if (!e.hasId[0] || !e.hasId[1]) {
            Tell(m_blockStart, "ROAD without %s: skipped",
                 !e.hasId[0] ? "a LANDMARK1" : "a LANDMARK2");
            return;
        }
        C_ROAD_LANDMARK* const a = m_network.FindLandmarkById(e.ids[0]);
        C_ROAD_LANDMARK* const b = m_network.FindLandmarkById(e.ids[1]);
        if (a == nullptr || b == nullptr) {
            Tell(m_blockStart, "ROAD to landmark %d, which no LANDMARK before it has: skipped",
                 a == nullptr ? e.ids[0] : e.ids[1]);
            return;
        }
        if (a == b) {
            Tell(m_blockStart, "ROAD from landmark %d to itself: skipped", e.ids[0]);
            return;
        }
        auto road = std::make_unique<C_ROAD>();
        road->a = a;
        road->b = b;
        road->userType = UserTypeOf(e.userType, e.limit);
        road->properties = e.properties;
        a->roads.push_back(road.get());
        b->roads.push_back(road.get());
        if (road->userType == kRoadUserTypeWall) {
            m_network.m_walls.push_back(road.get());
        }
        m_network.m_roads.push_back(std::move(road));
    }

    C_ROAD_NETWORK& m_network;
    C_TEXT_SCANNER m_scanner;
    std::string_view m_file;
    // Where the block being read starts, for what is told about it as a whole.
    uint32_t m_blockStart = 0;
    C_LANDMARK_ENTRIES m_landmark;
    C_ROAD_ENTRIES m_road;
    C_ROAD_USERTYPE m_userType;
};

bool C_ROAD_NETWORK::LoadFromFile(const char* name) {
    Clear();
    return ParseWholeFile(name, "a road network", [this, name](const char* data, uint32_t size) {
        LoadFromMemory(data, size, name);
    });
}

void C_ROAD_NETWORK::LoadFromMemory(const char* data, uint32_t size, std::string_view file) {
    Clear();
    C_READER(*this, data, size, file).Read();

    // Every user type in use gets a name and a colour for the tools, but a single huge value
    // does not justify more than kMaxPaddedUserTypes of them.
    int32_t highest = kRoadUserTypeNone;
    for (const auto& landmark : m_landmarks) {
        highest = std::max(highest, landmark->userType);
    }
    for (const auto& road : m_roads) {
        highest = std::max(highest, road->userType);
    }
    const int64_t wanted = std::min<int64_t>(int64_t{highest} + 1, kMaxPaddedUserTypes);
    while (static_cast<int64_t>(m_userTypes.size()) < wanted) {
        m_userTypes.push_back({"Unamed", m_userTypes.empty() ? 0x00FF00u : 0xFF0000u});
    }
}

void C_ROAD_NETWORK::Clear() {
    m_walls.clear();
    m_roads.clear();
    m_landmarksById.clear();
    m_landmarks.clear();
    m_userTypes.clear();
}

C_ROAD_LANDMARK* C_ROAD_NETWORK::FindLandmarkByName(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    for (const auto& landmark : m_landmarks) {
        if (!landmark->properties.empty() && landmark->properties.find(name) != std::string::npos) {
            return landmark.get();
        }
    }
    return nullptr;
}

C_ROAD_LANDMARK* C_ROAD_NETWORK::FindLandmarkById(int32_t id) const {
    const auto found = m_landmarksById.find(id);
    return found == m_landmarksById.end() ? nullptr : found->second;
}

bool C_ROAD_NETWORK::SetLandmarkPosition(C_ROAD_LANDMARK* landmark, float x, float y, float z) {
    if (landmark == nullptr || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) {
        return false;
    }
    landmark->position = {x, y, z};
    return true;
}
