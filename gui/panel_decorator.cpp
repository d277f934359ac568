/*
 * Builds one coloured quad as a child node of a window, inset by four margins. SetMargins and
 * SetColours just store values that CreateFrame reads, so they have to be called before the frame
 * is created.
 */
#include "gui/panel_decorator.h"

#include <memory>

#include "engine/render/mesh.h"
#include "engine/render/quad.h"
#include "gui/window.h"

void C_PANEL_DECORATOR::SetMargins(int32_t a, int32_t b, int32_t c, int32_t d) {
    m_margins[0] = a;
    // SetMargins(16) gives 16 on all four sides; SetMargins(4, 8) gives left 4, top 8, right 4,
    // bottom 8.
    m_margins[1] = b > 0 ? b : a;
    m_margins[2] = c > 0 ? c : a;
    m_margins[3] = d > 0 ? d : m_margins[1];
}

void C_PANEL_DECORATOR::SetColours(int32_t a, int32_t b, int32_t c, int32_t d) {
    const auto colour = [](int32_t v) { return static_cast<uint32_t>(v); };
    if (c == -1) {
        const uint32_t bottom = colour(b == -1 ? a : b);
        m_colours[0] = m_colours[1] = colour(a);
        m_colours[2] = m_colours[3] = bottom;
        return;
    }
    m_colours[0] = colour(a);
    m_colours[1] = colour(b);
    m_colours[2] = colour(c);
    m_colours[3] = colour(d == -1 ? a : d);
}

void C_PANEL_DECORATOR::CreateFrame(C_TOP_WINDOW& window) {
    window.PlaceNode(window.Left(), window.Top());
    const float w = window.Width() - static_cast<float>(m_margins[0] + m_margins[2]);
    const float h = window.Height() - static_cast<float>(m_margins[1] + m_margins[3]);
    // The negated comparisons also reject NaN, and the upper bound keeps the casts to uint32_t
    // below in range.
    if (!(w >= 1.0f) || !(h >= 1.0f) || w > 65536.0f || h > 65536.0f) {
        return;  // nothing left inside the margins
    }
    auto panel = std::make_unique<C_GRO3D>();
    panel->SetName("Panel");
    C_QUAD_MESH* quad = C_QUAD_MESH::New();
    quad->SetSize(static_cast<uint32_t>(w), static_cast<uint32_t>(h));
    quad->SetColors(m_colours);
    panel->SetMesh(quad);
    panel->AddOwnedResource(new C_MESH_HOLDER(quad));
    panel->LocalMatrix().SetTranslation(
        {static_cast<float>(m_margins[0]), static_cast<float>(m_margins[1]), 0.0f});
    panel->Attach(&window);
    // The window takes over ownership here; until then the unique_ptr holds the panel.
    window.AddOwnedChild(panel.release());
}

void C_PANEL_DECORATOR::DestroyFrame(C_TOP_WINDOW& window) {
    window.DeleteVisualChildren();
}
