// vorntool roads, path and straighten: a road network as the game reads it, and the A*
// search and path straightening over it.

#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "navigation/landmark_graph.h"
#include "navigation/road_network.h"
#include "navigation/walk_geometry.h"
#include "tools/vorntool/json_engine.h"
#include "io/json_writer.h"
#include "tools/vorntool/tool_command.h"
#include "tools/vorntool/tool_support.h"

namespace {

// The network of FILE; false (after the error line) when it cannot be read. A tool run on a
// missing file is a typing error, even though the game takes it as an empty network.
bool LoadRoads(const char* file, C_ROAD_NETWORK* roads) {
    std::string bytes;
    // LoadFromMemory takes a 32-bit size, so a larger file is refused here. Without the bound the
    // cast below would wrap: a file of 4294967306 bytes would be read as one of 10.
    if (!ReadInputFile(file, bytes) || bytes.size() > UINT32_MAX) {
        ToolFail("%s: cannot be read", file);
        return false;
    }
    roads->LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return true;
}

// The whole of TEXT must be one decimal number. from_chars stops at the first character it cannot
// use, so "12x" gives 12 with ptr short of the end and is refused, as are an empty text, a leading
// space or '+', and a number outside 32 bits. VALUE may have been written even then ("12x" leaves
// 12), so use it only after true.
bool ParseInt(std::string_view text, int32_t* value) {
    const char* const end = text.data() + text.size();
    const std::from_chars_result result = std::from_chars(text.data(), end, *value);
    return result.ec == std::errc() && result.ptr == end;
}

// Keeps the same whole-text rule as ParseInt. from_chars ignores the locale, so the decimal
// separator is '.' on every machine and a comma is free to part the coordinates in ParsePoint.
bool ParseFloat(std::string_view text, float* value) {
    const char* const end = text.data() + text.size();
    const std::from_chars_result result = std::from_chars(text.data(), end, *value);
    return result.ec == std::errc() && result.ptr == end;
}

// "X,Y,Z".
bool ParsePoint(std::string_view text, C_VECTOR3* point) {
    // Splits at the first two commas: "1,2,3" has them at 1 and 3 and yields "1", "2" and "3". A
    // further comma lands in the last piece, where ParseFloat refuses it, so "1,2,3,4" fails. On
    // false, the earlier coordinates may already be written.
    const std::size_t first = text.find(',');
    // The second search runs only after a first comma was found, because npos + 1 wraps to 0 and
    // would search from the start again.
    const std::size_t second = first == text.npos ? text.npos : text.find(',', first + 1);
    if (second == text.npos) {
        return false;
    }
    return ParseFloat(text.substr(0, first), &point->x) &&
           ParseFloat(text.substr(first + 1, second - first - 1), &point->y) &&
           ParseFloat(text.substr(second + 1), &point->z);
}

// "A:B".
bool ParsePair(std::string_view text, int32_t* a, int32_t* b) {
    // "12:7" gives 12 and 7. A second colon stays in the right-hand piece and makes ParseInt
    // refuse it, so "12:7:3" is no pair.
    const std::size_t colon = text.find(':');
    return colon != text.npos && ParseInt(text.substr(0, colon), a) &&
           ParseInt(text.substr(colon + 1), b);
}

// The graph landmark of road landmark id ID; null after the error line when there is none.
C_LANDMARK* GraphLandmark(const C_LANDMARK_GRAPH& graph, int32_t id) {
    // The search is in the graph, not in the file's landmark list: a landmark of user type 1 is in
    // the file but outside the graph, so its id fails here like an unknown one. The graph keeps
    // ownership of the result.
    C_LANDMARK* const landmark = graph.FindById(id);
    if (landmark == nullptr) {
        ToolFail("no landmark of the graph has the id %d", static_cast<int>(id));
    }
    return landmark;
}

int RunRoads(int argc, char** argv) {
    if (argc != 2) {
        return ToolUsage("roads", "expects one file");
    }
    C_ROAD_NETWORK roads;
    if (!LoadRoads(argv[1], &roads)) {
        return 1;
    }
    // roads is declared before the graph and so outlives it.
    const std::unique_ptr<C_LANDMARK_GRAPH> graph = BuildLandmarkGraph(roads);

    C_JSON_WRITER json;
    json.BeginObject();
    json.Key("landmarks");
    json.BeginArray();
    for (const auto& landmark : roads.Landmarks()) {
        json.BeginObject();
        json.Key("id");
        json.Int(landmark->uniqueId);
        json.Key("position");
        WriteVector(json, landmark->position);
        json.Key("usertype");
        json.Int(landmark->userType);
        json.Key("properties");
        json.String(landmark->properties);
        json.EndObject();
    }
    json.EndArray();
    json.Key("roads");
    json.BeginArray();
    // A road is written by the ids of its two ends. Both pointers are followed unchecked, so each
    // road in the network must have both landmarks.
    for (const auto& road : roads.Roads()) {
        json.BeginObject();
        json.Key("a");
        json.Int(road->a->uniqueId);
        json.Key("b");
        json.Int(road->b->uniqueId);
        json.Key("usertype");
        json.Int(road->userType);
        json.Key("properties");
        json.String(road->properties);
        json.EndObject();
    }
    json.EndArray();
    json.Key("usertypes");
    json.BeginArray();
    for (const C_ROAD_USERTYPE& type : roads.UserTypes()) {
        json.BeginObject();
        json.Key("name");
        json.String(type.name);
        json.Key("color");
        json.Int(type.color);
        json.EndObject();
    }
    json.EndArray();
    json.Key("edges");
    json.BeginArray();
    // Edges hang on the landmark they start from and are one-way, so an ordinary road between 5
    // and 9 is listed twice: from 5 to 9 under landmark 5, and from 9 to 5 under landmark 9.
    for (const auto& landmark : graph->Landmarks()) {
        for (const C_LANDMARK_EDGE& edge : landmark->edges) {
            json.BeginObject();
            json.Key("from");
            json.Int(landmark->source->uniqueId);
            json.Key("to");
            json.Int(edge.target->source->uniqueId);
            json.Key("rail");
            json.Bool(edge.rail != 0);
            json.EndObject();
        }
    }
    json.EndArray();
    json.EndObject();
    // The text is printed in one piece at the end, so a run that fails to load the file puts no
    // half-finished JSON on stdout.
    PrintLine(json.Text());
    return 0;
}

int RunPath(int argc, char** argv) {
    if (argc < 4) {
        return ToolUsage("path", "expects a file, a start id and a goal id");
    }
    int32_t startId = 0, goalId = 0;
    // The ids are checked before the file is opened, so a mistyped command line gets the usage
    // error whatever the state of the file.
    if (!ParseInt(argv[2], &startId) || !ParseInt(argv[3], &goalId)) {
        return ToolUsage("path", "the start and goal must be landmark ids");
    }
    C_ROAD_NETWORK roads;
    if (!LoadRoads(argv[1], &roads)) {
        return 1;
    }
    const std::unique_ptr<C_LANDMARK_GRAPH> graph = BuildLandmarkGraph(roads);
    C_LANDMARK* const start = GraphLandmark(*graph, startId);
    // The goal is looked up only when the start was found, which keeps a failed run to one error
    // line. A null goal therefore stands for either id missing.
    C_LANDMARK* const goal = start ? GraphLandmark(*graph, goalId) : nullptr;
    if (goal == nullptr) {
        return 1;
    }
    // Each option changes the one graph that is searched below, so closures add up. With "--close
    // 5:9 --close-one-way 9:12", both directions between 5 and 9 are closed, and then 9 to 12
    // alone.
    for (int i = 4; i < argc; ++i) {
        const bool both = std::strcmp(argv[i], "--close") == 0;
        if (!both && std::strcmp(argv[i], "--close-one-way") != 0) {
            return ToolUsage("path", "unknown option");
        }
        int32_t a = 0, b = 0;
        if (i + 1 >= argc || !ParsePair(argv[i + 1], &a, &b)) {
            return ToolUsage("path", "--close and --close-one-way take A:B (two landmark ids)");
        }
        // Steps over the A:B just parsed; otherwise the next round would take it for an option and
        // stop with the usage error.
        ++i;
        C_LANDMARK* const from = GraphLandmark(*graph, a);
        C_LANDMARK* const to = from ? GraphLandmark(*graph, b) : nullptr;
        if (to == nullptr) {
            return 1;
        }
        const bool closed =
            both ? graph->SetEdgesOpen(false, from, to) : graph->SetEdgeOpen(false, from, to);
        // A pair without an edge ends the run instead of being passed over, so a mistyped closure
        // cannot yield a path that looks as if it had been applied.
        if (!closed) {
            return ToolFail("no edge joins the landmarks %d and %d", static_cast<int>(a),
                            static_cast<int>(b));
        }
    }

    // The search comes after the last closure because it works on the graph as it then stands. The
    // path comes back as a plain pointer that is not freed here, and it is read while the
    // pathfinder is still alive.
    TM_PATHFINDER_ASTAR<C_LANDMARK*> pathfinder(graph.get());
    const C_LANDMARK_PATH* const path = pathfinder.FindPath(start, goal);
    C_JSON_WRITER json;
    // Finding no way is an answer, not an error: it prints null with exit status 0, while unknown
    // ids and unreadable files give 1.
    if (path == nullptr) {
        json.Null();
    } else {
        json.BeginArray();
        for (const C_LANDMARK* landmark : path->Nodes()) {
            json.Int(landmark->source->uniqueId);
        }
        json.EndArray();
    }
    PrintLine(json.Text());
    return 0;
}

int RunStraighten(int argc, char** argv) {
    // The two points are fixed by position, the second one being the last argument, and whatever
    // lies between them is an id. In "straighten F 0,0,0 4 7 9,0,9" argc is 6, the ids are argv[3]
    // and argv[4], and the target is argv[5]. With argc 4 there are no ids.
    if (argc < 4) {
        return ToolUsage("straighten", "expects a file, a start point and a target point");
    }
    C_VECTOR3 start, target;
    if (!ParsePoint(argv[2], &start) || !ParsePoint(argv[argc - 1], &target)) {
        return ToolUsage("straighten", "points are written X,Y,Z");
    }
    // This first pass only checks the ids, so that a bad one is a usage error before the file is
    // read. The second loop parses them again and can ignore ParseInt's result because of it.
    for (int i = 3; i < argc - 1; ++i) {
        int32_t id = 0;
        if (!ParseInt(argv[i], &id)) {
            return ToolUsage("straighten", "the path's landmarks are given by their ids");
        }
    }
    C_ROAD_NETWORK roads;
    if (!LoadRoads(argv[1], &roads)) {
        return 1;
    }
    const std::unique_ptr<C_LANDMARK_GRAPH> graph = BuildLandmarkGraph(roads);
    C_LANDMARK_PATH path(graph.get());
    // The order of appending is the order of the walk: start, landmarks, target. The ends are bare
    // positions with no landmark behind them, hence AppendPoint instead of Append.
    path.AppendPoint(start);
    for (int i = 3; i < argc - 1; ++i) {
        int32_t id = 0;
        ParseInt(argv[i], &id);
        C_LANDMARK* const landmark = GraphLandmark(*graph, id);
        if (landmark == nullptr) {
            return 1;
        }
        path.Append(landmark);
    }
    path.AppendPoint(target);

    const std::unique_ptr<C_LANDMARK_PATH> straight = StraightenPath(roads, path);
    C_JSON_WRITER json;
    json.BeginArray();
    // The result mixes bare points and landmarks, so it is read through PositionAt, which serves
    // both kinds, and printed as positions instead of ids.
    for (std::size_t i = 0; i < straight->Count(); ++i) {
        WriteVector(json, straight->PositionAt(i));
    }
    json.EndArray();
    PrintLine(json.Text());
    return 0;
}

}  // namespace

// A const object at namespace scope is private to its source file by default; extern makes the
// command visible to the rest of the tool.
extern const C_TOOL_COMMAND kRoadsCommand = {
    "roads",
    "print a road network (Roads.VRD) and its landmark graph as JSON",
    "usage: vorntool roads FILE\n"
    "\n"
    "Reads FILE as the game reads a level's Roads.VRD and prints what it holds, with the\n"
    "edges of the landmark graph built from it (each road gives one edge each way):\n"
    "  {\"landmarks\":[{\"id\":N,\"position\":[X,Y,Z],\"usertype\":N,\"properties\":S},...],\n"
    "   \"roads\":[{\"a\":ID,\"b\":ID,\"usertype\":N,\"properties\":S},...],\n"
    "   \"usertypes\":[{\"name\":S,\"color\":N},...],\n"
    "   \"edges\":[{\"from\":ID,\"to\":ID,\"rail\":B},...]}\n"
    "User types: 0 ordinary, 1 outside the graph (landmark) or wall (road), 2 rail.\n"
    "Exit status 1 when FILE cannot be read.\n"
    "With --strict, any warning of the readers makes the exit status 1.\n",
    [](int argc, char** argv) { return RunReportingWarnings(argc, argv, RunRoads); },
};

// RunPath is entered directly, without the RunReportingWarnings wrapper that the roads command
// uses.
extern const C_TOOL_COMMAND kPathCommand = {
    "path",
    "find the A* path between two landmarks of a road network",
    "usage: vorntool path FILE START_ID GOAL_ID [--close A:B]... [--close-one-way A:B]...\n"
    "\n"
    "Builds the landmark graph of FILE (a Roads.VRD), closes the edges between the landmarks\n"
    "A and B both ways (--close) or from A to B only (--close-one-way), as passages do, and\n"
    "prints the path the game's A* search finds from START_ID to GOAL_ID as the list of its\n"
    "landmarks' unique ids, [START_ID,...,GOAL_ID], or null when there is none.\n"
    "Exit status 1 when FILE cannot be read, when an id names no landmark of the graph or\n"
    "when a closed pair has no edge.\n",
    RunPath,
};

extern const C_TOOL_COMMAND kStraightenCommand = {
    "straighten",
    "straighten a walk against the walls of a road network",
    "usage: vorntool straighten FILE X,Y,Z [ID]... X,Y,Z\n"
    "\n"
    "Makes the walk from the first point through the graph landmarks of FILE (a Roads.VRD)\n"
    "given by their unique ids to the last point, straightens it as the game does against the\n"
    "walls of FILE (keeping rail edges), and prints its points: [[X,Y,Z],...].\n"
    "Exit status 1 when FILE cannot be read or an id names no landmark of the graph.\n",
    RunStraighten,
};
