#pragma once
// C_FRONT_END: the front-end windows over the main level and in play: the main menu, the quit
// question, the message box, the language window, the new-profile and password windows and the
// code result, with the six profiles, the level code of a solved level and the keys and clicks
// that answer them. It lays its windows out on the 1024 x 768 frame and keeps them as plain
// descriptions (what each window holds and where); the border is told when one is open, so that
// it turns modal, and what it needs shows through the border's drawing.
//
// Input comes through the border's dispatcher to these windows (gui/dispatcher.h): the open
// pop-up, else the menu unless disabled, is the keyboard window; the toolkit moves the focus,
// feeds the focused edit and turns Enter or Space on the focused button or edit into a click,
// which the front end answers for that window's item. A pointer click in an edit only gives it
// the focus and makes it take characters.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hud/border.h"
#include "hud/front_end_windows.h"
#include "hud/languages.h"
#include "hud/profiles.h"

// What the front end asks of the running game.
class C_FRONT_END_HOST {
public:
    virtual ~C_FRONT_END_HOST() = default;
    virtual void RequestQuit() = 0;
    // Leaves the level for LEVEL: the current level index becomes LEVEL - 1 and the pending
    // level advance 1, so the game fades out and loads it.
    virtual void StartLevel(int32_t level) = 0;
    // Empties the inventory, then puts COUNTER pieces of the first object in it when above 0.
    virtual void ResetInventory(int32_t counter) = 0;
    // Reloads every text table for the language CODE and keeps CODE for the next run.
    virtual void ChangeLanguage(const std::string& code) = 0;
    // The current game's number and the first level of a new game.
    virtual int32_t CurrentGame() const = 0;
    virtual int32_t NewGameFirstLevel() const = 0;
    // The edition (1, 2 or 5): above 1 the menu never offers the language.
    virtual int32_t Edition() const = 0;
    // The language of the texts shown, and the main level (-1: none).
    virtual std::string LanguageCode() const = 0;
    virtual int32_t MainLevel() const = 0;
};

class C_TOP_WINDOW;

class C_FRONT_END final : public C_BORDER_CLICK_LISTENER {
public:
    static constexpr int32_t kScreenWidth = 1024;
    // The text before the level code of a solved level.
    static constexpr const char* kCodeLabelKey = "NOTEZCODE";

    enum class E_POPUP {
        kNone,
        kQuit,
        kMessageBox,
        kLanguages,
        kNewProfile,
        kPassword,
        kCodeResult
    };

    using C_BAR = C_FRONT_BAR;

    // BORDER and HOST outlive the front end; PROFILES_STORE is the registry store file (empty:
    // the game's own).
    C_FRONT_END(C_VORN_BORDER& border, C_FRONT_END_HOST& host, std::string profilesStore = {});
    ~C_FRONT_END() override;
    C_FRONT_END(const C_FRONT_END&) = delete;
    C_FRONT_END& operator=(const C_FRONT_END&) = delete;

    // The toolkit windows that show the front end's windows and take their input (null: none);
    // WINDOWS outlives the front end or is taken away again.
    void SetWindows(C_FRONT_END_WINDOWS* windows);

    // Reads the six profiles (when the border is made).
    void LoadProfiles() { m_profiles.Load(); }

    // ---- the windows ----
    void ShowMainMenu();
    // LEAVE_LEVEL: the question of leaving the level for the menu, else of quitting.
    void ShowQuitConfirmation(bool leaveLevel);
    // T2 .. T4 may be null: absent.
    void ShowMessageBox(const char* t1, const char* t2 = nullptr, const char* t3 = nullptr,
                        const char* t4 = nullptr);
    void ShowLanguageWindow();
    bool FindLanguages();
    void ShowNewProfileWindow();
    void ShowPasswordWindow();
    void ShowCodeResult(bool success, const std::string& text);
    // Closes every window, the menu last, and forgets the languages.
    void CloseAllWindows();

    // At a level's loading, before its intro: the code of (game 0, LEVEL, COUNTER), with the
    // salt of a 15-bit number RANDOM15 draws (only then), when the level left was solved and
    // LEVEL is not MAIN_LEVEL; stored in the selected profile. The border shows it until the
    // intro ends.
    void ShowLevelCode(int32_t level, int32_t mainLevel, int32_t counter,
                       const std::function<uint32_t()>& random15);
    // Entering the main level: no code has been shown in this run since.
    void ForgetLevelCode();

    // ---- input ----
    // Whether the key released is the front end's, asked before the border dispatches it: a
    // pop-up keeps every key from the game, the menu only those it acts on.
    bool TakesKey(int key) const;
    // The dispatcher's click on one of the keyboard window's buttons or edits.
    void OnWindowClicked(C_WINDOW& window, bool byKey) override;

    // ---- state ----
    E_POPUP Popup() const { return m_popup; }
    bool IsPopupOpen() const { return m_popup != E_POPUP::kNone; }
    const std::optional<C_FRONT_WINDOW>& Menu() const { return m_menu; }
    const std::optional<C_FRONT_WINDOW>& PopupWindow() const { return m_window; }
    // The window that takes the keys: the pop-up, else the menu unless disabled; null for none.
    const C_FRONT_WINDOW* KeyboardWindow() const;
    // The id of the keyboard window's focused item (empty: none), and the edit's text.
    std::string FocusedItem() const;
    std::string EditText() const;
    // Whether the point is over an open front-end window.
    bool IsOver(int32_t x, int32_t y) const;
    const C_BAR& SelectionBar() const { return m_bar; }
    int32_t SelectedProfile() const { return m_selected; }
    const C_PROFILES& Profiles() const { return m_profiles; }
    C_PROFILES& Profiles() { return m_profiles; }
    const C_LANGUAGES& Languages() const { return m_languages; }
    // Whether the menu offers the language item (cleared for good by some menus).
    bool LanguageItemShown() const { return m_languageItem; }
    // Whether the quit question is of leaving the level.
    bool QuitLeavesLevel() const { return m_leaveLevel; }

private:
    // The toolkit window of the keyboard window, or null.
    C_TOP_WINDOW* KeyboardTopWindow() const;
    // Brings the toolkit windows up to date after the windows changed.
    void ShowWindows();
    // The click on item INDEX of the keyboard window, as its button released.
    void Click(int32_t index);
    // Starts a window of the pop-up POPUP, centred, WIDTH wide, from TOP to BOTTOM.
    C_FRONT_WINDOW& OpenPopup(E_POPUP popup, const char* name, int32_t width, int32_t top,
                              int32_t bottom);
    void ClosePopup();
    void OnMenuItem(const std::string& id);
    void OnPopupClick(const C_FRONT_ITEM& item);
    void OnQuitClick(const std::string& id);
    void OnNewProfileClick(const std::string& id);
    void OnPasswordClick(const std::string& id);
    void Resume();
    static void SetFocus(C_FRONT_WINDOW& window, int32_t index);

    C_VORN_BORDER& m_border;
    C_FRONT_END_HOST& m_host;
    C_FRONT_END_WINDOWS* m_windows = nullptr;
    C_PROFILES m_profiles;
    C_LANGUAGES m_languages;
    std::optional<C_FRONT_WINDOW> m_menu;
    std::optional<C_FRONT_WINDOW> m_window;
    E_POPUP m_popup = E_POPUP::kNone;
    bool m_leaveLevel = false;
    bool m_languageItem = true;
    C_BAR m_bar;
    int32_t m_selected = -1;
    uint32_t m_openings = 0;
};
