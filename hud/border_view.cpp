/*
 * Turns the border's state into scene nodes under a root, in view pixels of a 1024 by 768 screen.
 * Update condenses the state into one signature text and returns early while root and signature
 * are unchanged. Otherwise it discards the whole node tree and Build makes a new one through
 * AddPanel and AddText, so nothing is patched in place. The font holds a target node while
 * drawing, and that target is dropped before the nodes it could point at are destroyed.
 */
#include "hud/border_view.h"

#include "engine/render/mesh.h"
#include "engine/render/quad.h"
#include "engine/render/texture.h"
#include "engine/scene/gro3d.h"
#include "hud/border.h"
#include "text/interface_texts.h"
#include "text/object_catalogue.h"

namespace {

constexpr int32_t kViewWidth = 1024;
constexpr int32_t kViewHeight = 768;
constexpr int32_t kTitleY = 8;
constexpr const char* kLoadingKey = "CHARGEMENT";
constexpr const char* kClickForNextKey = "CLICK4SUITE";

void Translate(C_NODE& node, int32_t x, int32_t y) {
    node.LocalMatrix().SetTranslation({static_cast<float>(x), static_cast<float>(y), 0.0f});
}

// Keeps what tells one picture of the border from another, field after field.
class C_SIGNATURE {
public:
    // The comma ends the number: without it 1 then 23 and 12 then 3 would both read 123.
    C_SIGNATURE& operator<<(int32_t value) {
        m_text += std::to_string(value);
        m_text += ',';
        return *this;
    }
    // The length goes first, so "ab" becomes "2,ab" and a text holding digits or commas cannot be
    // mistaken for the fields after it.
    C_SIGNATURE& operator<<(const std::string& text) {
        *this << static_cast<int32_t>(text.size());
        m_text += text;
        return *this;
    }
    // Moves the text out, so the object is finished with after this call.
    std::string Take() { return std::move(m_text); }

private:
    std::string m_text;
};

}  // namespace

// A failed font or icon load is not fatal: m_hasFont and HasSelectionIcon are tested before either
// is used.
C_BORDER_VIEW::C_BORDER_VIEW(C_RENDER_CONTEXT& context, int edition) : m_context(context) {
    m_hasFont = m_font.LoadEdition(context, edition);
    for (int32_t i = 0; i < kIconCount; ++i) {
        m_icons[i] = TM_REF<C_TEXTURE>::Adopt(
            C_TEXTURE::Get(context, kSelectionIcons[i], 0, C_TEXTURE::kFlagAlpha));
    }
}

C_BORDER_VIEW::~C_BORDER_VIEW() {
    Clear();
}

// The signature stays, but m_built becomes false, so the next Update rebuilds even for an
// unchanged border.
void C_BORDER_VIEW::Clear() {
    if (m_node) {
        m_font.SetTarget(nullptr);
        m_node.reset();
    }
    m_root = nullptr;
    m_built = false;
}

// Must cover whatever Build reads from the border; a field used there but left out here would keep
// a stale picture on screen. The contents of a closed window are skipped, so changes to them cause
// no rebuild.
std::string C_BORDER_VIEW::Signature(const C_VORN_BORDER& border) {
    C_SIGNATURE s;
    s << (border.IsTextWindowOpen() ? 1 : 0);
    if (border.IsTextWindowOpen()) {
        const C_BORDER_RECT& window = border.TextWindow();
        s << window.x1 << window.y1 << window.x2 << window.y2;
        for (const C_VORN_BORDER::C_TEXT_LINE& line : border.TextLines()) {
            s << line.text << line.style << line.x << line.y;
        }
    }
    s << (border.IsInventoryOpen() ? 1 : 0);
    if (border.IsInventoryOpen()) {
        const C_BORDER_RECT& window = border.InventoryWindow();
        s << window.x1 << window.y1 << window.x2 << window.y2;
        for (const C_VORN_BORDER::C_INVENTORY_ITEM& item : border.InventoryItems()) {
            s << item.object << item.count << item.x << item.y << (item.countLabel ? 1 : 0);
        }
    }
    const C_VORN_BORDER::C_CAPTION& loading = border.LoadingLabel();
    const C_VORN_BORDER::C_CAPTION& next = border.ClickForNext();
    // A caption blinked off counts the same as one that does not exist; each blink changes this
    // flag and so costs one full rebuild.
    s << (loading.shown && loading.visible ? 1 : 0) << loading.x << loading.y;
    s << (next.shown && next.visible ? 1 : 0) << next.x << next.y;
    s << border.LevelCodeLabel();
    s << border.StatusLine() << border.LevelTitle() << border.SelectionShown();
    return s.Take();
}

void C_BORDER_VIEW::Update(const C_VORN_BORDER& border, C_NODE& root) {
    std::string signature = Signature(border);
    if (m_built && m_root == &root && signature == m_signature) {
        return;
    }
    m_signature = std::move(signature);
    // Has to come before the assignment below, which destroys the old tree.
    m_font.SetTarget(nullptr);
    m_node = std::make_unique<C_GRO3D>();
    m_node->SetName("Border view");
    // The root is only the parent here; m_node keeps ownership, which is why Clear is needed
    // before the root goes.
    m_node->Attach(&root);
    m_root = &root;
    m_built = true;
    Build(border);
}

C_GRO3D* C_BORDER_VIEW::AddPanel(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour,
                                 C_TEXTURE* texture) {
    // An empty or inverted rectangle gets no panel; a negative size would wrap to a huge value in
    // the unsigned casts below.
    if (x2 <= x1 || y2 <= y1) {
        return nullptr;
    }
    auto panel = std::make_unique<C_GRO3D>();
    C_QUAD_MESH* quad = C_QUAD_MESH::New();
    quad->SetSize(static_cast<uint32_t>(x2 - x1), static_cast<uint32_t>(y2 - y1));
    quad->SetColor(colour);
    if (texture != nullptr) {
        quad->SetQuadTexture(texture, false, 0);
    }
    panel->SetMesh(quad);
    panel->AddOwnedResource(new C_MESH_HOLDER(quad));
    Translate(*panel, x1, y1);
    C_GRO3D* added = panel.get();
    panel->Attach(m_node.get());
    // The view's node now owns the panel, so the returned pointer dies with the next rebuild or
    // Clear.
    m_node->AddOwnedChild(panel.release());
    return added;
}

void C_BORDER_VIEW::AddText(const std::string& text, int32_t x, int32_t y, bool centre) {
    // Empty texts end here, so callers can pass an absent title or status line without a test.
    if (!m_hasFont || text.empty()) {
        return;
    }
    // A text 101 pixels wide centred on 512 starts at 512 - 50 = 462.
    if (centre) {
        x -= m_font.TextWidth(text) / 2;
    }
    auto line = std::make_unique<C_GRO3D>();
    m_font.Draw(line.get(), text, x, y);
    m_font.SetTarget(nullptr);
    line->Attach(m_node.get());
    m_node->AddOwnedChild(line.release());
}

// Expects the fresh, empty m_node that Update has just made; it only adds to it.
void C_BORDER_VIEW::Build(const C_VORN_BORDER& border) {
    if (border.IsTextWindowOpen()) {
        const C_BORDER_RECT& window = border.TextWindow();
        AddPanel(window.x1, window.y1, window.x2, window.y2, kTextPanelColour);
        for (const C_VORN_BORDER::C_TEXT_LINE& line : border.TextLines()) {
            const int32_t y = window.y1 + line.y;
            const int32_t width = m_hasFont ? m_font.TextWidth(line.text) : 0;
            int32_t x = window.x1 + line.x;
            if (line.style == C_VORN_BORDER::kAlignCentre) {
                x = (window.x1 + window.x2 - width) / 2;
            } else if (line.style == C_VORN_BORDER::kAlignRight) {
                x = window.x2 - line.x - width;
            }
            AddText(line.text, x, y);
        }
    }
    if (border.IsInventoryOpen()) {
        const C_BORDER_RECT& window = border.InventoryWindow();
        AddPanel(window.x1, window.y1, window.x2, window.y2, kInventoryPanelColour);
        constexpr int32_t side = C_VORN_BORDER::kInventorySlotSide;
        for (const C_VORN_BORDER::C_INVENTORY_ITEM& item : border.InventoryItems()) {
            const int32_t x = window.x1 + item.x;
            const int32_t y = window.y1 + item.y;
            // With a side of 64 and an inset of 4 the background is 56 pixels square, and the icon
            // below, inset twice, is 48.
            AddPanel(x + kSlotInset, y + kSlotInset, x + side - kSlotInset, y + side - kSlotInset,
                     kSlotColour);
            // An object without an icon still shows its slot background and count.
            if (C_TEXTURE* icon = g_objectCatalogue.ObjectIcon(item.object)) {
                AddPanel(x + 2 * kSlotInset, y + 2 * kSlotInset, x + side - 2 * kSlotInset,
                         y + side - 2 * kSlotInset, 0xFFFFFFFFu, icon);
            }
            if (item.countLabel) {
                AddText("x" + std::to_string(item.count), x + side / 2, y + side - 20, true);
            }
        }
    }
    const C_VORN_BORDER::C_CAPTION& loading = border.LoadingLabel();
    if (loading.shown && loading.visible) {
        AddText(g_interfaceTexts.InterfaceText(kLoadingKey), kViewWidth / 2, loading.y, true);
    }
    const C_VORN_BORDER::C_CAPTION& next = border.ClickForNext();
    if (next.shown && next.visible) {
        // Under the lines of a text window with texts waiting, else at the foot of the screen.
        const char* text = g_interfaceTexts.InterfaceText(kClickForNextKey);
        if (border.IsTextWindowOpen()) {
            // Right-aligned, its x the right margin.
            const C_BORDER_RECT& window = border.TextWindow();
            const int32_t width = m_hasFont ? m_font.TextWidth(text) : 0;
            AddText(text, window.x2 - next.x - width, window.y1 + next.y);
        } else {
            AddText(text, kViewWidth / 2, next.y, true);
        }
    }
    if (!border.LevelCodeLabel().empty()) {
        AddText(border.LevelCodeLabel(), kViewWidth / 2, 660, true);
    }
    AddText(border.LevelTitle(), kViewWidth / 2, kTitleY, true);
    AddText(border.StatusLine(), C_VORN_BORDER::kStatusX, C_VORN_BORDER::kStatusY);
    const int32_t shown = border.SelectionShown();
    // Rejects -1, indices past the last icon and icons that failed to load, so the lookup and
    // dereference below are valid.
    if (HasSelectionIcon(shown)) {
        C_TEXTURE* icon = m_icons[shown].Get();
        // A 128 pixel wide icon is drawn 64 wide from x = 1024 - 32 - 64 = 928 to 992.
        const int32_t width = static_cast<int32_t>(icon->Width() / 2);
        const int32_t height = static_cast<int32_t>(icon->Height() / 2);
        const int32_t x = kViewWidth - 32 - width;
        const int32_t y = kViewHeight - 32 - height;
        AddPanel(x, y, x + width, y + height, 0xFFFFFFFFu, icon);
    }
}
