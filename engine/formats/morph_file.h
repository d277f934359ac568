#pragma once
// Morph files: the target models of a morph, by file name, and its keys. Reading one loads
// every target model through the model front door.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class C_MORPH;
class C_RENDER_CONTEXT;

// Where the model file NAME named by the morph file MORPH_PATH lies (FOLDER: its folder with
// the trailing separator), under CONTEXT's rule; without one, FOLDER + NAME.
std::string MorphTargetPath(const C_RENDER_CONTEXT& context, std::string_view name,
                            std::string_view folder, std::string_view morphPath);

// Reads the morph file PATH (a game path), the textures of its targets made in CONTEXT; null
// when it cannot be read or stops before MorphKeyNumber.
std::unique_ptr<C_MORPH> ReadMorphFile(C_RENDER_CONTEXT& context, const char* path);
// The same over TEXT of LENGTH bytes (not kept) read as the file PATH.
std::unique_ptr<C_MORPH> ReadMorphText(C_RENDER_CONTEXT& context, std::string_view path,
                                       const char* text, uint32_t length);
