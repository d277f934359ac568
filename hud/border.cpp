/*
 * Keeps the state of the on-screen interface around the game: status line, text window and its
 * queue, inventory grid, menu, popups and labels. It records rectangles, lines and flags rather
 * than drawing them. Manage takes the game time and refreshes the status line, the selection and
 * the blinking caption; PointerMoved feeds it through m_statusOverride. Texts go from QueueText to
 * ShowText, or wait in m_queue until ShowNextText. An open popup stops Manage and makes ShowText
 * drop its text. Init must run first, since it sets the host.
 */
#include "hud/border.h"

#include <cmath>
#include <cstdio>

#include "gui/decorator.h"
#include "gui/window.h"
#include "io/text_scanner.h"
#include "platform/ascii.h"
#include "text/interface_texts.h"
#include "text/level_texts.h"
#include "text/object_catalogue.h"

namespace {

constexpr int32_t kRowHeight = 32;
constexpr int32_t kLineX = 32;
constexpr int32_t kCaptionY = 700;
// Lines past this length run on past any window anyway; the rest is cut.
constexpr uint32_t kMaxLine = 1024;
// The click-for-next caption blinks with this bit of the game time (a period of 1024 ms).
constexpr uint32_t kBlinkBit = 1u << 9;
constexpr int32_t kScreenWidth = 1024;
constexpr int32_t kScreenHeight = 768;
constexpr int32_t kItemSide = C_VORN_BORDER::kInventorySlotSide;
// A format with up to two "%s", filled as printf would with A and B, where nothing else of the
// format is taken as a conversion: a translated text cannot make it read past its arguments.
std::string FillFormat(std::string_view format, std::string_view a, std::string_view b = {}) {
    std::string out;
    int32_t used = 0;
    // With "%s -> %s", "key" and "door" this gives "key -> door". A third "%s" adds nothing, "%%"
    // gives one percent sign, and "%d" or a final '%' is copied as it stands. Inserted text is not
    // scanned again.
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            if (format[i + 1] == 's') {
                out += used == 0 ? a : used == 1 ? b : std::string_view{};
                ++used;
                ++i;
                continue;
            }
            if (format[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

// The object's display name: its text in the catalogue, else its name.
std::string ObjectDisplayName(int32_t object) {
    const char* name = g_objectCatalogue.ObjectName(object);
    if (name == nullptr) {
        return {};
    }
    const std::string text = g_objectCatalogue.ObjectText(object);
    return text.empty() || text == C_TEXT_TABLE::kUnknown ? std::string(name) : text;
}

// The alignment a line opens with "\a" + any character + 'c', 'l' or 'r'; -1 for another fourth
// character, which is dropped all the same.
int32_t AlignmentOf(char letter, int32_t current) {
    // Another letter returns CURRENT, so the line keeps the alignment in force before it.
    switch (letter) {
        case 'c':
            return C_VORN_BORDER::kAlignCentre;
        case 'l':
            return C_VORN_BORDER::kAlignLeft;
        case 'r':
            return C_VORN_BORDER::kAlignRight;
        default:
            return current;
    }
}

}  // namespace

void C_VORN_BORDER::Init(C_BORDER_HOST& host, C_NODE* root) {
    Release();
    m_host = &host;
    m_root = root;
    m_decorators = E_DECORATORS::kSkin;
    m_textType = 0;
    m_shown = {};
    m_textRect = kSpeechRect;
    // -2 differs from the -1 given to m_selectionShown, so the next Manage records a change even
    // when it is passed -1.
    m_rememberedCharacter = -2;
    m_selectionShown = -1;
    m_status.clear();
    m_statusOverride.clear();
}

void C_VORN_BORDER::Release() {
    CloseAllWindows();
    DeleteTextWindow();
    m_queue.clear();
    CloseInventory();
    HideLoadingLabel();
    RemoveLevelCodeLabel();
    m_title.clear();
    CloseVideoWindow();
}

void C_VORN_BORDER::Manage(uint32_t t, const char* zoneName, int32_t currentCharacter,
                           int32_t hoveredCharacter, const C_VORN_LEVEL* /*level*/) {
    // The status line, selection and blink stay frozen while a popup is open.
    if (IsPopupOpen()) {
        return;
    }
    m_hoveredZone = zoneName != nullptr ? zoneName : "";
    m_hoveredCharacter = hoveredCharacter;
    // First match wins: the override set by PointerMoved, then the hovered character's name, then
    // the verb line. A character without a name falls through to the verb line.
    if (!m_statusOverride.empty()) {
        m_status = m_statusOverride;
    } else if (const std::string name = m_host != nullptr && hoveredCharacter >= 0
                                            ? m_host->BorderCharacterName(hoveredCharacter)
                                            : std::string();
               !name.empty()) {
        m_status = name;
    } else {
        m_status = VerbLine(zoneName, currentCharacter);
    }
    if (currentCharacter != m_rememberedCharacter) {
        m_selectionShown = currentCharacter;
        m_rememberedCharacter = currentCharacter;
        m_selectionTime = t;
    }
    if (!m_queue.empty() && m_textOpen) {
        // Placed once per text, on the row after the last line: three lines at 32, 64 and 96 put
        // it at 128. DeleteTextWindow resets it for the next text.
        if (!m_clickForNext.shown) {
            m_clickForNext.shown = true;
            m_clickForNext.inTextWindow = true;
            m_clickForNext.x = kLineX;
            m_clickForNext.y = (static_cast<int32_t>(m_lines.size()) + 1) * kRowHeight;
        }
        m_clickForNext.visible = (t & kBlinkBit) == 0;
    }
}

// A zone alone gives its text, a held object alone the UTILISER phrase, and both give
// UTILISER_SUR. A zone without a secondary text gives an empty line even while an object is held.
std::string C_VORN_BORDER::VerbLine(const char* zone, int32_t character) const {
    const int32_t held = m_host != nullptr ? m_host->BorderHeldObject(character) : -1;
    const std::string object = held >= 0 ? ObjectDisplayName(held) : std::string();
    if (zone == nullptr || *zone == '\0') {
        return held >= 0 ? FillFormat(g_interfaceTexts.InterfaceText("UTILISER"), object)
                         : std::string();
    }
    const C_LEVEL_TEXTS* texts = m_host != nullptr ? m_host->BorderLevelTexts() : nullptr;
    if (texts == nullptr || !texts->Secondary().Has(zone)) {
        return {};
    }
    const std::string display = texts->LevelText2(zone);
    if (held < 0 || platform::AsciiEqualNoCase(zone, "EXIT")) {
        return display;
    }
    // A zone may have its own wording for this phrase under its name plus kUseOnSuffix; otherwise
    // its plain text is the second argument.
    const std::string phraseKey = std::string(zone) + kUseOnSuffix;
    const std::string phrase =
        texts->Secondary().Has(phraseKey.c_str()) ? texts->LevelText2(phraseKey.c_str()) : display;
    return FillFormat(g_interfaceTexts.InterfaceText("UTILISER_SUR"), object, phrase);
}

void C_VORN_BORDER::PointerMoved(int32_t x, int32_t y) {
    m_pointerX = x;
    m_pointerY = y;
    // A popup hides the slots from the pointer. Off a slot the override becomes empty, which hands
    // the status line back to Manage's other sources.
    const int32_t object = IsPopupOpen() ? -1 : InventoryObjectAt(x, y);
    m_statusOverride = object >= 0 ? ObjectDisplayName(object) : std::string();
}

void C_VORN_BORDER::OnHoverChanged(C_WINDOW* /*window*/) {
    // Tests the last pointer position again, since the window under a still pointer can change.
    PointerMoved(LastX(), LastY());
}

void C_VORN_BORDER::OnClick(C_WINDOW* window) {
    if (window == nullptr || IsPopupOpen() || !m_inventoryOpen) {
        return;
    }
    const C_WINDOW* owner = window->OwnerWindow();
    // A slot is recognised by its owner window's text, and its user value is taken as the object
    // to hold; a negative value is ignored.
    if (owner != nullptr && std::string_view(owner->Text()) == "INVENTORY" &&
        window->UserValue() >= 0 && m_host != nullptr) {
        m_host->BorderHoldObject(window->UserValue());
        CloseInventory();
    }
}

void C_VORN_BORDER::OnReleasedOnSame(C_WINDOW* window) {
    if (window != nullptr && m_listener != nullptr) {
        m_listener->OnWindowClicked(*window, m_keyRelease);
    }
}

void C_VORN_BORDER::OnKeyUp(int key) {
    // Raised only around the base call, so OnReleasedOnSame, when reached from inside it, tells
    // the listener that a key and not the pointer did it.
    m_keyRelease = true;
    C_GUI_DISPATCHER::OnKeyUp(key);
    m_keyRelease = false;
}

std::vector<C_BORDER_WINDOW> C_VORN_BORDER::OpenWindows() const {
    std::vector<C_BORDER_WINDOW> windows;
    if (Root() == nullptr) {
        return windows;
    }
    for (C_OBJECT* child : Root()->Children()) {
        C_WINDOW* window = child->AsNode() != nullptr ? child->AsNode()->AsWindow() : nullptr;
        if (window == nullptr || window->AsTopWindow() == nullptr) {
            continue;
        }
        const C_WINDOW* focused = window->AsTopWindow()->FocusedChild();
        windows.push_back(
            {window->Text(),
             {static_cast<int32_t>(window->Left()), static_cast<int32_t>(window->Top()),
              static_cast<int32_t>(window->Right()), static_cast<int32_t>(window->Bottom())},
             focused != nullptr ? focused->Text() : std::string()});
    }
    return windows;
}

std::string C_VORN_BORDER::KeyboardWindow() const {
    const std::vector<C_TOP_WINDOW*>& keyboard = KeyboardWindows();
    return keyboard.empty() ? std::string() : std::string(keyboard.back()->Text());
}

bool C_VORN_BORDER::IsOverBorderWindow(int32_t x, int32_t y) const {
    // An open popup claims the whole screen, whatever the point.
    return IsPopupOpen() || (m_inventoryOpen && m_inventoryWindow.Contains(x, y)) ||
           (m_menuOpen && m_menuRect.Contains(x, y));
}

bool C_VORN_BORDER::IsInTextWindow(int32_t x, int32_t y) const {
    return m_textOpen && m_textWindow.Contains(x, y);
}

void C_VORN_BORDER::QueueText(std::string_view text, int32_t type, std::string_view key) {
    if (m_textOpen) {
        m_queue.push_back({std::string(text), type, std::string(key)});
        return;
    }
    ShowText(text, type, key);
}

void C_VORN_BORDER::QueueLevelText(const C_LEVEL_TEXTS& texts, std::string_view key) {
    const std::string name(key);
    QueueText(texts.LevelText(name.c_str()), kSpeechText, key);
}

void C_VORN_BORDER::ShowText(std::string_view text, int32_t type, std::string_view key) {
    if (IsPopupOpen()) {
        return;
    }
    // One text window at a time: a new text takes the place of the one shown.
    DeleteTextWindow();
    // The rectangle is reset only when the type changes. A loading text keeps the current one, so
    // SetTextWindowRect can decide it; a second text of the same type keeps whatever was set.
    if (type != m_textType) {
        if (type == kSpeechText) {
            m_decorators = E_DECORATORS::kSkin;
            m_textRect = kSpeechRect;
        } else if (type == kLoadingText) {
            m_decorators = E_DECORATORS::kPanelAndSkin;
        } else if (type == kFullScreenText) {
            m_decorators = E_DECORATORS::kPanelAndSkin;
            m_textRect = kFullScreenRect;
        }
        m_textType = type;
    }

    m_lines.clear();
    C_TEXT_SCANNER scanner(text.data(), static_cast<uint32_t>(text.size()));
    // Declared outside the loop, so one mark holds for the following lines too until another
    // replaces it.
    int32_t style = kAlignCentre;
    char line[kMaxLine];
    while (scanner.ReadLine(line, sizeof line)) {
        std::string_view rest = line;
        // The mark is four characters: a backslash, 'a', one ignored character and the letter.
        // "\a0rScore" becomes "Score", right-aligned.
        if (rest.size() >= 4 && rest[0] == '\\' && rest[1] == 'a') {
            style = AlignmentOf(rest[3], style);
            rest.remove_prefix(4);
        }
        const int32_t y = (static_cast<int32_t>(m_lines.size()) + 1) * kRowHeight;
        m_lines.push_back({std::string(rest), style, kLineX, y});
        if (!scanner.NextLine()) {
            break;
        }
    }

    m_textWindow = m_textRect;
    if (type == kSpeechText) {
        // Sized by its lines, in the copy and not in m_textRect: two lines put the bottom at (2 +
        // 4) * 32 = 192.
        m_textWindow.y2 = (static_cast<int32_t>(m_lines.size()) + 4) * kRowHeight;
    }
    m_shown = {std::string(text), type, std::string(key)};
    m_textOpen = true;
}

void C_VORN_BORDER::ShowNextText() {
    CloseTextWindow();
    if (m_queue.empty()) {
        return;
    }
    // Moved out to a local before the pop, because ShowText takes views into these strings.
    const C_BORDER_TEXT next = std::move(m_queue.front());
    m_queue.pop_front();
    ShowText(next.text, next.type, next.key);
}

void C_VORN_BORDER::DeleteTextWindow() {
    // Leaves m_decorators and m_shown as they are; CloseTextWindow also sets the decorators for
    // the type.
    m_textOpen = false;
    m_lines.clear();
    m_clickForNext = {};
}

void C_VORN_BORDER::CloseTextWindow() {
    if (m_textType == kSpeechText) {
        m_decorators = E_DECORATORS::kSkin;
    } else if (m_textType == kLoadingText || m_textType == kFullScreenText) {
        m_decorators = E_DECORATORS::kPanelAndSkin;
    }
    DeleteTextWindow();
}

bool C_VORN_BORDER::CloseFullScreenText() {
    if (!m_textOpen || m_textType != kFullScreenText) {
        return false;
    }
    CloseTextWindow();
    return true;
}

void C_VORN_BORDER::SetTextWindowRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // Used from the next ShowText on; an open window keeps the copy it made.
    m_textRect = {x1, y1, x2, y2};
}

void C_VORN_BORDER::ClearTextQueue() {
    m_queue.clear();
    CloseTextWindow();
}

void C_VORN_BORDER::OpenInventory(int32_t x, int32_t y) {
    if (m_inventoryOpen || m_host == nullptr) {
        return;
    }
    const std::vector<C_BORDER_INVENTORY::C_ENTRY> entries = m_host->BorderInventory().Entries();
    const uint32_t n = static_cast<uint32_t>(entries.size());
    // The grid is the smallest square that holds n items: 5 gives 2, and 2 * 2 < 5 raises it to 3.
    // An empty inventory still gets one cell.
    int32_t side = n == 0 ? 1 : static_cast<int32_t>(std::sqrt(static_cast<double>(n)));
    if (static_cast<uint32_t>(side * side) < n) {
        ++side;
    }
    C_BORDER_RECT window = {x, y, x + kItemSide * side + kItemSide,
                            y + kItemSide * side + kRowHeight};
    // A window past the right or bottom edge is moved back to 32 pixels from it (1024 - 992, 768 -
    // 736). The height is unchanged, as 736 - 704 equals kRowHeight.
    if (window.x2 > kScreenWidth) {
        window.x2 = 992;
        window.x1 = 928 - kItemSide * side;
    }
    if (window.y2 > kScreenHeight) {
        window.y1 = 704 - kItemSide * side;
        window.y2 = 736;
    }
    m_inventoryWindow = window;
    m_items.clear();
    // Items fill rows from the left: with side 3, index 4 lands in column 1, row 1. The side comes
    // from n, so the window keeps room for entries past kMaxInventoryShown.
    for (uint32_t i = 0; i < n && i < kMaxInventoryShown; ++i) {
        const int32_t column = static_cast<int32_t>(i) % side;
        const int32_t row = static_cast<int32_t>(i) / side;
        m_items.push_back({entries[i].object, entries[i].count, 32 + kItemSide * column,
                           16 + kItemSide * row, entries[i].count >= 2});
    }
    m_inventoryOpen = true;
}

int32_t C_VORN_BORDER::InventoryObjectAt(int32_t x, int32_t y) const {
    if (!m_inventoryOpen) {
        return -1;
    }
    for (const C_INVENTORY_ITEM& item : m_items) {
        const int32_t left = m_inventoryWindow.x1 + item.x;
        const int32_t top = m_inventoryWindow.y1 + item.y;
        const C_BORDER_RECT slot = {left, top, left + kInventorySlotSide, top + kInventorySlotSide};
        if (slot.Contains(x, y)) {
            return item.object;
        }
    }
    return -1;
}

void C_VORN_BORDER::CloseInventory() {
    m_inventoryOpen = false;
    m_items.clear();
    // Otherwise the name of the last item pointed at would keep precedence in Manage.
    m_statusOverride.clear();
}

void C_VORN_BORDER::ShowLoadingLabel() {
    m_loadingLabel = {.shown = true, .visible = true, .x = 0, .y = kCaptionY};
}

void C_VORN_BORDER::HideLoadingLabel() {
    m_loadingLabel = {};
}

void C_VORN_BORDER::ShowClickForNext() {
    // Once this has run, Manage finds the caption already shown and leaves its place alone,
    // changing only its blink.
    m_clickForNext = {.shown = true, .visible = true, .x = 0, .y = kCaptionY};
}

void C_VORN_BORDER::HideClickForNext() {
    m_clickForNext = {};
}

void C_VORN_BORDER::BlinkClickForNext(uint32_t t) {
    if (m_clickForNext.shown) {
        m_clickForNext.visible = (t & kBlinkBit) == 0;
    }
}

void C_VORN_BORDER::ShowLevelCode(std::string_view label) {
    m_codeLabel = label;
}

void C_VORN_BORDER::RemoveLevelCodeLabel() {
    m_codeLabel.clear();
}

void C_VORN_BORDER::ShowLevelTitle(std::string_view title) {
    m_title.assign(title.substr(0, kMaxTitle));
    for (char& c : m_title) {
        // Without the cast, a byte such as 0xE9 is -23 where char is signed and would be blanked.
        if (static_cast<unsigned char>(c) < 32) {
            c = ' ';
        }
    }
}

void C_VORN_BORDER::OpenVideoWindow(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    m_videoWindow = {left, top, right, bottom};
    m_videoOpen = true;
}

void C_VORN_BORDER::CloseVideoWindow() {
    m_videoOpen = false;
}

void C_VORN_BORDER::ResetForLevel() {
    m_queue.clear();
    // Makes the next Manage record the selection and its time again, even for the same character.
    m_rememberedCharacter = -2;
}

void C_VORN_BORDER::LeaveLevel() {
    ShowLevelTitle({});
    m_queue.clear();
    // The next level's loading screen shows the status line: it names nothing of this level.
    m_status.clear();
    m_statusOverride.clear();
    m_hoveredZone.clear();
    HideSelectionIcons();
    CloseAllWindows();
}

void C_VORN_BORDER::ShowMainMenu(const C_BORDER_RECT& rect) {
    m_menuOpen = true;
    m_menuRect = rect;
    m_popup = E_POPUP::kNone;
    m_decorators = E_DECORATORS::kSkin;
}

void C_VORN_BORDER::ShowQuitConfirmation(bool leaveLevel) {
    // Must come before the assignment to m_decorators, which it also sets, by the last text type.
    // Queued texts are kept.
    CloseTextWindow();
    m_popup = leaveLevel ? E_POPUP::kLeaveLevel : E_POPUP::kQuitGame;
    m_decorators = E_DECORATORS::kSkin;
}

void C_VORN_BORDER::ShowPopup(E_POPUP popup) {
    CloseTextWindow();
    m_popup = popup;
}

void C_VORN_BORDER::ClosePopup() {
    m_popup = E_POPUP::kNone;
}

void C_VORN_BORDER::CloseAllWindows() {
    // Covers the popup and the menu alone; text, inventory and video windows have their own
    // closing calls.
    m_popup = E_POPUP::kNone;
    m_menuOpen = false;
}
