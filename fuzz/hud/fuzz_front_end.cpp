// The front end over arbitrary bytes: the first line as Lang.txt, the second as a typed level
// code, and the rest as the player's keys, characters and clicks on its windows.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "gui/window.h"
#include "hud/front_end.h"
#include "hud/front_end_windows.h"
#include "hud/level_code.h"
#include "platform/keys.h"

namespace {

class C_FUZZ_BORDER_HOST final : public C_BORDER_HOST {
public:
    class C_EMPTY final : public C_BORDER_INVENTORY {
    public:
        std::vector<C_ENTRY> Entries() const override { return {}; }
    };
    const C_BORDER_INVENTORY& BorderInventory() const override { return m_inventory; }

private:
    C_EMPTY m_inventory;
};

class C_FUZZ_FRONT_HOST final : public C_FRONT_END_HOST {
public:
    void RequestQuit() override {}
    void StartLevel(int32_t level) override { (void)level; }
    void ResetInventory(int32_t counter) override {
        if (counter < 0 || counter >= level_code::kCounterLimit) {
            __builtin_trap();
        }
    }
    void ChangeLanguage(const std::string& code) override { language = code; }
    int32_t CurrentGame() const override { return 1; }
    int32_t NewGameFirstLevel() const override { return 1; }
    int32_t Edition() const override { return 1; }
    std::string LanguageCode() const override { return language; }
    int32_t MainLevel() const override { return 0; }

    std::string language = "ee";
};

std::string_view TakeLine(std::string_view* rest) {
    const size_t end = std::min(rest->find('\n'), rest->size());
    const std::string_view line = rest->substr(0, end);
    rest->remove_prefix(std::min(end + 1, rest->size()));
    return line;
}

void CheckCode(std::string_view text) {
    const C_LEVEL_CODE code = CheckLevelCode(text);
    if (!code.valid) {
        return;
    }
    if (code.game != level_code::kGame || code.level < 0 || code.level >= level_code::kLevelLimit ||
        code.counter < 0 || code.counter >= level_code::kCounterLimit) {
        __builtin_trap();
    }
    // A valid code is the one the maker writes for its place with one of the salts.
    for (uint32_t salt = 0; salt < level_code::kSaltCount; ++salt) {
        if (MakeLevelCode(code.game, code.level, code.counter,
                          (salt << 15) / level_code::kSaltCount) == text) {
            return;
        }
    }
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    C_LANGUAGES languages;
    languages.Parse(TakeLine(&rest));
    for (size_t i = 1; i < languages.List().size(); ++i) {
        if (!(languages.List()[i - 1].name < languages.List()[i].name)) {
            __builtin_trap();
        }
    }
    CheckCode(TakeLine(&rest));

    // No registry store file: the profiles stay in memory. No font: the edits refuse letters,
    // but take spaces. The border dispatches the input to the front end's windows.
    static C_FUZZ_BORDER_HOST borderHost;
    C_ROOT_WINDOW root(1024, 768);
    C_VORN_BORDER border;
    border.Init(borderHost, nullptr);
    border.SetRoot(&root);
    C_FRONT_END_WINDOWS windows(root, nullptr, nullptr);
    C_FUZZ_FRONT_HOST host;
    C_FRONT_END front(border, host, "/nonexistent/vorn_fuzz_registry.ini");
    front.SetWindows(&windows);
    front.ShowMainMenu();
    static constexpr int kKeys[] = {keys::kTab,  keys::kReturn,    keys::kSpace,
                                    keys::kLeft, keys::kUp,        keys::kRight,
                                    keys::kDown, keys::kBackspace, keys::kEscape};
    while (rest.size() >= 3) {
        const uint8_t what = static_cast<uint8_t>(rest[0]);
        const int x = static_cast<uint8_t>(rest[1]) * 4;
        const int y = static_cast<uint8_t>(rest[2]) * 3;
        rest.remove_prefix(3);
        switch (what % 6) {
            case 0:
                border.OnKeyDown(kKeys[what / 6 % std::size(kKeys)]);
                border.OnKeyUp(kKeys[what / 6 % std::size(kKeys)]);
                break;
            case 1:
                border.OnChar(static_cast<unsigned char>(x / 4));
                break;
            case 2:
                border.OnButtonDown(x, y);
                border.OnButtonUp(x, y);
                break;
            case 3:
                border.OnButtonDown(x, y);
                break;
            case 4:
                front.ShowQuitConfirmation((what & 8) != 0);
                break;
            default:
                if (!front.Menu()) {
                    front.ShowMainMenu();
                }
                break;
        }
        // The focus is always on an item of the window that takes the keys.
        const std::string focus = front.FocusedItem();
        const C_FRONT_WINDOW* keyboard = front.KeyboardWindow();
        if (!focus.empty() && (keyboard == nullptr || keyboard->Item(focus) == nullptr)) {
            __builtin_trap();
        }
    }
    front.CloseAllWindows();
    return 0;
}
