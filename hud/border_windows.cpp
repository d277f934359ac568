/*
 * Turns the state held by a C_VORN_BORDER into windows, labels, icons and status glyphs under one
 * node. Update calls one Show method per part. The text, inventory, video and caption parts each
 * write what they show into a string signature, compare it with the one kept from the last call
 * and, when it differs, delete their windows and make them again. The status line and the
 * selection icons compare the plain value instead. Deleted and new windows can change what lies
 * under the pointer, so a rebuild of a top window ends with border.Refresh().
 */
#include "hud/border_windows.h"

#include <cstring>

#include "engine/render/mesh.h"
#include "engine/render/quad.h"
#include "engine/render/texture.h"
#include "engine/scene/gro3d.h"
#include "gui/decorator.h"
#include "gui/widgets.h"
#include "gui/window.h"
#include "hud/border.h"
#include "text/interface_texts.h"
#include "text/object_catalogue.h"

namespace {

constexpr const char* kLoadingKey = "CHARGEMENT";
constexpr const char* kClickForNextKey = "CLICK4SUITE";
constexpr int32_t kTitleY = 8;
constexpr int32_t kIconInset = 32;

// Keeps what tells one picture of a part from another, field after field.
class C_SIGNATURE {
public:
    // The comma closes the number, so neighbouring fields can't run together: 1 then 23 gives
    // "1,23," while 12 then 3 gives "12,3,".
    C_SIGNATURE& operator<<(int32_t value) {
        m_text += std::to_string(value);
        m_text += ',';
        return *this;
    }
    // The length goes first, so digits and commas inside a text can't pass for further fields:
    // "a,1" is written as "3,a,1".
    C_SIGNATURE& operator<<(const std::string& text) {
        *this << static_cast<int32_t>(text.size());
        m_text += text;
        return *this;
    }
    C_SIGNATURE& operator<<(const C_BORDER_RECT& rect) {
        return *this << rect.x1 << rect.y1 << rect.x2 << rect.y2;
    }
    // Moves the text out, so call it once, after the last field.
    std::string Take() { return std::move(m_text); }

private:
    std::string m_text;
};

// Translates the border's alignment into the toolkit's style bits; a value that is neither centre
// nor right gets no bit at all.
uint32_t LabelStyle(int32_t alignment) {
    switch (alignment) {
        case C_VORN_BORDER::kAlignCentre:
            return kStyleCentre;
        case C_VORN_BORDER::kAlignRight:
            return kStyleRight;
        default:
            return 0;
    }
}

}  // namespace

// The initialisers run before the body, so the root window already exists when the font and skin
// are loaded. The order in which nodes are attached below is the drawing order: status line,
// icons, then the root window.
C_BORDER_WINDOWS::C_BORDER_WINDOWS(C_RENDER_CONTEXT& context, int edition, int32_t width,
                                   int32_t height)
    : m_node(std::make_unique<C_GRO3D>()),
      m_root(
          std::make_unique<C_ROOT_WINDOW>(static_cast<float>(width), static_cast<float>(height))) {
    m_hasFont = m_font.LoadEdition(context, edition);
    m_hasSkin = m_skin.LoadSkin(context, C_SKIN::kIngameFolder);
    // The skin is installed whether or not it loaded; m_hasSkin only records the result.
    SetCurrentSkin(&m_skin);
    m_panel.SetMargins(kPanelMargin);
    m_panel.SetColours(kPanelTop, kPanelBottom);
    SetDecorators(nullptr);

    m_node->SetName("Border windows");
    auto status = std::make_unique<C_GRO3D>();
    status->SetName("Status line");
    // The raw pointer is taken before release() hands the node to m_node, and it stays good until
    // the destructor resets m_node.
    m_status = status.get();
    status->Attach(m_node.get());
    m_node->AddOwnedChild(status.release());
    for (int32_t i = 0; i < kIconCount; ++i) {
        // A missing picture leaves that character without an icon.
        m_icons[i] = TM_REF<C_TEXTURE>::Adopt(
            C_TEXTURE::Get(context, kSelectionIcons[i], 0, C_TEXTURE::kFlagAlpha));
        // m_selection[i] stays null here, which ShowSelection and SelectionNode allow for.
        if (!m_icons[i]) {
            continue;
        }
        // Integer halves of the picture's size. A picture 128 wide and 64 high gives w = 64 and h
        // = 32, and on a 1024 x 768 screen its corner lands at x = 1024 - 32 - 64 = 928, y = 768 -
        // 32 - 32 = 704.
        const uint32_t w = m_icons[i]->Width() / 2;
        const uint32_t h = m_icons[i]->Height() / 2;
        auto node = std::make_unique<C_GRO3D>();
        C_QUAD_MESH* quad = C_QUAD_MESH::New();
        quad->SetSize(w, h);
        quad->SetColor(0xFFFFFFFFu);
        quad->SetQuadTexture(m_icons[i].Get(), false, 0);
        node->SetMesh(quad);
        node->AddOwnedResource(new C_MESH_HOLDER(quad));
        node->LocalMatrix().SetTranslation(
            {static_cast<float>(width - kIconInset - static_cast<int32_t>(w)),
             static_cast<float>(height - kIconInset - static_cast<int32_t>(h)), 0.0f});
        // Icons start hidden to agree with m_selectionShown = -1: a first ShowSelection with -1
        // returns early and still shows the right thing.
        node->SetHidden(true);
        m_selection[i] = node.get();
        node->Attach(m_node.get());
        m_node->AddOwnedChild(node.release());
    }
    m_root->SetName("Border root window");
    // Attached but not added as an owned child: m_root keeps the ownership, and the destructor
    // resets it before the node.
    m_root->Attach(m_node.get());
}

C_BORDER_WINDOWS::~C_BORDER_WINDOWS() {
    // The windows go while their skin is the current one; the skin then leaves the registries
    // as it goes.
    m_root.reset();
    m_node.reset();
}

// Looks only at the direct children of the root. The captions are children too, but they are plain
// labels and drop out at the AsTopWindow test. NAME must not be null, since strcmp reads it.
C_TOP_WINDOW* C_BORDER_WINDOWS::Window(const char* name) const {
    for (C_OBJECT* child : m_root->Children()) {
        C_WINDOW* window = child->AsNode() != nullptr ? child->AsNode()->AsWindow() : nullptr;
        C_TOP_WINDOW* top = window != nullptr ? window->AsTopWindow() : nullptr;
        if (top != nullptr && std::strcmp(top->Text(), name) == 0) {
            return top;
        }
    }
    return nullptr;
}

void C_BORDER_WINDOWS::Update(C_VORN_BORDER& border, C_NODE& parent) {
    if (m_node->Parent() != &parent) {
        m_node->Attach(&parent);
    }
    // The root is set before the Show methods run, because they call border.Refresh() and the
    // border must by then be working on these windows.
    if (border.Root() != m_root.get()) {
        border.SetRoot(m_root.get());
    }
    ShowVideo(border);
    ShowText(border);
    ShowInventory(border);
    ShowCaptions(border);
    ShowStatus(border);
    ShowSelection(border);
}

// The root window owns the result; callers keep the pointer so that they can delete the window
// before making the next one. They must also cope with null, which a rectangle such as x1 = x2 =
// 100 gives.
C_TOP_WINDOW* C_BORDER_WINDOWS::MakeTopWindow(const C_VORN_BORDER& border, const char* name,
                                              int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                              bool withFont) {
    if (x2 <= x1 || y2 <= y1) {
        return nullptr;
    }
    // The decorator is a shared setting, so it is set just for the constructor call and cleared
    // right after; otherwise windows made later would be built with the panel in place.
    SetDecorators(border.Decorators() == C_VORN_BORDER::E_DECORATORS::kPanelAndSkin ? &m_panel
                                                                                    : nullptr);
    auto* window = new C_TOP_WINDOW(m_root.get(), name, static_cast<float>(x1),
                                    static_cast<float>(y1), static_cast<float>(x2),
                                    static_cast<float>(y2), withFont ? &m_font : nullptr, 0, 0);
    SetDecorators(nullptr);
    return window;
}

// A closed window has the signature "0,", while the stored signature starts empty, so the first
// call gets past the comparison even when nothing is open.
void C_BORDER_WINDOWS::ShowText(C_VORN_BORDER& border) {
    C_SIGNATURE s;
    const C_VORN_BORDER::C_CAPTION& next = border.ClickForNext();
    const bool open = border.IsTextWindowOpen();
    const bool withNext = next.shown && next.inTextWindow;
    s << (open ? 1 : 0);
    if (open) {
        s << border.TextWindow() << static_cast<int32_t>(border.Decorators());
        for (const C_VORN_BORDER::C_TEXT_LINE& line : border.TextLines()) {
            s << line.text << line.style << line.x << line.y;
        }
        // Position and presence of the caption count as a change, its blink state does not: with
        // next.visible in here, each blink would rebuild the window.
        s << (withNext ? 1 : 0) << next.x << next.y;
    }
    std::string signature = s.Take();
    if (signature == m_text.signature) {
        // The caption blinks without the window being made again (which would drop a press).
        if (m_nextLabel != nullptr) {
            m_nextLabel->SetHidden(!next.visible);
        }
        return;
    }
    // The label belongs to the window deleted below, so the pointer is cleared with it; the early
    // path above would otherwise touch a freed label.
    m_nextLabel = nullptr;
    m_text.signature = std::move(signature);
    delete m_text.window;
    m_text.window = nullptr;
    if (!open) {
        border.Refresh();
        return;
    }
    const C_BORDER_RECT& rect = border.TextWindow();
    m_text.window = MakeTopWindow(border, "WINDOW", rect.x1, rect.y1, rect.x2, rect.y2, true);
    // Without a font, or with an empty rectangle, no labels are made and m_nextLabel stays null.
    if (m_text.window != nullptr && m_hasFont) {
        for (const C_VORN_BORDER::C_TEXT_LINE& line : border.TextLines()) {
            // The pointer isn't kept: the window given as parent owns the label, and deleting the
            // window removes it.
            new C_LABEL(m_text.window, line.text, static_cast<float>(line.x),
                        static_cast<float>(line.y), &m_font, LabelStyle(line.style), 0);
        }
        if (withNext) {
            m_nextLabel = new C_LABEL(
                m_text.window, g_interfaceTexts.InterfaceText(kClickForNextKey),
                static_cast<float>(next.x), static_cast<float>(next.y), &m_font, kStyleRight, 0);
            m_nextLabel->SetHidden(!next.visible);
        }
    }
    border.Refresh();
}

// Works like ShowText: one changed item, count or position rebuilds the whole window with its
// pictures.
void C_BORDER_WINDOWS::ShowInventory(C_VORN_BORDER& border) {
    C_SIGNATURE s;
    const bool open = border.IsInventoryOpen();
    s << (open ? 1 : 0);
    if (open) {
        s << border.InventoryWindow();
        for (const C_VORN_BORDER::C_INVENTORY_ITEM& item : border.InventoryItems()) {
            s << item.object << item.count << item.x << item.y << (item.countLabel ? 1 : 0);
        }
    }
    std::string signature = s.Take();
    if (signature == m_inventory.signature) {
        return;
    }
    m_inventory.signature = std::move(signature);
    delete m_inventory.window;
    m_inventory.window = nullptr;
    if (open) {
        const C_BORDER_RECT& rect = border.InventoryWindow();
        m_inventory.window =
            MakeTopWindow(border, "INVENTORY", rect.x1, rect.y1, rect.x2, rect.y2, true);
    }
    // Null both when the inventory is closed and when its rectangle is empty.
    if (m_inventory.window != nullptr) {
        for (const C_VORN_BORDER::C_INVENTORY_ITEM& item : border.InventoryItems()) {
            // Both the picture and its count name the object, so either picks it.
            if (C_TEXTURE* icon = g_objectCatalogue.ObjectIcon(item.object)) {
                new C_PICTURE_WINDOW(icon, m_inventory.window, static_cast<float>(item.x),
                                     static_cast<float>(item.y), 0, item.object);
            }
            // The count sits 28 to the right of and 40 below the item's corner: three pieces at
            // (100, 60) are marked "x3" at (128, 100).
            if (item.countLabel && m_hasFont) {
                new C_LABEL(m_inventory.window, "x" + std::to_string(item.count),
                            static_cast<float>(item.x + 28), static_cast<float>(item.y + 40),
                            &m_font, 0, item.object);
            }
        }
    }
    border.Refresh();
}

void C_BORDER_WINDOWS::ShowVideo(C_VORN_BORDER& border) {
    C_SIGNATURE s;
    s << (border.IsVideoWindowOpen() ? 1 : 0);
    if (border.IsVideoWindowOpen()) {
        s << border.VideoWindow();
    }
    std::string signature = s.Take();
    if (signature == m_video.signature) {
        return;
    }
    m_video.signature = std::move(signature);
    delete m_video.window;
    m_video.window = nullptr;
    if (border.IsVideoWindowOpen()) {
        const C_BORDER_RECT& rect = border.VideoWindow();
        // No font is passed, as the frame gets no labels here.
        m_video.window = MakeTopWindow(border, "VIDEOW", rect.x1, rect.y1, rect.x2, rect.y2, false);
    }
    border.Refresh();
}

// The captions share one signature, so a change to one of them remakes them all. Visibility is
// part of it, unlike in ShowText: a blink here removes the label or makes it again.
void C_BORDER_WINDOWS::ShowCaptions(C_VORN_BORDER& border) {
    const C_VORN_BORDER::C_CAPTION& loading = border.LoadingLabel();
    const C_VORN_BORDER::C_CAPTION& next = border.ClickForNext();
    // The click-for-next caption of a text window is that window's.
    const bool nextOnScreen = next.shown && next.visible && !next.inTextWindow;
    C_SIGNATURE s;
    s << (loading.shown && loading.visible ? 1 : 0) << loading.y << (nextOnScreen ? 1 : 0) << next.y
      << border.LevelCodeLabel() << border.LevelTitle();
    std::string signature = s.Take();
    if (signature == m_captionSignature) {
        return;
    }
    m_captionSignature = std::move(signature);
    // The list is cleared straight after this loop, so no freed label is deleted a second time on
    // the next rebuild.
    for (C_WINDOW* caption : m_captions) {
        delete caption;
    }
    m_captions.clear();
    if (!m_hasFont) {
        return;
    }
    // An empty text adds no label, so a level without a code or title needs no test at the calls
    // below. The labels hang directly in the root window and are centred by style, not by their x
    // of 0.
    const auto add = [this](std::string_view text, int32_t y) {
        if (!text.empty()) {
            m_captions.push_back(new C_LABEL(m_root.get(), text, 0.0f, static_cast<float>(y),
                                             &m_font, kStyleCentre, 0));
        }
    };
    if (loading.shown && loading.visible) {
        add(g_interfaceTexts.InterfaceText(kLoadingKey), loading.y);
    }
    if (nextOnScreen) {
        add(g_interfaceTexts.InterfaceText(kClickForNextKey), next.y);
    }
    add(border.LevelCodeLabel(), C_VORN_BORDER::kCodeLabelY);
    add(border.LevelTitle(), kTitleY);
    border.Refresh();
}

// m_statusDrawn lets the first call through: an empty status line would otherwise already equal
// the empty m_statusText.
void C_BORDER_WINDOWS::ShowStatus(const C_VORN_BORDER& border) {
    if (m_statusDrawn && border.StatusLine() == m_statusText) {
        return;
    }
    m_statusText = border.StatusLine();
    m_statusDrawn = true;
    // Old glyphs are cleared from the status node before new ones are drawn, so an empty line
    // leaves it blank. The target is set back to null at the end because the labels use the same
    // font.
    m_font.SetTarget(m_status);
    m_font.ClearTarget();
    if (m_hasFont && !m_statusText.empty()) {
        m_font.Draw(m_statusText, C_VORN_BORDER::kStatusX, C_VORN_BORDER::kStatusY);
    }
    m_font.SetTarget(nullptr);
}

void C_BORDER_WINDOWS::ShowSelection(const C_VORN_BORDER& border) {
    const int32_t shown = border.SelectionShown();
    if (shown == m_selectionShown) {
        return;
    }
    m_selectionShown = shown;
    // With shown = 1, icons 0 and 2 are hidden and icon 1 appears; a value outside the range, such
    // as -1, hides them all.
    for (int32_t i = 0; i < kIconCount; ++i) {
        if (m_selection[i] != nullptr) {
            m_selection[i]->SetHidden(i != shown);
        }
    }
}
