#pragma once
// Reader of XML mesh files: a root node whose extra meshes are the file's submeshes, each with
// its faces, positions, normals, texture coordinates (per face corner) and bone assignments
// (filled to four influences per vertex). Materials and skeletons are not read.
//
// Ownership: the caller owns (deletes) the root; the meshes are kept by its owned resources.

#include <cstdint>
#include <memory>
#include <string_view>

class C_GRO3D;

// Reads LENGTH characters at TEXT (not kept). Null when the text opens no `mesh` element.
// Reading ends at the closing `mesh`, the end of the text or a token of kMaxXmlToken
// characters or more. A value that is missing or not a number drops its element; faces that
// name a vertex the submesh does not have are dropped; normals whose count differs from the
// positions' are dropped; a bone assignment past bone 255, past the vertices or beyond a
// vertex's fourth influence is dropped. Told on the warning channel as faults of the file
// FILE_NAME: unknown elements (skipped) and elements dropped for a missing value, at their
// line; faces, normals and bone assignments dropped; a token that ends the reading; a text that
// ends inside the mesh. An empty text or one without a `mesh` element is refused in one line.
std::unique_ptr<C_GRO3D> ReadXmlMesh(const char* text, uint32_t length,
                                     std::string_view fileName = {});

// Tokens of this many characters or more end the reading.
inline constexpr uint32_t kMaxXmlToken = 256;
