#pragma once
// C_XFILE_READER: reads a DirectX text file (.x) into a tree of C_GRO3D nodes with meshes,
// materials, textures, skins, bones and animation tracks. One reader per load: Parse once,
// then take the root. Bad or cut data ends the parse; what was read before stays in the tree.
// What the reader skips or stops at is told on the warning channel (io/warnings.h) with the
// file name and line.
//
// Ownership: the reader owns the root until TakeRoot. In the tree every frame is owned by the
// node above it (bones by the nearest drawable node above them), meshes by their frame
// (C_MESH_HOLDER), tracks by the node they animate, used materials by the root.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/ref_counted.h"
#include "engine/formats/model_parts.h"
#include "engine/math/math.h"

class C_GRO3D;
class C_NODE;
class C_BONE;
class C_MESH;
class C_MATERIAL;
class C_ANIM_TRACK;
class C_TEXT_SCANNER;
class C_RENDER_CONTEXT;

class C_XFILE_READER {
public:
    // Tokens of this many characters or more end the parse.
    static constexpr uint32_t kMaxToken = 512;
    // Frames nested deeper than this end the parse.
    static constexpr uint32_t kMaxFrameLevels = 256;
    // Name of a frame written without one.
    static constexpr const char* kUnnamed = "<unnamed>";

    // FILE_NAME is the path the text came from: its folder is the base of texture names.
    // Textures are made in CONTEXT.
    C_XFILE_READER(C_RENDER_CONTEXT& context, std::string_view fileName);
    ~C_XFILE_READER();
    C_XFILE_READER(const C_XFILE_READER&) = delete;
    C_XFILE_READER& operator=(const C_XFILE_READER&) = delete;

    // Reads TEXT (not kept) into the tree, with the PARTS asked for. A reader parses one text.
    void Parse(const char* text, uint32_t length, C_MODEL_PARTS parts);
    // The tree read, handed to the caller (null after the first call).
    std::unique_ptr<C_GRO3D> TakeRoot();

    // Reads the file PATH (a game path) whole and parses it; null when it cannot be read.
    static std::unique_ptr<C_XFILE_READER> LoadFile(C_RENDER_CONTEXT& context, const char* path,
                                                    C_MODEL_PARTS parts);

    // Whether TEXT, read from the file FILE_NAME, is a text .x file: it begins with "xof " and
    // its format word is not that of the binary or compressed forms. A refusal is told on the
    // warning channel ("FILE: a binary .x file; only the text form is read").
    static bool IsTextFile(std::string_view fileName, const char* text, uint32_t length);

    // The path a texture name of the file FILE_NAME resolves to: the file's folder (up to its
    // last backslash or slash) and the name; empty when the file name has no folder.
    static std::string TexturePath(std::string_view fileName, std::string_view textureName);

private:
    struct C_FRAME;
    struct C_MESH_DATA;
    class C_TOKENS;

    // A warning at the line of the reading position.
    [[gnu::format(printf, 2, 3)]] void Warn(const char* format, ...);
    // After the handler of BLOCK: a token it read as a number that is none, and where the
    // reading stopped inside it.
    void ReportSkipped(const char* block);
    // After the last token: a reading that stopped or a block left open.
    void ReportEnd();

    // Block handlers; each reads its block as far as it is sound.
    void ReadFrame();
    void ReadFrameTransform();
    void ReadMaterial();
    // Reads a material's name, opening brace, colours and texture file into a new material,
    // leaving the block's closing brace unread; null when the block does not open.
    C_MATERIAL* ReadMaterialBlock();
    // Reads a block's optional name and its opening brace; false when there is none (a closing
    // brace met instead is left for the caller).
    bool OpenBlock();
    // Reads one record of a face list; only a polygon's first triangle is kept. False when the
    // record is cut off or not a number.
    bool ReadFaceRecord(int32_t index[3]);
    void ReadMesh();
    void ReadMaterialList();
    void ReadNormals();
    void ReadTexCoords();
    void ReadSkinWeights();
    void ReadAnimation();
    bool ReadAnimationKey(C_ANIM_TRACK* track);
    // Skips a block whole: an optional name, then its braces with everything inside.
    void SkipBlock();
    // Skips tokens until OPEN braces more have closed than opened.
    void SkipRest(int32_t open);

    // After the parse, in this order.
    void FillSkins();
    void ReplaceBones();
    void OrderSkeletons();
    void SplitMaterials();
    void HandOverMeshesAndTracks();
    void LoadTextures(C_NODE* node);
    void KeepUsedMaterials();

    C_GRO3D* FrameNode(size_t frame) const;
    C_MESH_DATA* CurrentMesh() const;
    C_MATERIAL* FindMaterial(const std::string& name) const;
    // Whether FRAME shows MESH, as its main mesh or one of its extra ones.
    static bool Shows(const C_GRO3D* frame, const C_MESH* mesh);

    C_RENDER_CONTEXT& m_context;
    std::string m_fileName;
    std::unique_ptr<C_GRO3D> m_root;
    C_TOKENS* m_tokens = nullptr;  // during Parse only
    bool m_parsed = false;
    bool m_endReported = false;
    bool m_geometry = false;
    bool m_animation = false;
    bool m_geometrySwitch = true;
    int32_t m_depth = 0;
    int32_t m_previousFrameDepth = -1;
    size_t m_currentFrame = 0;  // index into m_frames; 0 is the root

    std::vector<C_FRAME> m_frames;
    std::unordered_map<std::string, size_t> m_frameMap;
    // Materials in creation order, each with the reader's reference until the end.
    std::vector<TM_REF<C_MATERIAL>> m_materials;
    std::unordered_map<std::string, C_MATERIAL*> m_materialMap;
    std::unordered_map<const C_MATERIAL*, std::string> m_textureNames;
    std::unordered_map<std::string, uint32_t> m_boneIndices;
    std::unordered_map<std::string, C_MATRIX> m_offsetMatrices;
    std::unordered_map<uint32_t, C_BONE*> m_boneMap;
    // In reading order; the steps after parsing meet the newest mesh first, so they walk it
    // backwards.
    std::vector<std::unique_ptr<C_MESH_DATA>> m_meshes;
    // Tracks with the frame they were read for, owned here until handed over.
    std::vector<std::pair<size_t, std::unique_ptr<C_ANIM_TRACK>>> m_tracks;
};
