#pragma once
// The model front door: picks the reader of a model file by its extension. The caller owns
// the tree returned; null means the file could not be read or its kind is not known.

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/formats/model_parts.h"

class C_GRO3D;
class C_RENDER_CONTEXT;

// The reader an extension names (the text after the last '.').
enum class E_MODEL_KIND : uint8_t { kNone, kXFile, k3ds, kMd2, kXml };
E_MODEL_KIND ModelKind(std::string_view path);

// Loads PATH (a game path) with the PARTS asked for, its textures made in CONTEXT.
std::unique_ptr<C_GRO3D> LoadModel(C_RENDER_CONTEXT& context, const char* path,
                                   C_MODEL_PARTS parts);
// As LoadModel; for a .x file that is missing, its .vz form (same name, extension replaced)
// is decompressed and read.
std::unique_ptr<C_GRO3D> LoadModelOrCompressed(C_RENDER_CONTEXT& context, const char* path,
                                               C_MODEL_PARTS parts);
// Reads .x TEXT of LENGTH bytes (not kept) as if it were the file FILE_NAME.
std::unique_ptr<C_GRO3D> ParseXText(C_RENDER_CONTEXT& context, std::string_view fileName,
                                    const char* text, uint32_t length, C_MODEL_PARTS parts);
