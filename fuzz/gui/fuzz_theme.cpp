// Theme files over arbitrary bytes, read and laid out: the input is a theme folder's two text
// files and the windows a border could make with its skin.
//
// Input: tile width and height (1 byte each, modulo 64; below 16 is none), then "TRANSP.VNI"
// up to the first NUL, "EditCursorHotPoint.TXT" up to the next NUL, then windows, 11 bytes each:
// kind (modulo 5: top window, label, button, edit, picture), owner (an index into the windows
// made so far, modulo their count), left and top (int16 each, little-endian, over 4), width and
// height (uint16 each, modulo 704 and 576, less 64), style (1 byte, spread over the 11 style
// bits). Every window is hit, pressed, typed into and deleted along the way, as input would
// reach it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/pictures/picture.h"
#include "engine/render/recording_device.h"
#include "engine/render/render_context.h"
#include "engine/render/texture.h"
#include "engine/render/view.h"
#include "gui/bitmap_font.h"
#include "gui/dispatcher.h"
#include "gui/skin.h"
#include "gui/theme.h"
#include "gui/theme_sample.h"
#include "gui/widgets.h"
#include "platform/keys.h"

namespace {

// Few windows and tiles of 16 pixels or more keep a run quick: a frame can take 64 x 64 tiles.
constexpr size_t kMaxWindows = 16;

// A font of 6-pixel capitals and digits, made once.
struct C_FIXTURE {
    C_RENDER_CONTEXT context;
    C_BITMAP_FONT font;
    TM_REF<C_TEXTURE> texture;

    C_FIXTURE() {
        context.CreateView(std::make_unique<C_RECORDING_DEVICE>(), C_VIEW_SETTINGS{});
        const uint32_t glyphs = 36;
        auto strip = C_PICTURE::Create(glyphs * 8 + 2, 12, E_PICTURE_LAYOUT::Bgr);
        for (uint32_t g = 0; g < glyphs; ++g) {
            for (uint32_t y = 2; y < 10; ++y) {
                for (uint32_t x = 0; x < 6; ++x) {
                    std::memset(strip->Row(y) + (2 + g * 8 + x) * 3, 0xFF, 3);
                }
            }
        }
        font.BuildGlyphs(context, *strip);
        font.BeginMapping();
        font.MapRange('0', '9');
        font.MapRange('A', 'Z');
        font.CommitMapping();
        texture = TM_REF<C_TEXTURE>::Adopt(
            C_TEXTURE::Create(context, 16, 8, nullptr, C_TEXTURE::FormatA8R8G8B8));
    }
};

std::string_view TakeText(const uint8_t*& data, size_t& size) {
    const auto* end = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const size_t length = end ? static_cast<size_t>(end - data) : size;
    const std::string_view text(reinterpret_cast<const char*>(data), length);
    const size_t taken = end ? length + 1 : length;
    data += taken;
    size -= taken;
    return text;
}

uint16_t Word(const uint8_t* p) {
    return static_cast<uint16_t>(uint16_t{p[0]} | uint16_t{p[1]} << 8);
}

float Coordinate(const uint8_t* p) {
    return static_cast<float>(static_cast<int16_t>(Word(p))) / 4.0f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static C_FIXTURE fixture;
    if (size < 2) {
        return 0;
    }
    C_SKIN skin;
    // 0 now and then (no TopLeft), else 16 .. 63 pixels.
    skin.SetTileSize(data[0] % 64 < 16 ? 0 : data[0] % 64, data[1] % 64 < 16 ? 0 : data[1] % 64);
    data += 2;
    size -= 2;

    uint32_t key = 0;
    std::string problem;
    if (ParseColourKey(TakeText(data, size), &key, &problem) && key > 0xFFFFFF) {
        std::abort();
    }
    int32_t hotX = 0, hotY = 0;
    ParseHotPoint(TakeText(data, size), &hotX, &hotY, &problem);
    if (hotX < -128 || hotX > 127 || hotY < -128 || hotY > 127) {
        std::abort();
    }

    C_BITMAP_FONT* font = &fixture.font;
    {
        C_ROOT_WINDOW root(1024, 768);
        C_GUI_DISPATCHER dispatcher(&root);
        BuildThemeSample(root, skin, font, nullptr);
        std::vector<C_WINDOW*> windows{&root};
        while (size >= 11 && windows.size() < kMaxWindows) {
            const uint8_t kind = data[0] % 5;
            C_WINDOW* owner = windows[data[1] % windows.size()];
            const float l = Coordinate(data + 2), t = Coordinate(data + 4);
            // Sizes from -64 up to 640 by 512 pixels: enough for every rule of the frame and
            // its caps at 16-pixel tiles, and quick to build.
            const float r = l + static_cast<float>(Word(data + 6) % 704) - 64.0f;
            const float b = t + static_cast<float>(Word(data + 8) % 576) - 64.0f;
            const uint32_t style = (uint32_t{data[10]} * 0x2F1u) & 0x7FFu;
            C_WINDOW* made = nullptr;
            switch (kind) {
                case 0:
                    made = new C_TOP_WINDOW(owner, "TOP", l, t, r, b, font, style, 0);
                    break;
                case 1:
                    made = new C_LABEL(owner, "LABEL 1", l, t, font, style, 0);
                    break;
                case 2:
                    made = new C_TEXT_BUTTON(owner, data[10] & 1 ? "OK" : "", l, t, r, b, font,
                                             style, 0);
                    break;
                case 3:
                    made = new C_EDIT(owner, "AB", l, t, r, b, data[10] & 1 ? font : nullptr, style,
                                      0);
                    break;
                default:
                    made = new C_PICTURE_WINDOW(fixture.texture.Get(), owner, l, t, style, 0);
                    break;
            }
            windows.push_back(made);
            if (C_TOP_WINDOW* top = owner->AsTopWindow()) {
                top->SetFocus(made);
            }
            // The pointer over the new window, a click, keys and characters.
            const C_WINDOW_RECT at = made->AbsoluteScreenRect();
            const int x = static_cast<int>(TruncTowardZero((at.left + at.right) / 2));
            const int y = static_cast<int>(TruncTowardZero((at.top + at.bottom) / 2));
            dispatcher.OnMouseMove(x, y, 0);
            dispatcher.OnButtonDown(x, y);
            dispatcher.OnButtonUp(x + (data[2] & 7), y);
            for (const int k : {keys::kReturn, keys::kRight, keys::kBackspace, keys::kTab}) {
                dispatcher.OnKeyDown(k);
                dispatcher.OnChar(static_cast<unsigned char>(data[k % 11]));
                dispatcher.OnKeyUp(k);
            }
            skin.Tick(data[3] * 4u);
            // Now and then a window goes, with its subtree.
            if ((data[9] & 3) == 0 && windows.size() > 1) {
                C_WINDOW* gone = windows[1 + data[9] % (windows.size() - 1)];
                delete gone;
                // Windows under it went with it: keep only those still in the tree.
                std::vector<C_WINDOW*> alive{&root};
                std::vector<C_WINDOW*> stack{&root};
                while (!stack.empty()) {
                    C_WINDOW* w = stack.back();
                    stack.pop_back();
                    for (C_OBJECT* child : w->Children()) {
                        if (C_WINDOW* cw = child->AsWindow()) {
                            alive.push_back(cw);
                            stack.push_back(cw);
                        }
                    }
                }
                windows = alive;
                dispatcher.Refresh();
            }
            data += 11;
            size -= 11;
        }
        for (int y = 0; y < 768; y += 97) {
            for (int x = 0; x < 1024; x += 89) {
                if (!WindowAt(root, static_cast<float>(x), static_cast<float>(y))) {
                    std::abort();
                }
            }
        }
    }
    SetDecorators(nullptr);
    SetCurrentSkin(nullptr);
    return 0;
}
