#pragma once
// C_VORN_BORDER: everything the game shows over the scene (the text window and its queue, the
// inventory window, the captions, the level title, the video frame and the front-end windows),
// and the questions the running game asks it before acting on a click. It lives as long as the
// running game, which calls Init, feeds it every frame and asks it about clicks.
//
// This is the border's state and behaviour: which text is shown and which wait, where the
// windows are, which captions and pop-ups are up, what the status line says. It draws nothing
// itself: C_BORDER_WINDOWS (border_windows.h) shows this state with the toolkit's skinned
// windows under the root node given to Init, and gives the border the root window whose input
// it dispatches.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "gui/dispatcher.h"

class C_LEVEL_TEXTS;
class C_NODE;
class C_VORN_LEVEL;

// A window rectangle in view pixels; it holds the points with x1 <= x < x2 and y1 <= y < y2.
struct C_BORDER_RECT {
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;

    bool Contains(int32_t x, int32_t y) const { return x >= x1 && x < x2 && y >= y1 && y < y2; }
    bool operator==(const C_BORDER_RECT&) const = default;
};

// A text for the text window, with the level text key it came from (empty when none).
struct C_BORDER_TEXT {
    std::string text;
    int32_t type = 0;
    std::string key;
};

// The game's inventory as the inventory window shows it; the running game implements it over
// its own, which the border does not know.
class C_BORDER_INVENTORY {
public:
    struct C_ENTRY {
        int32_t object = -1;  // into the object list
        int32_t count = 0;
    };

    virtual ~C_BORDER_INVENTORY() = default;
    // The entries in presentation order.
    virtual std::vector<C_ENTRY> Entries() const = 0;
};

// What the border needs of the running game.
class C_BORDER_HOST {
public:
    virtual ~C_BORDER_HOST() = default;
    virtual const C_BORDER_INVENTORY& BorderInventory() const = 0;
    // The object CHARACTER holds for use (-1: none, or no such character).
    virtual int32_t BorderHeldObject(int32_t character) const {
        (void)character;
        return -1;
    }
    // The name the game shows for CHARACTER (empty: none).
    virtual std::string BorderCharacterName(int32_t character) const {
        (void)character;
        return {};
    }
    // The current level's texts, or null between levels.
    virtual const C_LEVEL_TEXTS* BorderLevelTexts() const { return nullptr; }
    // The player picked OBJECT in the inventory window: the current character holds it.
    virtual void BorderHoldObject(int32_t object) { (void)object; }
};

// One open top window of the border, as state dumps and tests see it: its name, rectangle and
// the text of its focused child (empty: none).
struct C_BORDER_WINDOW {
    std::string name;
    C_BORDER_RECT rect;
    std::string focus;
};

// Hears of the clicks the border's dispatcher routes to windows that are not the border's own
// (the front end's, in the same root window).
class C_BORDER_CLICK_LISTENER {
public:
    virtual ~C_BORDER_CLICK_LISTENER() = default;
    // WINDOW was pressed and released, by the pointer or, when BY_KEY, by Enter or Space on
    // it as the focused child.
    virtual void OnWindowClicked(C_WINDOW& window, bool byKey) = 0;
};

// The border is the dispatcher of its windows' input (gui/dispatcher.h): the running game
// hands it the pointer and the keys before acting on them itself, and its hooks turn clicks
// on its windows into actions. Its root window comes with the windows that draw it
// (C_BORDER_WINDOWS, border_windows.h); without them it routes nothing.
class C_VORN_BORDER : public C_GUI_DISPATCHER {
public:
    // Text window types: what characters say and script texts, a level's loading text, and
    // full-screen pages (the credits).
    static constexpr int32_t kSpeechText = 1;
    static constexpr int32_t kLoadingText = 2;
    static constexpr int32_t kFullScreenText = 3;
    // Label alignment styles.
    static constexpr int32_t kAlignLeft = 0;
    static constexpr int32_t kAlignCentre = 1;
    static constexpr int32_t kAlignRight = 4;
    static constexpr uint32_t kMaxInventoryShown = 32;
    // Where the status line is drawn, and the suffix of a zone's use-on phrase key in the
    // level's secondary texts (its display text is under the zone's own name).
    static constexpr int32_t kStatusX = 60;
    static constexpr int32_t kStatusY = 700;
    static constexpr const char* kUseOnSuffix = "_SUR";
    static constexpr size_t kMaxTitle = 255;
    // The level code caption of a level being entered, centred.
    static constexpr int32_t kCodeLabelY = 736;
    // The text window of speech texts, and of full-screen texts.
    static constexpr C_BORDER_RECT kSpeechRect = {32, 32, 896, 320};
    static constexpr C_BORDER_RECT kFullScreenRect = {32, 32, 992, 736};

    // Which frames new windows get.
    enum class E_DECORATORS { kSkin, kPanelAndSkin };
    // The pop-up windows of the front end; while one is open the border is modal.
    enum class E_POPUP { kNone, kQuitGame, kLeaveLevel, kFrontEnd };

    struct C_TEXT_LINE {
        std::string text;
        int32_t style = kAlignCentre;
        int32_t x = 0;
        int32_t y = 0;
    };
    struct C_INVENTORY_ITEM {
        int32_t object = -1;
        int32_t count = 0;
        int32_t x = 0;
        int32_t y = 0;
        // Whether the "x%u" count label is shown (a count of 2 or more).
        bool countLabel = false;
    };
    // A caption: whether it exists, whether it is visible (a blinking caption exists while
    // hidden) and where.
    struct C_CAPTION {
        bool shown = false;
        bool visible = false;
        int32_t x = 0;
        int32_t y = 0;
        // In the text window (under its lines), else in the root window.
        bool inTextWindow = false;
    };

    C_VORN_BORDER() = default;

    // HOST must outlive the border; ROOT (not owned, may be null) is the node every node of
    // the border hangs under.
    void Init(C_BORDER_HOST& host, C_NODE* root);
    // Closes every window; Init may be called again afterwards.
    void Release();

    // Once per frame: the game time T (ms), the zone under the pointer (null: none), the
    // current and the hovered character (-1: none) and the level (may be null).
    void Manage(uint32_t t, const char* zoneName, int32_t currentCharacter,
                int32_t hoveredCharacter, const C_VORN_LEVEL* level);

    // The pointer moved to (X, Y): over an inventory slot the status line names its object.
    void PointerMoved(int32_t x, int32_t y);

    // ---- questions before a click ----
    // While a pop-up is open, or over the open inventory or main-menu window.
    bool IsOverBorderWindow(int32_t x, int32_t y) const;
    // Over the open text window.
    bool IsInTextWindow(int32_t x, int32_t y) const;
    bool HasQueuedTexts() const { return !m_queue.empty(); }

    // ---- the text window ----
    // Queued while a text window is open, else shown at once.
    void QueueText(std::string_view text, int32_t type, std::string_view key = {});
    // QueueText of the level text of KEY as what a character says, under its key.
    void QueueLevelText(const C_LEVEL_TEXTS& texts, std::string_view key);
    // Shows TEXT in the text window (replacing the one open); nothing while a pop-up is open.
    void ShowText(std::string_view text, int32_t type, std::string_view key = {});
    // Closes the text window and shows the oldest queued text.
    void ShowNextText();
    void CloseTextWindow();
    // Closes an open full-screen text window; false when none is open.
    bool CloseFullScreenText();
    // The rectangle of loading texts.
    void SetTextWindowRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // Empties the queue and closes the text window.
    void ClearTextQueue();

    // ---- the inventory window ----
    // Opens it at the pointer (X, Y), kept inside the screen, unless it is open.
    void OpenInventory(int32_t x, int32_t y);
    void CloseInventory();
    // The object of the open inventory window's slot under view pixel (X, Y), or -1. A slot is
    // kInventorySlotSide pixels square, its top-left corner at the window's corner plus the
    // item's (x, y).
    int32_t InventoryObjectAt(int32_t x, int32_t y) const;
    static constexpr int32_t kInventorySlotSide = 64;

    // ---- captions and the title ----
    void ShowLoadingLabel();
    void HideLoadingLabel();
    void ShowClickForNext();
    void HideClickForNext();
    // Blinks the click-for-next caption with the time T (ms): hidden while bit 9 is set.
    void BlinkClickForNext(uint32_t t);
    // The level code caption of a level being entered (empty: none).
    void ShowLevelCode(std::string_view label);
    void RemoveLevelCodeLabel();
    // The title of the level (empty: none); control characters become spaces, and the text is
    // cut at kMaxTitle characters.
    void ShowLevelTitle(std::string_view title);
    void OpenVideoWindow(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void CloseVideoWindow();

    // ---- levels and the front end ----
    // After a level was loaded: the queue empties (an open text window stays) and the
    // selection icon follows the next current character.
    void ResetForLevel();
    // When a level is left: the queue empties (an open text window stays), the selection
    // icons hide and every front-end window closes.
    void LeaveLevel();
    void HideSelectionIcons() { m_selectionShown = -1; }
    // The main menu of the front-end level, over RECT.
    void ShowMainMenu(const C_BORDER_RECT& rect = {640, 384, 1024, 672});
    // A front-end pop-up is open (the front end keeps it): the border turns modal.
    void ShowPopup(E_POPUP popup);
    // The quit question (Escape): of the level when LEAVE_LEVEL, else of the program.
    void ShowQuitConfirmation(bool leaveLevel);
    void ClosePopup();
    // Closes every front-end window and the menu.
    void CloseAllWindows();
    void SetDecorators(E_DECORATORS decorators) { m_decorators = decorators; }
    // LISTENER (may be null) outlives the border or is taken away again.
    void SetClickListener(C_BORDER_CLICK_LISTENER* listener) { m_listener = listener; }

    // Key releases may click the focused child; the listener is told they came by key.
    void OnKeyUp(int key) override;

    // ---- state, for the game and for state dumps ----
    bool IsPopupOpen() const { return m_popup != E_POPUP::kNone; }
    E_POPUP Popup() const { return m_popup; }
    bool IsMenuOpen() const { return m_menuOpen; }
    E_DECORATORS Decorators() const { return m_decorators; }
    bool IsTextWindowOpen() const { return m_textOpen; }
    // The text shown in the open text window (or last shown), and its type (0 before any).
    const C_BORDER_TEXT& ShownText() const { return m_shown; }
    int32_t TextType() const { return m_textType; }
    const std::vector<C_TEXT_LINE>& TextLines() const { return m_lines; }
    // The open text window's rectangle.
    const C_BORDER_RECT& TextWindow() const { return m_textWindow; }
    // The rectangle the next loading text gets.
    const C_BORDER_RECT& TextRect() const { return m_textRect; }
    const std::deque<C_BORDER_TEXT>& TextQueue() const { return m_queue; }
    bool IsInventoryOpen() const { return m_inventoryOpen; }
    const C_BORDER_RECT& InventoryWindow() const { return m_inventoryWindow; }
    const std::vector<C_INVENTORY_ITEM>& InventoryItems() const { return m_items; }
    const std::string& LevelTitle() const { return m_title; }
    const C_CAPTION& LoadingLabel() const { return m_loadingLabel; }
    // Either the intro's caption or the one under a text window with texts queued.
    const C_CAPTION& ClickForNext() const { return m_clickForNext; }
    const std::string& LevelCodeLabel() const { return m_codeLabel; }
    bool IsVideoWindowOpen() const { return m_videoOpen; }
    const C_BORDER_RECT& VideoWindow() const { return m_videoWindow; }
    // The character whose selection icon shows (-1: none), and since when.
    int32_t SelectionShown() const { return m_selectionShown; }
    uint32_t SelectionChangeTime() const { return m_selectionTime; }
    // The status line as the last Manage made it (empty: none).
    const std::string& StatusLine() const { return m_status; }
    // The text shown instead of the verb line (the inventory object under the pointer).
    const std::string& StatusOverride() const { return m_statusOverride; }
    // The open top windows of the root window, oldest first, and the one that takes the keys
    // (empty: none); none before the border has its windows.
    std::vector<C_BORDER_WINDOW> OpenWindows() const;
    std::string KeyboardWindow() const;
    // The zone and the characters Manage was last given.
    const std::string& HoveredZone() const { return m_hoveredZone; }
    int32_t HoveredCharacter() const { return m_hoveredCharacter; }

protected:
    // Dispatcher hooks: the inventory object under the pointer names itself on the status
    // line; a click on it makes it the one the current character holds.
    void OnHoverChanged(C_WINDOW* window) override;
    void OnClick(C_WINDOW* window) override;
    void OnReleasedOnSame(C_WINDOW* window) override;

private:
    void DeleteTextWindow();
    // The verb line for ZONE (null: none) with CHARACTER current.
    std::string VerbLine(const char* zone, int32_t character) const;

    C_BORDER_HOST* m_host = nullptr;
    C_BORDER_CLICK_LISTENER* m_listener = nullptr;
    bool m_keyRelease = false;
    C_NODE* m_root = nullptr;
    E_DECORATORS m_decorators = E_DECORATORS::kSkin;
    E_POPUP m_popup = E_POPUP::kNone;
    bool m_menuOpen = false;
    C_BORDER_RECT m_menuRect;

    bool m_textOpen = false;
    int32_t m_textType = 0;
    C_BORDER_TEXT m_shown;
    std::vector<C_TEXT_LINE> m_lines;
    C_BORDER_RECT m_textRect = kSpeechRect;
    C_BORDER_RECT m_textWindow;
    std::deque<C_BORDER_TEXT> m_queue;

    bool m_inventoryOpen = false;
    C_BORDER_RECT m_inventoryWindow;
    std::vector<C_INVENTORY_ITEM> m_items;

    C_CAPTION m_loadingLabel;
    C_CAPTION m_clickForNext;
    std::string m_title;
    std::string m_codeLabel;
    bool m_videoOpen = false;
    C_BORDER_RECT m_videoWindow;

    int32_t m_selectionShown = -1;
    // -2: forgotten, so that the next Manage takes whichever character is current.
    int32_t m_rememberedCharacter = -2;
    uint32_t m_selectionTime = 0;
    std::string m_hoveredZone;
    int32_t m_hoveredCharacter = -1;
    std::string m_status;
    std::string m_statusOverride;
    int32_t m_pointerX = 0;
    int32_t m_pointerY = 0;
};
