// vorntool picture-info FILE and picture-convert IN OUT.png: pictures as the engine's own
// picture loader reads them.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/pictures/picture.h"
#include "engine/pictures/picture_loader.h"
#include "engine/pictures/png_writer.h"
#include "io/json_writer.h"
#include "tools/vorntool/tool_command.h"
#include "tools/vorntool/tool_support.h"

namespace {

// The picture in NAME through the loader; on failure the error line has been printed and
// STATUS holds the exit status. What the reader tells goes to stderr through
// RunReportingWarnings; a file it refused as a whole has that one line and no other.
std::unique_ptr<C_PICTURE> LoadPicture(const char* name, int& status) {
    // STATUS is written only on failure, so callers start it at 0 and read it only when the
    // returned pointer is null. On success the caller owns the picture.
    std::unique_ptr<C_PICTURE> picture = PictureFromFile(name);
    if (!picture) {
        status = ToolFailReading(name, "a picture the engine reads");
    }
    return picture;
}

int RunPictureInfo(int argc, char** argv) {
    if (argc != 2) {
        return ToolUsage("picture-info", "expects one file");
    }
    int status = 0;
    const std::unique_ptr<C_PICTURE> picture = LoadPicture(argv[1], status);
    if (!picture) {
        return status;
    }
    C_JSON_WRITER json;
    // The values come from the decoded picture, not from the file's header fields, so they show
    // what the engine would work with.
    json.BeginObject();
    json.Key("width");
    json.Int(picture->Width());
    json.Key("height");
    json.Int(picture->Height());
    json.Key("bits");
    json.Int(picture->BitsPerPixel());
    json.EndObject();
    PrintLine(json.Text());
    return 0;
}

// Reading, encoding and writing follow one another, each only after the step before succeeded. OUT
// is not touched until the complete PNG is in memory, so a picture that cannot be read or encoded
// leaves an existing OUT as it was.
int RunPictureConvert(int argc, char** argv) {
    if (argc != 3) {
        return ToolUsage("picture-convert", "expects an input file and an output file");
    }
    int status = 0;
    const std::unique_ptr<C_PICTURE> picture = LoadPicture(argv[1], status);
    if (!picture) {
        return status;
    }
    std::vector<uint8_t> png;
    if (!EncodePicturePng(*picture, png)) {
        // The message names the input, since at this point the output path has not been used yet;
        // a failed write below names the output instead.
        return ToolFail("%s: cannot be encoded as PNG", argv[1]);
    }
    // The view only points into png, which must stay alive and unchanged until WriteOutputFile
    // returns. The cast is needed because the encoder fills unsigned bytes and the writer takes
    // characters.
    const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
    if (!WriteOutputFile(argv[2], bytes)) {
        return ToolFail("%s: cannot be written", argv[2]);
    }
    return 0;
}

}  // namespace

// The lambda captures nothing; it only puts RunReportingWarnings around RunPictureInfo, so that
// the reader's warnings are told and can count towards the exit status.
extern const C_TOOL_COMMAND kPictureInfoCommand = {
    "picture-info",
    "print a picture's size and depth as the engine reads it",
    "usage: vorntool picture-info FILE\n"
    "\n"
    "Reads FILE with the engine's picture loader, which chooses by the first letter after the\n"
    "last '.' of the name: B the engine's BMP reader, T its TGA reader, any other letter JPEG\n"
    "or PNG by content. Prints {\"width\":W,\"height\":H,\"bits\":B}; B is 24 or 32.\n"
    "What the reader could not read is told on stderr, one line each (FILE: offset N: what);\n"
    "a file that is not of its kind is refused in one line. Exit status 1 when FILE cannot\n"
    "be read or the loader refuses it; with --strict, also on any warning.\n",
    [](int argc, char** argv) { return RunReportingWarnings(argc, argv, RunPictureInfo); },
};

// Wrapped like picture-info. A warning does not stop RunPictureConvert itself, so with --strict
// the exit status can be 1 although OUT was written.
extern const C_TOOL_COMMAND kPictureConvertCommand = {
    "picture-convert",
    "write a picture as the engine reads it to an RGBA PNG",
    "usage: vorntool picture-convert IN OUT.png\n"
    "\n"
    "Reads IN with the engine's picture loader (see vorntool picture-info --help) and writes\n"
    "the picture it gives as an 8-bit RGBA PNG: 24-bit pictures opaque, 32-bit pictures with\n"
    "the file's alpha. OUT is replaced through a temporary file. When IN cannot be read or\n"
    "the loader refuses it: its reason on stderr, exit status 1, and no output file. With\n"
    "--strict, any warning of the reader makes the exit status 1.\n",
    [](int argc, char** argv) { return RunReportingWarnings(argc, argv, RunPictureConvert); },
};
