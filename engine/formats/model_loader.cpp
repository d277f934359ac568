/*
 * Loads a model file by mapping its path to a kind and calling that kind's entry in a table of
 * loader functions. The .x loader hands the path to its reader; the others read the whole file
 * into memory and pass the bytes on, and the block is freed once the tree is built. Callers that
 * may have compressed .x resources take a separate route, which opens the text first and parses it
 * from memory. Nothing here keeps state between calls.
 */
#include "engine/formats/model_loader.h"

#include <array>
#include <memory>

#include "engine/formats/model_3ds.h"
#include "engine/formats/model_md2.h"
#include "engine/formats/model_xml.h"
#include "engine/formats/xfile_reader.h"
#include "engine/scene/gro3d.h"
#include "io/file_stream.h"
#include "io/stream.h"
#include "io/vz_codec.h"

namespace {

// The one loader that uses PARTS. The reader lives only for this call, so the tree is taken out of
// it before it goes.
std::unique_ptr<C_GRO3D> LoadXFile(C_RENDER_CONTEXT& context, const char* path,
                                   C_MODEL_PARTS parts) {
    const std::unique_ptr<C_XFILE_READER> reader = C_XFILE_READER::LoadFile(context, path, parts);
    return reader ? reader->TakeRoot() : nullptr;
}

// Fills the slot of kNone, so an unknown kind gives null without a test in LoadModel.
std::unique_ptr<C_GRO3D> LoadNothing(C_RENDER_CONTEXT&, const char*, C_MODEL_PARTS) {
    return nullptr;
}

// The other formats are always read with their geometry; they carry no key tracks.
std::unique_ptr<C_GRO3D> Load3ds(C_RENDER_CONTEXT& context, const char* path, C_MODEL_PARTS) {
    const std::unique_ptr<C_MEMORY_BLOCK> file = LoadWholeFile(path);
    return file ? Read3dsModel(context, file->Data(), file->Size(), path) : nullptr;
}

std::unique_ptr<C_GRO3D> LoadMd2(C_RENDER_CONTEXT& context, const char* path, C_MODEL_PARTS) {
    const std::unique_ptr<C_MEMORY_BLOCK> file = LoadWholeFile(path);
    return file ? ReadMd2Model(context, file->Data(), file->Size(), path) : nullptr;
}

// CONTEXT goes unused, as this reader takes none; PATH only names the file to it.
std::unique_ptr<C_GRO3D> LoadXml(C_RENDER_CONTEXT&, const char* path, C_MODEL_PARTS) {
    const std::unique_ptr<C_MEMORY_BLOCK> file = LoadWholeFile(path);
    return file ? ReadXmlMesh(reinterpret_cast<const char*>(file->Data()), file->Size(), path)
                : nullptr;
}

using F_MODEL_LOADER = std::unique_ptr<C_GRO3D> (*)(C_RENDER_CONTEXT& context, const char* path,
                                                    C_MODEL_PARTS parts);

// Indexed by the value of E_MODEL_KIND, so the entries must stand in the order of the enum.
constexpr std::array<F_MODEL_LOADER, 5> kLoaders = {
    LoadNothing,  // kNone
    LoadXFile,    // kXFile
    Load3ds,      // k3ds
    LoadMd2,      // kMd2
    LoadXml,      // kXml
};
// Catches a kind added without a loader as long as kXml stays the last one; it can't catch entries
// in the wrong order.
static_assert(kLoaders.size() == static_cast<size_t>(E_MODEL_KIND::kXml) + 1);

}  // namespace

// Goes by the first letter of the extension, and by the second for X: "a.md2" gives kMd2, "a.x"
// kXFile, "a.xml" kXml and "a.xyz" kNone.
E_MODEL_KIND ModelKind(std::string_view path) {
    const size_t dot = path.rfind('.');
    // A path ending in its dot has no extension either; this also makes ext[0] below valid.
    if (dot == std::string_view::npos || dot + 1 >= path.size()) {
        return E_MODEL_KIND::kNone;
    }
    const std::string_view ext = path.substr(dot + 1);
    const char first = ext[0];
    if (first == '3') {
        return E_MODEL_KIND::k3ds;
    }
    if (first == 'M' || first == 'm') {
        return E_MODEL_KIND::kMd2;
    }
    if (first == 'O' || first == 'o') {
        return E_MODEL_KIND::kXml;
    }
    if (first == 'X' || first == 'x') {
        if (ext.size() == 1) {
            return E_MODEL_KIND::kXFile;
        }
        if (ext[1] == 'M' || ext[1] == 'm') {
            return E_MODEL_KIND::kXml;
        }
    }
    return E_MODEL_KIND::kNone;
}

std::unique_ptr<C_GRO3D> LoadModel(C_RENDER_CONTEXT& context, const char* path,
                                   C_MODEL_PARTS parts) {
    // Must come before ModelKind, since a string_view can't be made from a null pointer.
    if (path == nullptr) {
        return nullptr;
    }
    return kLoaders[static_cast<size_t>(ModelKind(path))](context, path, parts);
}

std::unique_ptr<C_GRO3D> ParseXText(C_RENDER_CONTEXT& context, std::string_view fileName,
                                    const char* text, uint32_t length, C_MODEL_PARTS parts) {
    C_XFILE_READER reader(context, fileName);
    reader.Parse(text, length, parts);
    return reader.TakeRoot();
}

std::unique_ptr<C_GRO3D> LoadModelOrCompressed(C_RENDER_CONTEXT& context, const char* path,
                                               C_MODEL_PARTS parts) {
    if (path == nullptr) {
        return nullptr;
    }
    // Only text .x resources are stored compressed.
    if (ModelKind(path) != E_MODEL_KIND::kXFile) {
        return LoadModel(context, path, parts);
    }
    // The block has to outlive the parse below, which reads straight from it.
    const std::unique_ptr<C_MEMORY_BLOCK> text = OpenPlainOrCompressed(path);
    if (!text || !C_XFILE_READER::IsTextFile(path, reinterpret_cast<const char*>(text->Data()),
                                             text->Size())) {
        return nullptr;
    }
    // PATH is passed as asked for, even when the text came from the compressed form.
    return ParseXText(context, path, reinterpret_cast<const char*>(text->Data()), text->Size(),
                      parts);
}
