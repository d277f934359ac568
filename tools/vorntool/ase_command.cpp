// vorntool ase FILE: the camera and lights the game reads from an ASE export.

#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "engine/formats/ase_reader.h"
#include "engine/render/light.h"
#include "engine/render/render_context.h"
#include "engine/scene/camera.h"
#include "engine/scene/node.h"
#include "io/vz_codec.h"
#include "io/warnings.h"
#include "tools/vorntool/json_engine.h"
#include "io/json_writer.h"
#include "tools/vorntool/tool_command.h"
#include "tools/vorntool/tool_support.h"

namespace {

// An export may hold lights alone: the camera reader's word about the whole file (that it gives
// no camera) is left out, since the JSON's null camera says it; what it skipped is passed on.
void WriteCamera(C_JSON_WRITER& json, std::string_view text, std::string_view fileName) {
    // Taken before the scope below puts TOLD in its place, so the warnings worth keeping can go on
    // to the caller's sink. It may be null, and then they are dropped.
    C_WARNING_SINK* const outer = CurrentWarningSink();
    C_WARNING_LIST told;
    C_ASE_CAMERA_READER reader(fileName);
    std::unique_ptr<C_CAMERA> camera;
    {
        // The inner block ends this scope as soon as the load is done, before any warning is
        // passed on.
        const C_WARNING_SCOPE scope(&told);
        // The narrowing is harmless because RunAse has refused texts whose size does not fit 32
        // bits; the same holds in WriteLights.
        camera = reader.LoadFromMemory(text.data(), static_cast<uint32_t>(text.size()));
    }
    for (const C_WARNING& warning : told.Warnings()) {
        const bool aboutTheWholeFile = warning.line == 0 && !warning.hasOffset;
        if (outer != nullptr && !aboutTheWholeFile) {
            outer->Warn(warning);
        }
    }
    if (!camera) {
        // RunAse has already written the key, so a value must follow even when there is no camera.
        json.Null();
        return;
    }
    json.BeginObject();
    json.Key("type");
    json.String(reader.Kind() == E_ASE_CAMERA_KIND::kTarget ? "target" : "free");
    json.Key("view");
    WriteMatrix(json, camera->View());
    json.Key("projection");
    WriteMatrix(json, camera->Projection());
    json.EndObject();
}

// Registers the lights in the slots of a context of their own, without a view: a fresh set.
void WriteLights(C_JSON_WRITER& json, std::string_view text, std::string_view fileName) {
    // CONTEXT must be declared before GROUP, which is built on it: locals are destroyed in reverse
    // order, so the group goes first.
    C_RENDER_CONTEXT context;
    C_LIGHT_GROUP group(context);
    group.LoadFromMemory(text.data(), static_cast<uint32_t>(text.size()), fileName);
    json.BeginArray();
    for (int32_t i = 0; i < group.Count(); ++i) {
        const C_DEVICE_LIGHT& light = group.At(i)->Data();
        json.BeginObject();
        json.Key("type");
        // Two words cover the types: whatever is not a point light is printed as directional.
        json.String(light.type == d3d::LIGHT_POINT ? "point" : "directional");
        json.Key("slot");
        json.Int(group.At(i)->DeviceIndex());
        json.Key("position");
        WriteVector(json, light.position);
        json.Key("direction");
        WriteVector(json, light.direction);
        json.Key("diffuse");
        WriteColor(json, light.diffuse);
        json.Key("range");
        json.Float(light.range);
        json.Key("attenuation");
        WriteFloats(json, {light.attenuation0, light.attenuation1, light.attenuation2});
        json.Key("shadows");
        json.Bool(group.At(i)->Shadows());
        json.EndObject();
    }
    json.EndArray();
}

bool EndsWithVz(std::string_view name) {
    // The length test must come first, since for a shorter name the subtraction would wrap round
    // and substr would throw.
    return name.size() >= 3 && NamesEqual(name.substr(name.size() - 3), ".vz");
}

int RunAse(int argc, char** argv) {
    if (argc != 2) {
        return ToolUsage("ase", "expects one file");
    }
    const char* name = argv[1];
    std::string bytes;
    if (!ReadInputFile(name, bytes)) {
        return ToolFail("%s: cannot be read", name);
    }
    // The readers and the decompressor are given 32-bit sizes. Without this test a file of
    // 4294967306 bytes would be cast to a length of 10 and read as if it ended there.
    if (bytes.size() > std::numeric_limits<uint32_t>::max()) {
        return ToolFail("%s: too large", name);
    }
    // A view, not a copy: it points into BYTES, or into EXPANDED for a compressed file. Both are
    // declared at this level so that they outlive the two writers below.
    std::string_view text = bytes;
    std::unique_ptr<C_MEMORY_BLOCK> expanded;
    if (EndsWithVz(name)) {
        E_VZ_FAULT fault = E_VZ_FAULT::kNone;
        // Null means failure, and FAULT then holds the reason for the message.
        expanded = Decompress(reinterpret_cast<const uint8_t*>(bytes.data()),
                              static_cast<uint32_t>(bytes.size()), &fault);
        if (!expanded) {
            return ToolFail("%s: %s", name, VzFaultText(fault));
        }
        text = {reinterpret_cast<const char*>(expanded->Data()), expanded->Size()};
    }

    // The JSON is gathered in memory and printed once at the end, so a file that cannot be read or
    // expanded leaves no half-written object on the output.
    C_JSON_WRITER json;
    json.BeginObject();
    json.Key("camera");
    // Camera and lights are read in two separate passes over the same text, so neither depends on
    // what the other found.
    WriteCamera(json, text, name);
    json.Key("lights");
    WriteLights(json, text, name);
    json.EndObject();
    PrintLine(json.Text());
    return 0;
}

}  // namespace

// A const object at namespace scope is private to its file by default; extern makes this one
// visible to the rest of the program.
extern const C_TOOL_COMMAND kAseCommand = {
    "ase",
    "print the camera and lights of an ASE export as JSON",
    "usage: vorntool ase FILE\n"
    "\n"
    "Reads FILE (ASE text, or its .vz compressed form when the name ends in .vz) as the game\n"
    "reads a level's camera and lights files and prints:\n"
    "  {\"camera\":{\"type\":\"target\"|\"free\",\"view\":[16 floats],\"projection\":[16 floats]}\n"
    "   or null,\n"
    "   "
    "\"lights\":[{\"type\":\"point\"|\"directional\",\"slot\":N,\"position\":[3],\"direction\":[3],"
    "\n"
    "     \"diffuse\":[4],\"range\":F,\"attenuation\":[3],\"shadows\":B},...]}\n"
    "Matrices are row after row. The lights are registered in a fresh set of 32 slots, in file\n"
    "order (slot -1 past the 32nd). Exit status 1 when FILE cannot be read or expanded.\n"
    "With --strict, any warning of the readers makes the exit status 1.\n",
    [](int argc, char** argv) { return RunReportingWarnings(argc, argv, RunAse); },
};
