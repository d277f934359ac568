#pragma once
// Whole-file reads and atomic whole-file writes on native paths (no name resolving here).
// Every write of a user's file goes through WriteFileAtomically, so a crash or a full disk
// leaves either the old file or the new one, never a mixture.

#include <string>
#include <string_view>

namespace platform {

// Reads the whole file at NATIVE_PATH into OUT. False (OUT emptied) when it cannot be opened
// or read, or when it is not a regular file.
bool ReadWholeFile(const std::string& nativePath, std::string& out);

// Replaces the file at NATIVE_PATH by DATA: writes a temporary file in the same folder, syncs
// it, renames it over the target and syncs the folder. An existing file keeps its permission
// bits; a symbolic link stays, and the file it names is replaced. False when any step failed:
// the old file (if any) is then unchanged and no temporary file is left, except after a failed
// sync of the folder, which comes after the rename. The folder must exist.
bool WriteFileAtomically(const std::string& nativePath, std::string_view data);

// The folder part of a native path: up to its last '/' ("/" for a file of the root, "." when
// the path has no '/').
std::string ParentFolder(const std::string& path);

// Creates FOLDER and its missing parents (like mkdir -p). True when it exists afterwards.
bool CreateFolders(const std::string& folder);

}  // namespace platform
