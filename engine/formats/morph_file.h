#pragma once
// Morph files: the target models of a morph, by file name, and its keys. Reading one loads
// every target model through the model front door.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class C_MORPH;
class C_RENDER_CONTEXT;

// Where the model file NAME named by a morph file lies, given the morph file's folder (with
// its trailing separator) and path. The application installs its rule; null restores the
// default (folder + name).
using F_MORPH_TARGET_PATH = std::string (*)(std::string_view name, std::string_view folder,
                                            std::string_view morphPath);
void SetMorphTargetPathRule(F_MORPH_TARGET_PATH rule);
// The path under the installed rule (or the default).
std::string MorphTargetPath(std::string_view name, std::string_view folder,
                            std::string_view morphPath);

// Reads the morph file PATH (a game path), the textures of its targets made in CONTEXT; null
// when it cannot be read or stops before MorphKeyNumber.
std::unique_ptr<C_MORPH> ReadMorphFile(C_RENDER_CONTEXT& context, const char* path);
// The same over TEXT of LENGTH bytes (not kept) read as the file PATH.
std::unique_ptr<C_MORPH> ReadMorphText(C_RENDER_CONTEXT& context, std::string_view path,
                                       const char* text, uint32_t length);
