#pragma once
// Where the model files named by a morph file lie: a character's morph targets always come
// from that character's base folder, even when the morph file naming them lies in a level
// folder. Installed in the render context as the morph reader's rule at start-up.

#include <string>
#include <string_view>

// NAME: the target file named; FOLDER: the morph file's folder with its trailing separator;
// MORPH_PATH: the morph file's path. Inside a level folder of a data tree ("evel" and "ata"
// in FOLDER, case-sensitive), a NAME beginning with "M_Zimpet", "M_Ravosh" or "M_Quimbel" (any
// case), or else a MORPH_PATH containing "impet", "avosh" or "uimbel", goes to the data root's
// "Base\Zimpet\", "Base\Ravosh\" or "Base\Quimbel\"; everything else to FOLDER.
std::string ResolveMorphTargetPath(std::string_view name, std::string_view folder,
                                   std::string_view morphPath);
