// A whole level folder loaded from arbitrary bytes, then looked up as the game does after a
// click: every file of the set can be there or not, sound or broken, so the parts meet each
// other's faults (grounds naming scene parts, passages naming landmarks, a click map of
// another size than the screen).
//
// The input is a list of records: one byte choosing the file, two bytes (little-endian) of
// length, then the file's bytes. Files of the ".vz" form are compressed on the way, so the
// fuzzer works on their plain text. A file named twice keeps its last record.

#include <ftw.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/recording_device.h"
#include "engine/render/render_context.h"
#include "engine/render/view.h"
#include "io/vz_codec.h"
#include "level/vorn_level.h"

namespace {

constexpr const char* kFiles[] = {
    "Screen.bmp",  "Roads.VRD",    "Level.x",      "zLevel.x",     "Cam.vz",     "Lights.vz",
    "AAE.grL",     "recalage.vni", "passages.vni", "zones&p.gtm",  "Click.vz",   "Sounds.arL",
    "Grounds.vni", "gLevel.x",     "cLevel.x",     "AAE/marker.x", "AAE/walk.x",
};
constexpr size_t kFileCount = sizeof kFiles / sizeof kFiles[0];

bool EndsWithVz(const std::string& name) {
    return name.size() > 3 && name.compare(name.size() - 3, 3, ".vz") == 0;
}

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
    return ::remove(path);
}

// The folder every input is written to, made once and emptied between inputs.
const std::string& Folder() {
    static const std::string folder = [] {
        char name[] = "/tmp/vorn_fuzz_level_XXXXXX";
        const char* made = ::mkdtemp(name);
        return made ? std::string(made) : std::string("/tmp");
    }();
    return folder;
}

void Empty(const std::string& folder) {
    ::nftw(folder.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
    ::mkdir(folder.c_str(), 0700);
    ::mkdir((folder + "/AAE").c_str(), 0700);
}

void Write(const std::string& path, const uint8_t* data, size_t size) {
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        if (size != 0) {
            std::fwrite(data, 1, size, file);
        }
        std::fclose(file);
    }
}

// The render context of every run, with its screen-sized view made once.
C_RENDER_CONTEXT& Context() {
    static C_RENDER_CONTEXT context;
    if (!context.View()) {
        C_VIEW_SETTINGS settings;
        settings.width = 1024;
        settings.height = 768;
        if (C_VIEW* view = context.CreateView(std::make_unique<C_RECORDING_DEVICE>(), settings)) {
            view->SetReady(true);
        }
    }
    return context;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& folder = Folder();
    Empty(folder);
    size_t at = 0;
    while (at + 3 <= size) {
        const std::string name = kFiles[data[at] % kFileCount];
        const size_t length = std::min<size_t>(data[at + 1] | data[at + 2] << 8, size - at - 3);
        const uint8_t* bytes = data + at + 3;
        at += 3 + length;
        const std::string path = folder + "/" + name;
        if (EndsWithVz(name)) {
            std::vector<uint8_t> packed;
            if (Compress(bytes, static_cast<uint32_t>(length), &packed)) {
                Write(path, packed.data(), packed.size());
            }
        } else {
            Write(path, bytes, length);
        }
    }

    C_RENDER_CONTEXT& context = Context();
    C_VORN_LEVEL level(context);
    level.Load(context.View(), folder);
    for (const int32_t y : {0, 200, 384, 767, 768, -1}) {
        for (const int32_t x : {0, 300, 512, 1023, 1024, -1}) {
            (void)level.ZoneNameAt(x, y);
            C_VECTOR3 point;
            level.GroundPointAt(x, y, (x + y) % 2 == 0, &point);
        }
    }
    (void)level.FindLandmark("A");
    (void)level.FindSound("Door");
    level.ManageBackground(1000);
    return 0;
}
