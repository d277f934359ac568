// vorntool vz pack|unpack IN OUT: the game's .vz compressed form.

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "io/vz_codec.h"
#include "tools/vorntool/tool_command.h"
#include "tools/vorntool/tool_support.h"

namespace {

// Both directions leave their outcome as a view in result and share the one write at the end. OUT
// is written after the conversion has succeeded, so a failure on the way leaves it alone.
int RunVz(int argc, char** argv) {
    if (argc != 4 || (std::strcmp(argv[1], "pack") != 0 && std::strcmp(argv[1], "unpack") != 0)) {
        return ToolUsage("vz", "expects pack or unpack, then IN and OUT");
    }
    const bool pack = std::strcmp(argv[1], "pack") == 0;
    const char* in = argv[2];
    const char* out = argv[3];

    std::string input;
    if (!ReadInputFile(in, input)) {
        return ToolFail("%s: cannot be read", in);
    }
    // The codec is given a 32-bit size; without this test the cast below would wrap, and a file of
    // 4 GiB and one byte would pass as one byte.
    if (input.size() > std::numeric_limits<uint32_t>::max()) {
        return ToolFail("%s: too large for the .vz form", in);
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(input.data());
    const auto size = static_cast<uint32_t>(input.size());

    // A view of packed or unpacked, which are declared out here because they must outlive the
    // branches until the write.
    std::string_view result;
    std::vector<uint8_t> packed;
    std::unique_ptr<C_MEMORY_BLOCK> unpacked;
    if (pack) {
        // Packing has a tighter limit than the 32-bit test above, and Compress is the one to
        // refuse it.
        if (!Compress(bytes, size, &packed)) {
            return ToolFail("%s: larger than the 256 MiB a .vz file may hold", in);
        }
        result = {reinterpret_cast<const char*>(packed.data()), packed.size()};
    } else {
        E_VZ_FAULT fault = E_VZ_FAULT::kNone;
        unpacked = Decompress(bytes, size, &fault);
        if (!unpacked) {
            return ToolFail("%s: %s", in, VzFaultText(fault));
        }
        result = {reinterpret_cast<const char*>(unpacked->Data()), unpacked->Size()};
    }
    if (!WriteOutputFile(out, result)) {
        return ToolFail("%s: cannot be written", out);
    }
    return 0;
}

}  // namespace

extern const C_TOOL_COMMAND kVzCommand = {
    "vz",
    "compress a file to the .vz form, or expand one",
    "usage: vorntool vz pack IN OUT\n"
    "       vorntool vz unpack IN OUT\n"
    "\n"
    "pack writes IN in the game's .vz compressed form (an 8-byte header holding the size, then\n"
    "dictionary codes); unpack expands a .vz file. OUT is replaced only when the whole run\n"
    "succeeds: a malformed IN gives one line on stderr naming the file and the fault, exit\n"
    "status 1, and leaves an existing OUT as it was.\n",
    RunVz,
};
