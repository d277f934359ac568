#pragma once
// C_CURSOR: the game's mouse pointer, a picture whose top-left corner sits at the pointer. The
// running game owns it, draws its node last with the overlay camera and gives it its kind and
// position every frame.

#include <cstdint>
#include <memory>

class C_GRO3D;
class C_RENDER_CONTEXT;

class C_CURSOR {
public:
    static constexpr int32_t kNormal = 0;
    static constexpr int32_t kHolding = 1;
    static constexpr int32_t kExit = 2;
    static constexpr int32_t kKindCount = 3;

    C_CURSOR();
    ~C_CURSOR();
    C_CURSOR(const C_CURSOR&) = delete;
    C_CURSOR& operator=(const C_CURSOR&) = delete;

    // Loads the picture of each kind in CONTEXT; a kind whose picture is missing draws nothing.
    void LoadPictures(C_RENDER_CONTEXT& context);
    // Kinds outside 0 .. 2 are ignored.
    void SetKind(int32_t kind);
    // Puts the pointer at (X, Y), kept inside the clip rectangle: a pointer the window reports
    // outside the frame (while a button is held past its edge) stays on its edge.
    void SetPosition(int32_t x, int32_t y);
    // The rectangle the pointer's position stays in: X1 <= x < X2, Y1 <= y < Y2; the 1024 x 768
    // frame by default. An empty rectangle is ignored.
    void SetClip(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

    int32_t Kind() const { return m_kind; }
    int32_t X() const { return m_x; }
    int32_t Y() const { return m_y; }
    // The node to draw; it owns the pictures.
    C_GRO3D* Node() const { return m_node.get(); }
    // The picture node of KIND (owned by the cursor's node), or null.
    const C_GRO3D* Picture(int32_t kind) const;
    bool HasPicture(int32_t kind) const { return Picture(kind) != nullptr; }

private:
    void ShowKind();

    std::unique_ptr<C_GRO3D> m_node;
    C_GRO3D* m_pictures[kKindCount] = {};
    int32_t m_kind = kNormal;
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_clip[4] = {0, 0, 1024, 768};
};
