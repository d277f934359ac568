/*
 * Gives windows their look from a theme of tile images, building frames, labels, buttons, pictures
 * and edits out of nodes and meshes on the window concerned. LoadSkin fills the shared textures
 * and quads and takes the tile size from the top-left image; the Create methods then lay the quads
 * out on a grid of that size. Nodes showing the same image share one quad, while a picture window
 * gets its own. The Show methods swap a mesh or shift the window, and PlaceCaret and Tick move and
 * blink the caret of an edit.
 */
#include "gui/skin.h"

#include <cmath>
#include <memory>

#include "engine/render/mesh.h"
#include "engine/render/quad.h"
#include "engine/render/texture.h"
#include "gui/bitmap_font.h"
#include "gui/widgets.h"
#include "platform/ascii.h"

namespace {

// No frame or edit gets more tiles than this across or down: 64 tiles of 16 pixels cover the
// 1024 x 768 screen, and larger windows would otherwise cost a node per tile without bound.
constexpr int32_t kMaxTiles = 64;

int32_t Trunc(float value) {
    return static_cast<int32_t>(TruncTowardZero(value));
}

float F(int32_t value) {
    return static_cast<float>(value);
}

// The pointer is passed by reference and cleared, so UnloadSkin can run again without releasing
// anything twice.
void Release(C_TEXTURE*& texture) {
    if (texture) {
        texture->Release();
        texture = nullptr;
    }
}

void Release(C_QUAD_MESH*& quad) {
    if (quad) {
        quad->Release();
        quad = nullptr;
    }
}

// WINDOW's own picture quad, made on first use and owned by the node.
C_QUAD_MESH* OwnQuad(C_WINDOW& window) {
    // A window whose picture is created again reuses the quad from the first time. The cast relies
    // on any mesh holder among the window's resources holding a quad mesh, so no other kind of
    // mesh may be added there.
    if (const auto* resources = window.OwnedResources()) {
        for (C_OBJECT* resource : *resources) {
            if (auto* holder = dynamic_cast<C_MESH_HOLDER*>(resource)) {
                return static_cast<C_QUAD_MESH*>(holder->Mesh());
            }
        }
    }
    C_QUAD_MESH* quad = C_QUAD_MESH::New();
    window.AddOwnedResource(new C_MESH_HOLDER(quad));
    return quad;
}

// Moves relative to the present position, so each shift has to be balanced by the opposite one.
void Shift(C_WINDOW& window, float d) {
    const C_VECTOR3 at = window.LocalMatrix().Translation();
    window.PlaceNode(at.x + d, at.y + d);
}

}  // namespace

C_SKIN::C_SKIN() = default;

C_SKIN::~C_SKIN() {
    // The registries must not keep a skin that is gone.
    if (&CurrentSkin() == this) {
        SetCurrentSkin(nullptr);
    }
    UnloadSkin();
}

// ---- loading ----------------------------------------------------------------------------------

bool C_SKIN::LoadSkin(C_RENDER_CONTEXT& context, const char* folder) {
    // A repeated load must release the earlier textures and quads before their pointers are
    // overwritten.
    UnloadSkin();
    m_theme = ReadTheme(folder, false);
    const uint32_t keyMode = m_theme.colourKeyOn ? C_TEXTURE::kColorKeyOn : 0;
    for (uint32_t i = 0; i < kSkinImageCount; ++i) {
        if (m_theme.HasImage(i)) {
            // The colour key mode applies here only when the theme uses bitmaps, whereas the caret
            // below gets it in either case. Images the theme lacks stay null.
            m_textures[i] = C_TEXTURE::Get(context, m_theme.images[i],
                                           m_theme.bitmaps ? keyMode : 0, 0, m_theme.colourKey);
        }
    }
    // Has to come before the quads are made, because each of them is sized to this tile whatever
    // the size of its own image.
    if (m_textures[kSkinTopLeft]) {
        m_tileWidth = m_textures[kSkinTopLeft]->Width();
        m_tileHeight = m_textures[kSkinTopLeft]->Height();
    }
    for (uint32_t i = 0; i < kSkinImageCount; ++i) {
        if (m_textures[i]) {
            m_quads[i] = C_QUAD_MESH::New();
            m_quads[i]->SetQuadTexture(m_textures[i], false, 0);
            m_quads[i]->SetSize(m_tileWidth, m_tileHeight);
        }
    }
    if (!m_theme.caret.empty()) {
        m_caretTexture = C_TEXTURE::Get(context, m_theme.caret, keyMode, 0, m_theme.colourKey);
    }
    if (m_caretTexture) {
        m_caretQuad = C_QUAD_MESH::New();
        m_caretQuad->SetQuadTexture(m_caretTexture, true, 0);
        m_hotX = m_theme.hotX;
        m_hotY = m_theme.hotY;
    }
    // Only the top-left image decides success; other images may be missing, and their tiles then
    // have no mesh.
    return m_textures[kSkinTopLeft] != nullptr;
}

void C_SKIN::UnloadSkin() {
    for (uint32_t i = 0; i < kSkinImageCount; ++i) {
        Release(m_quads[i]);
        Release(m_textures[i]);
    }
    Release(m_caretQuad);
    Release(m_caretTexture);
    m_hotX = m_hotY = 0;
    m_tileWidth = m_tileHeight = 0;
}

// Changes the grid used for later layouts; quads that are already loaded keep their size.
void C_SKIN::SetTileSize(uint32_t width, uint32_t height) {
    m_tileWidth = width;
    m_tileHeight = height;
}

C_QUAD_MESH* C_SKIN::Quad(uint32_t index) const {
    return index < kSkinImageCount ? m_quads[index] : nullptr;
}

C_TEXTURE* C_SKIN::Texture(uint32_t index) const {
    return index < kSkinImageCount ? m_textures[index] : nullptr;
}

// The parent owns the new node, while the mesh stays shared with the skin. The returned pointer is
// borrowed and must not be deleted by the caller.
C_GRO3D* C_SKIN::AddTile(C_GRO3D& parent, uint32_t index, float x, float y) const {
    auto tile = std::make_unique<C_GRO3D>();
    const char* name = SkinImageName(index);
    tile->SetName(name ? name : "");
    tile->SetMesh(Quad(index));
    tile->LocalMatrix().SetTranslation({x, y, 0.0f});
    C_GRO3D* added = tile.get();
    tile->Attach(&parent);
    parent.AddOwnedChild(tile.release());
    return added;
}

// ---- frames -----------------------------------------------------------------------------------

void C_SKIN::CreateFrame(C_TOP_WINDOW& window) {
    window.PlaceNode(window.Left(), window.Top());
    if (window.OwnerWindow()) {
        window.SetScreenRect({window.Left(), window.Top(), window.Right(), window.Bottom()});
    }
    const int32_t tw = static_cast<int32_t>(m_tileWidth);
    const int32_t th = static_cast<int32_t>(m_tileHeight);
    if (tw > 0 && th > 0) {
        // The right and bottom edges are placed from the window's far side, the tiles between them
        // on the grid. A width of 96 with tiles of 16 gives 6 columns: corners at 0 and 80, and
        // edge tiles at 16, 32, 48 and 64.
        const float dx = window.Width() - F(tw);
        const float dy = window.Height() - F(th);
        const int32_t cols = std::min(Trunc(window.Width() / F(tw)), kMaxTiles);
        const int32_t rows = std::min(Trunc(window.Height() / F(th)), kMaxTiles);
        const uint32_t style = window.Style();
        AddTile(window, kSkinTopLeft, 0, 0);
        AddTile(window, kSkinTopRight, dx, 0);
        AddTile(window, kSkinBottomLeft, 0, dy);
        AddTile(window, kSkinBottomRight, dx, dy);
        // Uses the plain edge tile when the theme has no arrow image.
        const auto edge = [this](uint32_t image, uint32_t fallback) {
            return m_quads[image] ? image : fallback;
        };
        for (int32_t j = 1; j <= cols - 2; ++j) {
            AddTile(window, kSkinTop, F(j * tw), 0);
            uint32_t bottom = kSkinBottom;
            // Arrows replace the first and last inner tiles and need at least two of them. With 4
            // columns, tile 1 is the left arrow and tile 2 the right; with 3 columns the single
            // inner tile stays plain.
            if (style & kStyleArrowsBottom) {
                if (j == 1 && 1 < cols - 2) {
                    bottom = edge(kSkinArrowLeft, kSkinBottom);
                } else if (j == cols - 2 && cols - 2 > 1) {
                    bottom = edge(kSkinArrowRight, kSkinBottom);
                }
            }
            AddTile(window, bottom, F(j * tw), dy);
        }
        for (int32_t i = 1; i <= rows - 2; ++i) {
            AddTile(window, kSkinLeft, 0, F(i * th));
            uint32_t right = kSkinRight;
            if (style & kStyleArrowsRight) {
                if (i == 1 && 1 < rows - 2) {
                    right = edge(kSkinArrowTop, kSkinRight);
                } else if (i == rows - 2 && rows - 2 > 1) {
                    right = edge(kSkinArrowBottom, kSkinRight);
                }
            }
            AddTile(window, right, dx, F(i * th));
        }
        // Shadows take the first inner row and column, so the background then starts at 2 instead
        // of 1. For 6 columns and 5 rows the 12 inner cells become 1 corner, 3 top and 2 left
        // shadows and 6 background tiles.
        const bool shadows = HasShadows();
        if (shadows) {
            if (cols > 2) {
                AddTile(window, kSkinShadowTopLeft, F(tw), F(th));
            }
            for (int32_t j = 2; j <= cols - 2; ++j) {
                AddTile(window, kSkinShadowTop, F(j * tw), F(th));
            }
            for (int32_t i = 2; i <= rows - 2; ++i) {
                AddTile(window, kSkinShadowLeft, F(tw), F(i * th));
            }
        }
        for (int32_t i = shadows ? 2 : 1; i <= rows - 2; ++i) {
            for (int32_t j = shadows ? 2 : 1; j <= cols - 2; ++j) {
                AddTile(window, kSkinBackground, F(j * tw), F(i * th));
            }
        }
    }
    window.ApplyAlignment();
}

void C_SKIN::DestroyFrame(C_TOP_WINDOW& window) {
    window.DeleteVisualChildren();
}

// ---- labels, buttons, pictures ----------------------------------------------------------------

void C_SKIN::CreateLabel(C_LABEL& label) {
    // The node and the drawn text start on whole pixels, with any fraction cut off.
    const float x = F(Trunc(label.Left()));
    const float y = F(Trunc(label.Top()));
    float width = 0.0f;
    float height = 0.0f;
    label.PlaceNode(x, y);
    if (C_BITMAP_FONT* font = label.Font()) {
        width = F(font->Draw(&label, label.Text(), Trunc(x), Trunc(y)));
        font->SetTarget(nullptr);  // the label may go before the font draws again
        height = font->LineHeight();
    }
    // Without a font the width and height are still 0, so the label covers no area. The size has
    // to be known before the alignment is applied.
    label.SetScreenRect({label.Left(), label.Top(), label.Left() + width, label.Top() + height});
    label.ApplyAlignment();
}

void C_SKIN::ClearLabel(C_LABEL& label) {
    label.DeleteVisualChildren();
    const float x = F(Trunc(label.Left()));
    const float y = F(Trunc(label.Top()));
    label.SetScreenRect({x, y, x, y});
}

void C_SKIN::DestroyLabel(C_LABEL& label) {
    ClearLabel(label);
}

void C_SKIN::CreateButton(C_TEXT_BUTTON& button) {
    button.PlaceNode(button.Left(), button.Top());
    button.SetScreenRect({button.Left(), button.Top(), button.Right(), button.Bottom()});
    const uint32_t style = button.Style();
    if (style & kStyleImage) {
        // The OK style is tested first, so it wins when the check style is set as well.
        if (style & kStyleImageOk) {
            button.SetMesh(m_quads[kSkinBpOk]);
        } else if (style & kStyleImageCheck) {
            button.SetMesh(m_quads[button.Checked() ? kSkinCheckOn : kSkinCheckOff]);
        }
    }
    if (button.Text()[0] != '\0') {
        C_LABEL* caption = nullptr;
        // Beside an image the caption starts a tile and a quarter from the left and is centred on
        // the tile's height: a 16 pixel tile and a line height of 12 give x 20 and y 2. Captions
        // are transparent, so the dispatcher leaves a pressed button's look alone while the
        // pointer is over one.
        if (style & (kStyleImage | kStyleImageCheck)) {
            const float lineHeight = button.Font() ? button.Font()->LineHeight() : 0.0f;
            const int32_t tw = static_cast<int32_t>(m_tileWidth);
            caption = new C_LABEL(&button, button.Text(), F(tw + tw / 4),
                                  (F(static_cast<int32_t>(m_tileHeight)) - lineHeight) * 0.5f,
                                  button.Font(), kStyleTransparent, 0);
        } else {
            caption = new C_LABEL(&button, button.Text(), 0, 0, button.Font(),
                                  kStyleTransparent | kStyleCentre, 0);
        }
        button.SetCaption(caption);
    }
    button.ApplyAlignment();
}

void C_SKIN::DestroyButton(C_TEXT_BUTTON& button) {
    // Deleting a null caption is harmless, so a button without text needs no test. The pointer is
    // cleared so that it does not dangle.
    delete button.Caption();
    button.SetCaption(nullptr);
}

void C_SKIN::CreatePicture(C_PICTURE_WINDOW& picture) {
    picture.PlaceNode(picture.Left(), picture.Top());
    float width = 0.0f;
    float height = 0.0f;
    if (C_TEXTURE* texture = picture.Texture()) {
        // The texture differs from picture to picture, so a quad shared through the skin would not
        // do.
        C_QUAD_MESH* quad = OwnQuad(picture);
        quad->SetQuadTexture(texture, true, 0);
        picture.SetMesh(quad);
        width = F(static_cast<int32_t>(texture->Width()));
        height = F(static_cast<int32_t>(texture->Height()));
    }
    picture.SetScreenRect(
        {picture.Left(), picture.Top(), picture.Left() + width, picture.Top() + height});
    picture.ApplyAlignment();
}

void C_SKIN::DestroyPicture(C_PICTURE_WINDOW& picture) {
    // Only detaches the mesh; the quad stays among the window's resources, where OwnQuad finds it
    // next time.
    picture.SetMesh(nullptr);
}

void C_SKIN::ShowPressed(C_WINDOW& window) {
    const uint32_t style = window.Style();
    // Windows without an image move right and down by kPressShift, and ShowReleased moves them
    // back by the same amount. The two must alternate, or the window drifts from its place.
    if (!(style & kStyleImage)) {
        Shift(window, kPressShift);
    } else if (style & kStyleImageOk) {
        window.SetMesh(m_quads[kSkinBpOkDown]);
    } else if (style & kStyleImageCheck) {
        // A held check button shows the ticked image whatever its state; ShowReleased puts back
        // the one that fits.
        window.SetMesh(m_quads[kSkinCheckOn]);
    }
    PlaySound(kSoundPressed);
}

void C_SKIN::ShowReleased(C_WINDOW& window) {
    const uint32_t style = window.Style();
    if (!(style & kStyleImage)) {
        Shift(window, -kPressShift);
    } else if (style & kStyleImageOk) {
        window.SetMesh(m_quads[kSkinBpOk]);
    } else if (style & kStyleImageCheck) {
        C_TEXT_BUTTON* button = dynamic_cast<C_TEXT_BUTTON*>(&window);
        // Reads the state at the moment of release; in the dispatcher's ReleaseWindow, Activate
        // has already run by then. A window that is not a text button counts as unchecked.
        window.SetMesh(m_quads[button && button->Checked() ? kSkinCheckOn : kSkinCheckOff]);
    }
    PlaySound(kSoundReleased);
}

void C_SKIN::ShowHover(C_WINDOW& window) {
    // Chosen by the window's text rather than its style. The test for the quad keeps the present
    // mesh when the theme lacks this image.
    if (platform::AsciiEqualNoCase(window.Text(), "OK") && m_quads[kSkinBpOkDown]) {
        window.SetMesh(m_quads[kSkinBpOkDown]);
    }
}

// ---- edits ------------------------------------------------------------------------------------

void C_SKIN::CreateEdit(C_EDIT& edit) {
    edit.PlaceNode(edit.Left(), edit.Top());
    const int32_t tw = static_cast<int32_t>(m_tileWidth);
    if (tw > 0 && m_tileHeight > 0) {
        // An edit 80 wide with tiles of 16 gives 5 pieces: left at 0, middle at 16, 32 and 48,
        // right at 64. With a single piece only the left one is drawn.
        const int32_t n = std::min(Trunc((edit.Right() - edit.Left()) / F(tw)), kMaxTiles);
        AddTile(edit, kSkinEditLeft, 0, 0);
        for (int32_t i = 1; i <= n - 2; ++i) {
            AddTile(edit, kSkinEditMiddle, F(i * tw), 0);
        }
        if (n > 1) {
            AddTile(edit, kSkinEditRight, F((n - 1) * tw), 0);
        }
    }
    edit.SetScreenRect({edit.Left(), edit.Top(), edit.Right(), edit.Bottom()});
    C_BITMAP_FONT* font = edit.Font();
    const float lineHeight = font ? font->LineHeight() : 0.0f;
    float y = 2.0f;
    if (font) {
        // Leaves 2 pixels below the text: height 20 and line height 14 give y 4. An edit too low
        // for its font starts the text at 0.
        y = std::max(0.0f, edit.Height() - 2.0f - lineHeight);
    }
    auto* label = new C_LABEL(&edit, edit.EditText(), 2.0f, y, font, kStyleTransparent, 0);
    edit.ApplyAlignment();
    // The index is one past the last image, so Quad returns null and the node starts without a
    // mesh. If the theme has no caret image, the node still exists but shows nothing.
    C_GRO3D* caret = AddTile(edit, kSkinImageCount, 0, 0);
    caret->SetName("Caret");
    caret->SetMesh(m_caretQuad);
    // Stays hidden until Tick finds the edit active.
    caret->SetHidden(true);
    // The height is fixed here, since PlaceCaret changes only x. Label top 4, line height 14 and
    // hot spot 0 give 16.
    caret->LocalMatrix().SetTranslation(
        {0.0f, F(Trunc(label->Top())) + lineHeight - F(m_hotY) - 2.0f, 0.0f});
    // Has to precede PlaceCaret, which reads the label and caret back from the edit and returns
    // early without them.
    edit.SetVisuals(label, caret);
    PlaceCaret(edit);
}

void C_SKIN::DestroyEdit(C_EDIT& edit) {
    delete edit.TextLabel();
    // Cleared before the visual children are deleted, so that no later call reaches a caret node
    // that is gone.
    edit.SetVisuals(nullptr, nullptr);
    edit.DeleteVisualChildren();
}

bool C_SKIN::EditTextChanged(C_EDIT& edit) {
    C_BITMAP_FONT* font = edit.Font();
    const float width = font ? F(font->TextWidth(edit.EditText())) : 0.0f;
    // The 4 pixels are the label's offset of 2 on the left and as much on the right, so an edit
    // 100 wide accepts text up to 96. On refusal the label keeps its old text.
    if (edit.Width() - 4.0f < width) {
        PlaySound(kSoundTextRefused);
        return false;
    }
    if (C_LABEL* label = edit.TextLabel()) {
        label->SetText(edit.EditText());
    }
    PlaySound(kSoundTextAccepted);
    return true;
}

void C_SKIN::EditRefused(C_EDIT& edit) {
    (void)edit;
    PlaySound(kSoundTextRefused);
}

void C_SKIN::PlaceCaret(C_EDIT& edit) {
    C_GRO3D* caret = edit.CaretNode();
    C_LABEL* label = edit.TextLabel();
    if (!caret || !label) {
        return;
    }
    // Starts at the label's left edge, less the hot spot so that this point of the image marks the
    // place. If the text before the caret is 30 wide and the font spacing is 1, x grows by 31; at
    // the start of the text no spacing is added.
    float x = label->LocalMatrix().Translation().x - F(m_hotX);
    if (C_BITMAP_FONT* font = edit.Font()) {
        const int32_t w =
            font->TextWidth(edit.EditText(), static_cast<size_t>(edit.Buffer().Caret()));
        if (w != 0) {
            x += F(w + font->Spacing());
        }
    }
    const C_VECTOR3 at = caret->LocalMatrix().Translation();
    caret->LocalMatrix().SetTranslation({x, at.y, 0.0f});
}

void C_SKIN::EditActivated(C_EDIT& edit) {
    // Tick leaves inactive edits alone, so a caret caught in its visible phase would stay on
    // screen without this.
    if (!edit.IsActive()) {
        if (C_GRO3D* caret = edit.CaretNode()) {
            caret->SetHidden(true);
        }
    }
}

void C_SKIN::FocusMoved(C_WINDOW* focused, C_WINDOW* before) {
    (void)focused, (void)before;
    PlaySound(kSoundFocusMoved);
}

void C_SKIN::Tick(uint32_t time) {
    for (C_TOP_WINDOW* window : KeyboardWindows()) {
        if (window->IsDisabled()) {
            continue;
        }
        C_WINDOW* focused = window->FocusedChild();
        C_EDIT* edit = focused ? focused->AsEdit() : nullptr;
        if (edit && edit->IsActive() && edit->CaretNode()) {
            // Bit 8 of the time makes the blink: hidden for values 0 to 255, shown for 256 to 511,
            // and so on. Carets blink in step because they read the same time.
            edit->CaretNode()->SetHidden((time & 0x100u) == 0);
        }
    }
}

// ---- hit testing ------------------------------------------------------------------------------

bool C_SKIN::ContainsPoint(const C_WINDOW& window, C_WINDOW& root, float x, float y) {
    // The leading :: selects the free function; without it the method would call itself without
    // end. The same holds for WindowAt below.
    return ::ContainsPoint(window, root, x, y);
}

C_WINDOW* C_SKIN::WindowAt(C_WINDOW& root, float x, float y) {
    return ::WindowAt(root, x, y);
}
