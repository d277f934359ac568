// vorntool zones FILE and vorntool zones pack IN OUT: a level's drawing file ("zones&p.gtm").

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "level/drawing_file.h"
#include "level/zone_table.h"
#include "io/json_writer.h"
#include "tools/vorntool/tool_command.h"
#include "tools/vorntool/tool_support.h"

namespace {

// Borrows the text's buffer, so TEXT must stay alive and unchanged while the pointer is in use.
const uint8_t* Bytes(const std::string& text) {
    return reinterpret_cast<const uint8_t*>(text.data());
}

int PrintZones(const char* file) {
    std::string input;
    if (!ReadInputFile(file, input)) {
        return ToolFail("%s: cannot be read", file);
    }
    C_ZONE_TABLE zones;
    // The same spelling of FILE goes to the reader and to ToolFailReading, which finds out by
    // exact name whether the file has already been refused in a warning.
    if (!zones.LoadZonesFromMemory(Bytes(input), input.size(), file)) {
        return ToolFailReading(file, "a drawing file (its header does not match)");
    }
    C_JSON_WRITER json;
    json.BeginArray();
    for (int32_t number = 0; number < zones.ZoneCount(); ++number) {
        // Dereferenced without a null test, so the number must stay below ZoneCount.
        const C_DRAWING_SHAPE& shape = *zones.Zone(number);
        json.BeginObject();
        json.Key("number");
        json.Int(shape.number);
        json.Key("type");
        json.Int(shape.type);
        json.Key("values");
        json.BeginArray();
        for (int32_t i = 0; i < ShapeValueCount(shape.type); ++i) {
            // Values are counted over the whole shape, but floats begins at value 2: value 4 is
            // floats[2]. ShapeValueIsFloat must therefore be false for values 0 and 1, or the
            // index turns negative. Integers use the count as it is.
            if (ShapeValueIsFloat(shape.type, i)) {
                json.Float(shape.floats[i - 2]);
            } else {
                json.Int(shape.ints[i]);
            }
        }
        json.EndArray();
        json.Key("name");
        json.String(zones.ZoneName(number));
        json.EndObject();
    }
    json.EndArray();
    PrintLine(json.Text());
    return 0;
}

// Goes through the drawing rather than the zone table PrintZones uses, and codes it in memory, so
// OUT is not touched until IN has been read in full.
int PackZones(const char* in, const char* out) {
    std::string input;
    if (!ReadInputFile(in, input)) {
        return ToolFail("%s: cannot be read", in);
    }
    C_DRAWING drawing;
    if (!ReadDrawing(Bytes(input), input.size(), &drawing, in)) {
        return ToolFailReading(in, "a drawing file (its header does not match)");
    }
    std::vector<uint8_t> coded;
    WriteCodedDrawing(drawing, &coded);
    if (!WriteOutputFile(out, {reinterpret_cast<const char*>(coded.data()), coded.size()})) {
        return ToolFail("%s: cannot be written", out);
    }
    return 0;
}

// The counts hold after --strict has been taken out, so "zones --strict FILE" arrives here with
// argc 2. "zones pack" alone also has argc 2, and reads a file called pack.
int RunZones(int argc, char** argv) {
    if (argc == 2) {
        return PrintZones(argv[1]);
    }
    if (argc == 4 && std::strcmp(argv[1], "pack") == 0) {
        return PackZones(argv[2], argv[3]);
    }
    return ToolUsage("zones", "expects FILE, or pack IN OUT");
}

}  // namespace

// A lambda without captures converts to the plain function pointer the command holds. The wrapper
// supplies the sink that ToolFailReading consults, and it makes a refused file end in status 1.
extern const C_TOOL_COMMAND kZonesCommand = {
    "zones",
    "print the zones of a drawing file (.gtm) as JSON, or write its coded form",
    "usage: vorntool zones FILE\n"
    "       vorntool zones pack IN OUT\n"
    "\n"
    "FILE is a level's drawing file (\"zones&p.gtm\") in the text or the coded form. Its\n"
    "shapes are printed as the game reads them into zones, in zone-number order:\n"
    "  [{\"number\":N,\"type\":N,\"values\":[...],\"name\":\"NAME\"},...]\n"
    "type is 1 LINEPV, 2 LINEP1P2, 3 CIRCLE, 4 SEGMENT or 5 RECTANGLE; values are the shape's\n"
    "values in file order without the three trailing integers; name is the caption cleaned as\n"
    "the game cleans zone names (escapes expanded, control characters removed, upper case).\n"
    "pack reads IN in either form and writes it to OUT in the coded form (packed and\n"
    "scrambled), which reads back to the same zones. Exit status 1 when a file cannot be read\n"
    "or written or IN is not a drawing file; OUT is then left as it was.\n"
    "With --strict, any warning of the readers makes the exit status 1.\n",
    [](int argc, char** argv) { return RunReportingWarnings(argc, argv, RunZones); },
};
