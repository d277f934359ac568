#pragma once
// C_BITMAP_FONT: the font all interface text is drawn with. Its glyphs are cut from one picture
// (a strip of glyphs side by side, separated by background columns), mapped to byte values, and
// drawn as copies of small textured quad nodes placed under a target node (a label, the status
// line). One font is shared by every window; it owns its glyph nodes, the target owns the copies.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

class C_GRO3D;
class C_PICTURE;
class C_RENDER_CONTEXT;

// A range of byte values FIRST .. LAST (inclusive) that takes the next glyphs of a strip.
struct C_FONT_RANGE {
    uint8_t first;
    uint8_t last;
};

// The glyph strip of an edition and the byte ranges it maps, in strip order.
struct C_FONT_EDITION {
    int edition;
    const char* strip;  // a game path
    std::span<const C_FONT_RANGE> ranges;
};

// The strip and ranges of edition 1, 2 or 5; null for any other edition.
const C_FONT_EDITION* FontEdition(int edition);

class C_BITMAP_FONT {
public:
    static constexpr uint32_t kByteCount = 256;
    // The game's font (made by the border): its spacing, scale, space width and nominal size.
    static constexpr int32_t kGameSpacing = 1;
    static constexpr float kGameScale = 1.0f;
    static constexpr int32_t kGameSpaceWidth = 12;
    static constexpr float kGameNominalSize = 12.0f;
    // The ink box of a strip must be this many rows high.
    static constexpr uint32_t kMinInkRows = 2;
    static constexpr uint32_t kMaxInkRows = 512;

    explicit C_BITMAP_FONT(int32_t spacing = kGameSpacing, float scale = kGameScale,
                           int32_t spaceWidth = kGameSpaceWidth,
                           float nominalSize = kGameNominalSize);
    ~C_BITMAP_FONT();
    C_BITMAP_FONT(const C_BITMAP_FONT&) = delete;
    C_BITMAP_FONT& operator=(const C_BITMAP_FONT&) = delete;

    // ---- glyphs ----
    // Loads the picture file STRIP (a game path) and builds its glyphs in CONTEXT. False when
    // the picture cannot be loaded or BuildGlyphs refuses it; the font then has no glyphs.
    bool LoadStrip(C_RENDER_CONTEXT& context, const char* strip);
    // Replaces every glyph by those cut from PICTURE (24 or 32 bits per pixel): glyph i of the
    // strip, counting from the left, goes to byte value i until a mapping says otherwise. At
    // most 256 glyphs are kept. False, and no glyphs, for another depth, a picture without ink
    // or an ink box outside 2 .. 512 rows. The glyph textures are made in CONTEXT, which must
    // outlive the glyphs; without a view in it the glyphs still measure but have no texture.
    bool BuildGlyphs(C_RENDER_CONTEXT& context, const C_PICTURE& picture);
    // Deletes every glyph; no byte has one afterwards.
    void FreeGlyphs();
    // The strip of EDITION with its ranges mapped (LoadStrip, then BeginMapping, MapRange for
    // each range, CommitMapping). False for an unknown edition or a strip that cannot be had.
    bool LoadEdition(C_RENDER_CONTEXT& context, int edition);

    // ---- mapping: BeginMapping, MapRange x n, CommitMapping ----
    // Empties the staged tables and restarts at the strip's first glyph.
    void BeginMapping();
    // Gives the next LAST - FIRST + 1 glyphs of the strip to bytes FIRST .. LAST. Bytes past
    // the strip's last glyph stay without one; FIRST > LAST maps nothing.
    void MapRange(uint8_t first, uint8_t last);
    // Makes the staged tables the active ones: unmapped bytes have no glyph.
    void CommitMapping();

    // ---- queries ----
    bool HasGlyph(uint8_t byte) const { return m_glyphs[byte] != nullptr; }
    // The glyph node of BYTE (owned by the font), or null.
    const C_GRO3D* Glyph(uint8_t byte) const { return m_glyphs[byte]; }
    // The advance of BYTE's glyph in pixels (0 without a glyph).
    int32_t Advance(uint8_t byte) const { return m_glyphs[byte] ? m_advances[byte] : 0; }
    // The width Draw would return for the first COUNT bytes of TEXT (all when shorter).
    int32_t TextWidth(std::string_view text, size_t count) const;
    int32_t TextWidth(std::string_view text) const { return TextWidth(text, text.size()); }

    int32_t Spacing() const { return m_spacing; }
    float Scale() const { return m_scale; }
    int32_t SpaceWidth() const { return m_spaceWidth; }
    float NominalSize() const { return m_nominalSize; }
    // Bottom minus top row of the strip's ink box; 0 before a strip was built.
    float LineHeight() const { return m_lineHeight; }
    // The side of every glyph texture and quad (a power of two); 0 before a strip was built.
    uint32_t GlyphSide() const { return m_glyphSide; }
    // Glyphs cut from the strip, mapped or not.
    uint32_t StripGlyphCount() const { return static_cast<uint32_t>(m_strip.size()); }

    // ---- drawing ----
    // The node Draw puts glyph copies under (not owned; null: Draw only measures).
    void SetTarget(C_GRO3D* target) { m_target = target; }
    C_GRO3D* Target() const { return m_target; }
    // Moves the target to (X, Y) and puts a copy of each byte's glyph under it, owned by it, at
    // the pen position: a space advances by the space width, a byte without glyph is skipped,
    // a glyph advances by its advance and the spacing. Returns the width: the pen, less the
    // last spacing when the last byte that is not a space had a glyph.
    int32_t Draw(std::string_view text, int32_t x, int32_t y);
    // SetTarget (TARGET), then Draw.
    int32_t Draw(C_GRO3D* target, std::string_view text, int32_t x, int32_t y);
    // Deletes every child of the target (its glyph copies).
    void ClearTarget();

private:
    struct C_STRIP_GLYPH {
        std::unique_ptr<C_GRO3D> node;
        int32_t advance = 0;
    };

    // Walks TEXT as Draw does and calls PLACE (byte, pen) for every glyph.
    template <class F>
    int32_t Layout(std::string_view text, F&& place) const;
    void ClearActive();

    int32_t m_spacing;
    float m_scale;
    int32_t m_spaceWidth;
    float m_nominalSize;
    float m_lineHeight = 0.0f;
    uint32_t m_glyphSide = 0;
    // The active tables, by byte value; the nodes belong to m_strip.
    C_GRO3D* m_glyphs[kByteCount] = {};
    int32_t m_advances[kByteCount] = {};
    C_GRO3D* m_target = nullptr;
    // The tables being mapped and the next strip glyph to hand out.
    C_GRO3D* m_stagedGlyphs[kByteCount] = {};
    int32_t m_stagedAdvances[kByteCount] = {};
    uint32_t m_stagingCounter = 0;
    // Every glyph cut from the strip, in strip order.
    std::vector<C_STRIP_GLYPH> m_strip;
};
