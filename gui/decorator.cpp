#include "gui/decorator.h"

#include <algorithm>
#include <memory>

#include "engine/render/mesh.h"
#include "engine/render/quad.h"
#include "gui/skin.h"
#include "gui/window.h"

namespace {

struct C_GUI_REGISTRIES {
    C_SKIN* skin = nullptr;
    std::vector<C_WINDOW_DECORATOR*> decorators;
    std::vector<C_TOP_WINDOW*> keyboard;
};

C_GUI_REGISTRIES& Registries() {
    static C_GUI_REGISTRIES registries;
    return registries;
}

C_SKIN& EmptySkin() {
    static C_SKIN skin;
    return skin;
}

}  // namespace

void SetCurrentSkin(C_SKIN* skin) {
    C_GUI_REGISTRIES& r = Registries();
    std::replace(r.decorators.begin(), r.decorators.end(), static_cast<C_WINDOW_DECORATOR*>(r.skin),
                 static_cast<C_WINDOW_DECORATOR*>(skin));
    r.decorators.erase(std::remove(r.decorators.begin(), r.decorators.end(), nullptr),
                       r.decorators.end());
    r.skin = skin;
}

C_SKIN& CurrentSkin() {
    C_SKIN* skin = Registries().skin;
    return skin ? *skin : EmptySkin();
}

void SetDecorators(C_PANEL_DECORATOR* panel) {
    C_GUI_REGISTRIES& r = Registries();
    r.decorators.clear();
    if (panel) {
        r.decorators.push_back(panel);
    }
    r.decorators.push_back(&CurrentSkin());
}

const std::vector<C_WINDOW_DECORATOR*>& Decorators() {
    C_GUI_REGISTRIES& r = Registries();
    if (r.decorators.empty()) {
        // Before any SetDecorators a top window still gets the skin's frame.
        static std::vector<C_WINDOW_DECORATOR*> skinAlone;
        skinAlone.assign(1, &CurrentSkin());
        return skinAlone;
    }
    return r.decorators;
}

const std::vector<C_TOP_WINDOW*>& KeyboardWindows() {
    return Registries().keyboard;
}

void SetKeyboardWindow(C_TOP_WINDOW* window) {
    std::vector<C_TOP_WINDOW*>& keyboard = Registries().keyboard;
    keyboard.assign(1, window);
}

void RemoveKeyboardWindow(C_TOP_WINDOW* window) {
    std::vector<C_TOP_WINDOW*>& keyboard = Registries().keyboard;
    keyboard.erase(std::remove(keyboard.begin(), keyboard.end(), window), keyboard.end());
}

// ---- the panel --------------------------------------------------------------------------------

void C_PANEL_DECORATOR::SetMargins(int32_t a, int32_t b, int32_t c, int32_t d) {
    m_margins[0] = a;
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
    window.AddOwnedChild(panel.release());
}

void C_PANEL_DECORATOR::DestroyFrame(C_TOP_WINDOW& window) {
    window.DeleteVisualChildren();
}
