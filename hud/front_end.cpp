/*
 * Runs the main menu and its pop-ups. Menu and pop-up are kept as models, lists of items with ids
 * and rectangles, which ShowWindows hands to C_FRONT_END_WINDOWS to be shown. A click comes back
 * through OnWindowClicked, which matches the window's user value to an item index, and Click
 * passes the item to OnMenuItem or, while a pop-up is open, to OnPopupClick. The handlers change
 * the models, profiles and host, and Click ends with ShowWindows so that the screen follows. At
 * most one pop-up is open, and it goes before the menu for keys and clicks.
 */
#include "hud/front_end.h"

#include <cstdio>

#include "gui/decorator.h"
#include "gui/widgets.h"
#include "gui/window.h"
#include "hud/level_code.h"
#include "platform/keys.h"
#include "text/interface_texts.h"

namespace {

using E_KIND = C_FRONT_ITEM::E_KIND;

// Height of one row in pixels; labels are this tall, and the window heights and row positions
// below are worked out in steps of it.
constexpr int32_t kRow = 32;
constexpr int32_t kMenuLeft = 640;
constexpr int32_t kMenuBottom = 672;
constexpr int32_t kMenuItemWidth = 320;
constexpr int32_t kPasswordWidth = 960;
constexpr const char* kEdit = "EDIT";
constexpr const char* kGivenText = "TEXT";
constexpr const char* kFreeSlot = "---";

const char* Text(const char* key) {
    return g_interfaceTexts.InterfaceText(key);
}

std::string Indexed(const char* stem, int32_t index) {
    return stem + std::to_string(index);
}

// The index after STEM in ID ("PROFILE3" -> 3), or -1.
int32_t IndexOf(const std::string& id, std::string_view stem) {
    // An id that is only the stem carries no index, so "PROFILE" alone gives -1.
    if (id.size() <= stem.size() || id.compare(0, stem.size(), stem) != 0) {
        return -1;
    }
    int32_t value = 0;
    for (size_t i = stem.size(); i < id.size(); ++i) {
        // The value is tested before another digit is added, so it can't pass 1000 * 10 + 9 =
        // 10009 and never overflows. "PROFILE12" goes 1, 12; "PROFILE1x" gives -1.
        if (id[i] < '0' || id[i] > '9' || value > 1000) {
            return -1;
        }
        value = value * 10 + (id[i] - '0');
    }
    return value;
}

// Appends items to a window model, in coordinates relative to that window. An item's place in the
// list is its identity for clicks, focus and EditText, so items must not be reordered once the
// window is shown.
class C_BUILDER {
public:
    explicit C_BUILDER(C_FRONT_WINDOW& window) : m_window(window) {}

    // The returned reference is good only until the next item is added, since the list may then
    // move in memory.
    C_FRONT_ITEM& Add(E_KIND kind, std::string id, std::string text, C_BORDER_RECT rect,
                      bool centred) {
        // Centring keeps the width and replaces x1 and x2: a button given as 0 .. 576 in the 960
        // wide password window ends up at (960 - 576) / 2 = 192 to 768.
        if (centred) {
            const int32_t width = rect.x2 - rect.x1;
            rect.x1 = (m_window.rect.x2 - m_window.rect.x1 - width) / 2;
            rect.x2 = rect.x1 + width;
        }
        m_window.items.push_back({kind, std::move(id), std::move(text), rect, centred});
        return m_window.items.back();
    }
    // A label of the text of KEY, centred, across the window.
    void Label(const char* key, int32_t y) { Given(key, Text(key), y); }
    // For text that is already at hand instead of being looked up by key; ID need not be unique.
    void Given(std::string id, std::string text, int32_t y) {
        const int32_t width = m_window.rect.x2 - m_window.rect.x1;
        Add(E_KIND::kLabel, std::move(id), std::move(text), {0, y, width, y + kRow}, true);
    }
    void Button(const char* key, C_BORDER_RECT rect, bool centred) {
        Add(E_KIND::kButton, key, Text(key), rect, centred);
    }
    // Each edit gets the id "EDIT", and EditText asks for the item by that id, so a window should
    // hold no more than one.
    C_FRONT_ITEM& Edit(C_BORDER_RECT rect, bool upperCase) {
        C_FRONT_ITEM& edit = Add(E_KIND::kEdit, kEdit, {}, rect, true);
        edit.upperCase = upperCase;
        return edit;
    }
    // Index of the first item with this id. The -1 for an unknown id can go straight to SetFocus,
    // which ignores it.
    int32_t IndexOf(std::string_view id) const {
        for (size_t i = 0; i < m_window.items.size(); ++i) {
            if (m_window.items[i].id == id) {
                return static_cast<int32_t>(i);
            }
        }
        return -1;
    }

private:
    C_FRONT_WINDOW& m_window;
};

}  // namespace

// The border and the host are kept by reference and must outlive this object; the destructor still
// uses the border to take itself off as click listener.
C_FRONT_END::C_FRONT_END(C_VORN_BORDER& border, C_FRONT_END_HOST& host, std::string profilesStore)
    : m_border(border), m_host(host), m_profiles(std::move(profilesStore)) {
    m_border.SetClickListener(this);
}

C_FRONT_END::~C_FRONT_END() {
    m_border.SetClickListener(nullptr);
}

// Null is allowed: the models are then kept without being shown, and appear when windows are set
// later.
void C_FRONT_END::SetWindows(C_FRONT_END_WINDOWS* windows) {
    m_windows = windows;
    ShowWindows();
}

void C_FRONT_END::ShowWindows() {
    // A closed menu or pop-up is passed as null. When Show returns false, the pointer and the
    // keyboard are left alone.
    if (m_windows == nullptr ||
        !m_windows->Show(m_menu ? &*m_menu : nullptr, m_window ? &*m_window : nullptr)) {
        return;
    }
    // The pointer may now be over another window than the one it was over.
    m_border.Refresh();
    // Each new window would take the keys; they are the pop-up's, else the menu's.
    if (C_TOP_WINDOW* keyboard = KeyboardTopWindow(); keyboard != nullptr) {
        SetKeyboardWindow(keyboard);
    }
}

// Must choose by the same rules as KeyboardWindow: callers take an index from the real window and
// use it in the model. An open pop-up without a real window gives null, not the menu.
C_TOP_WINDOW* C_FRONT_END::KeyboardTopWindow() const {
    if (m_windows == nullptr) {
        return nullptr;
    }
    if (m_window) {
        return m_windows->Popup();
    }
    return m_menu && !m_menu->disabled ? m_windows->Menu() : nullptr;
}

// ---- windows ----------------------------------------------------------------------------------

C_FRONT_WINDOW& C_FRONT_END::OpenPopup(E_POPUP popup, const char* name, int32_t width, int32_t top,
                                       int32_t bottom) {
    // Closing comes first because it resets m_popup and m_window, which are set below. A reference
    // from an earlier OpenPopup is dead from here on.
    ClosePopup();
    m_border.CloseTextWindow();
    // The callers fill the window and then set the decorators back to kSkin.
    m_border.SetDecorators(C_VORN_BORDER::E_DECORATORS::kPanelAndSkin);
    m_popup = popup;
    m_window.emplace();
    m_window->name = name;
    // A window opened again gets a new number even when its name and rectangle are the same, as
    // when the password window is reopened after a profile is deleted.
    m_window->serial = ++m_openings;
    const int32_t left = (kScreenWidth - width) / 2;
    m_window->rect = {left, top, left + width, bottom};
    using E_BORDER_POPUP = C_VORN_BORDER::E_POPUP;
    // For the quit question the kind depends on m_leaveLevel, so that flag must be set before
    // OpenPopup is called.
    const E_BORDER_POPUP kind = popup != E_POPUP::kQuit ? E_BORDER_POPUP::kFrontEnd
                                : m_leaveLevel          ? E_BORDER_POPUP::kLeaveLevel
                                                        : E_BORDER_POPUP::kQuitGame;
    m_border.ShowPopup(kind);
    return *m_window;
}

// Also fine with no pop-up open. The bar marking the chosen profile goes with the password window,
// but m_selected stays, because ShowLevelCode later saves new codes under it.
void C_FRONT_END::ClosePopup() {
    if (m_popup == E_POPUP::kPassword) {
        m_bar = {};
    }
    m_window.reset();
    m_popup = E_POPUP::kNone;
    m_border.ClosePopup();
}

void C_FRONT_END::ShowMainMenu() {
    FindLanguages();
    m_border.SetDecorators(C_VORN_BORDER::E_DECORATORS::kPanelAndSkin);
    if (m_host.Edition() > 1 || m_languages.List().size() == 1) {
        m_languageItem = false;
    }
    // The bottom edge is fixed, so without the language row the top moves down by one row: the
    // height is 320 with it and 288 without.
    const int32_t top = m_languageItem ? 352 : 384;
    m_menu.emplace();
    m_menu->name = "MENU";
    m_menu->serial = ++m_openings;
    m_menu->rect = {kMenuLeft, top, kScreenWidth, kMenuBottom};
    C_BUILDER menu(*m_menu);
    const auto item = [&menu](const char* key, int32_t y) {
        menu.Button(key, {0, y, kMenuItemWidth, y + kRow}, true);
    };
    item("NOUVELLEPARTIE", 64);
    item("REPRENDREPARTIE", 96);
    if (m_languageItem) {
        item("LANGUE", 128);
    }
    // CREDITS moves up into the language row when that is absent. QUITTER follows two rows later,
    // leaving one row blank and 64 pixels free at the bottom in both layouts.
    const int32_t u = m_languageItem ? 160 : 128;
    item("CREDITS", u);
    item("QUITTER", u + 2 * kRow);
    m_border.SetDecorators(C_VORN_BORDER::E_DECORATORS::kSkin);
    // A pop-up left open would keep the keys and clicks from the new menu.
    ClosePopup();
    m_border.ShowMainMenu(m_menu->rect);
    ShowWindows();
}

void C_FRONT_END::ShowQuitConfirmation(bool leaveLevel) {
    // Stored before OpenPopup, which reads it, and read again by OnQuitClick when the answer
    // comes.
    m_leaveLevel = leaveLevel;
    const bool hasCode = !g_levelCodeState.lastCode.empty();
    // The reminder of the last code needs four more rows, hence 672 instead of 544.
    C_FRONT_WINDOW& window = OpenPopup(E_POPUP::kQuit, "QWND", 896, 320, hasCode ? 672 : 544);
    C_BUILDER quit(window);
    quit.Label(leaveLevel ? "SURDEQUITTERLEVEL" : "SURDEQUITTERGAME", 64);
    quit.Button("OUI", {128, 128, 256, 160}, false);
    quit.Button("NON", {640, 128, 768, 160}, false);
    if (hasCode) {
        quit.Label("RAPPELCODE", 224);
        quit.Given(kGivenText, g_levelCodeState.lastCode, 256);
    }
    m_border.SetDecorators(C_VORN_BORDER::E_DECORATORS::kSkin);
    SetFocus(window, quit.IndexOf("NON"));
    ShowWindows();
}

void C_FRONT_END::ShowMessageBox(const char* t1, const char* t2, const char* t3, const char* t4) {
    // Each absent text takes one row off the window. With three texts, absent is 1 and the bottom
    // is 608; the button lies at y = 192 to 224 in a window 288 high, which leaves two rows below
    // it.
    const int32_t absent = (t2 == nullptr) + (t3 == nullptr) + (t4 == nullptr);
    C_FRONT_WINDOW& window =
        OpenPopup(E_POPUP::kMessageBox, "PWWNDMSGBOX", 768, 320, 640 - kRow * absent);
    C_BUILDER box(window);
    box.Given(kGivenText, t1 != nullptr ? t1 : "", 64);
    int32_t y = 64;
    // An absent text leaves no gap: the next one present takes its row.
    for (const char* text : {t2, t3, t4}) {
        if (text != nullptr) {
            y += kRow;
            box.Given(kGivenText, text, y);
        }
    }
    y += 2 * kRow;
    box.Button("OKVUSUITERETOUR", {0, y, 128, y + kRow}, true);
    SetFocus(window, box.IndexOf("OKVUSUITERETOUR"));
    m_border.SetDecorators(C_VORN_BORDER::E_DECORATORS::kSkin);
    ShowWindows();
}

// Reads the list afresh each time; ShowLanguageWindow relies on it having been read before.
bool C_FRONT_END::FindLanguages() {
    m_languages.Load();
    return !m_languages.Empty();
}

void C_FRONT_END::ShowLanguageWindow() {
    const int32_t n = static_cast<int32_t>(m_languages.List().size());
    // The top at 320 is ten rows down, so n + 14 gives a height of n + 4 rows: the list with two
    // rows above and two below. Three languages give a bottom of 544.
    C_FRONT_WINDOW& window = OpenPopup(E_POPUP::kLanguages, "LGWND", 576, 320, (n + 14) * kRow);
    C_BUILDER languages(window);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t y = 64 + kRow * i;
        // The number in the id is the place in the list, which OnPopupClick reads back with
        // IndexOf.
        languages.Add(E_KIND::kButton, Indexed("LANGUAGE", i),
                      m_languages.List()[static_cast<size_t>(i)].name, {0, y, 128, y + kRow}, true);
    }
    m_border.SetDecorators(C_VORN_BORDER::E_DECORATORS::kSkin);
    ShowWindows();
}

void C_FRONT_END::ShowNewProfileWindow() {
    m_border.CloseTextWindow();
    // With no slot free, the message box takes the place of the name window.
    if (m_profiles.FirstFreeSlot() < 0) {
        ShowMessageBox(Text("PLUSPLACE1"), Text("PLUSPLACE2"), Text("PLUSPLACE3"));
        return;
    }
    C_FRONT_WINDOW& window = OpenPopup(E_POPUP::kNewProfile, "PFWND", 640, 320, 608);
    C_BUILDER profile(window);
    profile.Label("NOUVELLEPARTIE", 64);
    profile.Label("ENTREZPSEUDO", 128);
    // The edit takes characters from the start. The flag is set on the returned reference at once,
    // before another item is added.
    profile.Edit({0, 160, 256, 192}, false).active = true;
    profile.Button("VALIDER", {128, 224, 256, 256}, false);
    profile.Button("RETOUR", {384, 224, 512, 256}, false);
    m_border.SetDecorators(C_VORN_BORDER::E_DECORATORS::kSkin);
    SetFocus(window, profile.IndexOf(kEdit));
    ShowWindows();
}

void C_FRONT_END::ShowPasswordWindow() {
    C_FRONT_WINDOW& window = OpenPopup(E_POPUP::kPassword, "PWWND", kPasswordWidth, 32, 736);
    C_BUILDER password(window);
    password.Label("CLIQUEZPROFIL", 64);
    // The rows start at 128 and the next label is at 352, so there is room for (352 - 128) / 32 =
    // 7 slots. A free slot is still a button, but OnPasswordClick ignores it.
    for (int32_t i = 0; i < C_PROFILES::kCount; ++i) {
        const std::string& name = m_profiles.At(i).name;
        const int32_t y = 128 + kRow * i;
        password.Add(E_KIND::kButton, Indexed("PROFILE", i), name.empty() ? kFreeSlot : name,
                     {0, y, 576, y + kRow}, true);
    }
    password.Label("PUISCLIQUEZ", 352);
    password.Button("JEREPRENDS", {0, 416, 576, 448}, true);
    password.Button("SUPPRIMERPROFIL", {0, 480, 576, 512}, true);
    password.Label("ENTREZPW", 544);
    password.Edit({0, 576, 256, 608}, true).active = true;
    password.Button("VALIDER", {128, 608, 256, 640}, false);
    password.Button("RETOUR", {704, 608, 832, 640}, false);
    m_border.SetDecorators(C_VORN_BORDER::E_DECORATORS::kSkin);
    SetFocus(window, password.IndexOf(kEdit));
    // No profile is chosen when the window opens, also when it is reopened after a deletion.
    m_bar = {};
    m_selected = -1;
    ShowWindows();
}

void C_FRONT_END::ShowCodeResult(bool success, const std::string& text) {
    C_FRONT_WINDOW& window =
        OpenPopup(E_POPUP::kCodeResult, "PWWNDRESULT", kPasswordWidth, 320, 608);
    C_BUILDER result(window);
    result.Given(kGivenText, text, 64);
    // A correct code gets no button, since Resume goes straight on to start the level; a wrong one
    // waits for the button, which OnPopupClick handles.
    if (success) {
        result.Label("CODECORRECT", 128);
    } else {
        result.Label("MAUVAISCODE", 128);
        result.Button("OKVUSUITERETOUR", {0, 192, 128, 224}, true);
        SetFocus(window, result.IndexOf("OKVUSUITERETOUR"));
    }
    m_border.SetDecorators(C_VORN_BORDER::E_DECORATORS::kSkin);
    ShowWindows();
}

// Clears the language list too, so FindLanguages has to run again before languages can be offered;
// ShowMainMenu does that.
void C_FRONT_END::CloseAllWindows() {
    ClosePopup();
    m_bar = {};
    m_menu.reset();
    m_languages.Clear();
    m_border.CloseAllWindows();
    ShowWindows();
}

// ---- level codes ------------------------------------------------------------------------------

void C_FRONT_END::ShowLevelCode(int32_t level, int32_t mainLevel, int32_t counter,
                                const std::function<uint32_t()>& random15) {
    // This path leaves levelSolved as it is, so a flag set before a visit to the main level still
    // counts for the next other level.
    if (!g_levelCodeState.levelSolved || level == mainLevel) {
        m_border.ShowLevelCode({});
        return;
    }
    const std::string code = MakeLevelCode(level_code::kGame, level, counter, random15());
    m_border.ShowLevelCode(std::string(Text(kCodeLabelKey)) + code);
    // Cleared so that one solved level yields one code. The code itself is kept for the reminder
    // in the quit question.
    g_levelCodeState.levelSolved = false;
    g_levelCodeState.lastCode = code;
    // Without a chosen profile the code is shown and remembered, but not saved.
    if (C_PROFILES::IsSlot(m_selected)) {
        m_profiles.At(m_selected).lastCode = code;
        m_profiles.Save(m_selected);
    }
}

void C_FRONT_END::ForgetLevelCode() {
    g_levelCodeState = {};
}

// ---- clicks -----------------------------------------------------------------------------------

void C_FRONT_END::Click(int32_t index) {
    // The index counts within the pop-up if one is open, else within the menu. A disabled menu
    // gives null, so the click is dropped.
    const C_FRONT_WINDOW* window = KeyboardWindow();
    if (window == nullptr || index < 0 || index >= static_cast<int32_t>(window->items.size())) {
        return;
    }
    // The handlers may close the window: they work on a copy of the item.
    const C_FRONT_ITEM item = window->items[static_cast<size_t>(index)];
    if (IsPopupOpen()) {
        OnPopupClick(item);
    } else {
        OnMenuItem(item.id);
    }
    // Several handlers only change the models, such as a plain ClosePopup; this brings the real
    // windows into line.
    ShowWindows();
}

void C_FRONT_END::OnWindowClicked(C_WINDOW& window, bool byKey) {
    C_TOP_WINDOW* top = KeyboardTopWindow();
    const C_FRONT_WINDOW* model = KeyboardWindow();
    // The user value is the item's index in the model. The tests below must pass before it is
    // used, and Focusable keeps labels from counting as answers.
    const int32_t index = window.UserValue();
    // A window under the pop-up (the menu) or the border's own is no answer.
    if (top == nullptr || model == nullptr || window.OwnerWindow() != top || index < 0 ||
        index >= static_cast<int32_t>(model->items.size()) ||
        !model->items[static_cast<size_t>(index)].Focusable()) {
        return;
    }
    // By key, an edit does count as an answer: it goes on to Click, and the handlers treat the id
    // "EDIT" like VALIDER.
    if (C_EDIT* edit = window.AsEdit(); edit != nullptr && !byKey) {
        // A click in an edit gives it the focus and makes it take characters; it is no answer.
        top->SetFocus(edit);
        edit->SetActive(true);
        return;
    }
    Click(index);
}

void C_FRONT_END::OnMenuItem(const std::string& id) {
    if (id == "NOUVELLEPARTIE") {
        ShowNewProfileWindow();
    } else if (id == "REPRENDREPARTIE") {
        ShowPasswordWindow();
    } else if (id == "LANGUE") {
        ShowLanguageWindow();
    } else if (id == "QUITTER") {
        ShowQuitConfirmation(false);
    } else if (id == "CREDITS") {
        // Old texts are dropped, an empty one is queued, then CREDITS1, CREDITS2 and so on up to
        // the first key without a text; a gap in the numbering ends the credits there.
        m_border.ClearTextQueue();
        m_border.QueueText({}, C_VORN_BORDER::kFullScreenText);
        for (int32_t n = 1;; ++n) {
            const std::string key = Indexed("CREDITS", n);
            if (!g_interfaceTexts.HasInterfaceText(key.c_str())) {
                break;
            }
            m_border.QueueText(Text(key.c_str()), C_VORN_BORDER::kFullScreenText, key);
        }
    }
}

// ITEM must not live in m_window, since most branches can close the pop-up while the item is in
// use; Click passes a copy.
void C_FRONT_END::OnPopupClick(const C_FRONT_ITEM& item) {
    switch (m_popup) {
        case E_POPUP::kQuit:
            OnQuitClick(item.id);
            break;
        case E_POPUP::kMessageBox:
        case E_POPUP::kCodeResult:
            if (item.id == "OKVUSUITERETOUR") {
                ClosePopup();
            }
            break;
        case E_POPUP::kLanguages: {
            const int32_t index = IndexOf(item.id, "LANGUAGE");
            if (index < 0 || index >= static_cast<int32_t>(m_languages.List().size())) {
                break;
            }
            // Held as a string of its own, because CloseAllWindows clears the list it came from.
            const std::string code = m_languages.List()[static_cast<size_t>(index)].code;
            ClosePopup();
            // Choosing the current language only closes the window. Otherwise the menu is built
            // again after the change, because items hold the text looked up when they were made.
            if (code != m_host.LanguageCode()) {
                m_border.CloseTextWindow();
                m_host.ChangeLanguage(code);
                CloseAllWindows();
                ShowMainMenu();
            }
            break;
        }
        case E_POPUP::kNewProfile:
            OnNewProfileClick(item.id);
            break;
        case E_POPUP::kPassword:
            OnPasswordClick(item.id);
            break;
        case E_POPUP::kNone:
            break;
    }
}

void C_FRONT_END::OnQuitClick(const std::string& id) {
    if (id == "NON") {
        ClosePopup();
    } else if (id == "OUI") {
        if (m_leaveLevel) {
            // The level is left behind a fade: the question goes at once, so that nothing
            // waits on an answer given.
            ClosePopup();
            m_host.StartLevel(m_host.MainLevel());
        } else {
            m_host.RequestQuit();
        }
    }
}

// Typed characters are read from the real edit window, not from the model, so this must be called
// before ClosePopup. Without a pop-up, windows or an edit it returns an empty string.
std::string C_FRONT_END::EditText() const {
    const C_TOP_WINDOW* top = m_window && m_windows != nullptr ? m_windows->Popup() : nullptr;
    const C_FRONT_ITEM* edit = m_window ? m_window->Item(kEdit) : nullptr;
    if (top == nullptr || edit == nullptr) {
        return {};
    }
    // The edit's position in the item list, which its window carries as user value.
    const int32_t index = static_cast<int32_t>(edit - m_window->items.data());
    for (C_OBJECT* child : top->Children()) {
        C_WINDOW* window = child != nullptr ? child->AsWindow() : nullptr;
        if (window != nullptr && window->AsEdit() != nullptr && window->UserValue() == index) {
            return std::string(window->AsEdit()->EditText());
        }
    }
    return {};
}

// Asks the real window for its focus, not the model's focus field. The model needs no null test:
// whenever KeyboardTopWindow gives a window, KeyboardWindow gives its model.
std::string C_FRONT_END::FocusedItem() const {
    const C_TOP_WINDOW* top = KeyboardTopWindow();
    const C_FRONT_WINDOW* model = KeyboardWindow();
    const C_WINDOW* focused = top != nullptr ? top->FocusedChild() : nullptr;
    if (focused == nullptr || focused->UserValue() < 0 ||
        focused->UserValue() >= static_cast<int32_t>(model->items.size())) {
        return {};
    }
    return model->items[static_cast<size_t>(focused->UserValue())].id;
}

void C_FRONT_END::OnNewProfileClick(const std::string& id) {
    if (id == "RETOUR") {
        ClosePopup();
        return;
    }
    if (id != "VALIDER" && id != kEdit) {
        return;
    }
    const std::string name = EditText();
    const int32_t slot = m_profiles.FirstFreeSlot();
    // With an empty name the window simply stays open.
    if (name.empty() || slot < 0) {
        return;
    }
    // Replaces the whole entry: deleting a profile clears only its name, and the old last code
    // must not pass to the new player.
    m_profiles.At(slot) = {name, {}};
    m_profiles.Save(slot);
    // From now on ShowLevelCode saves new codes in this profile.
    m_selected = slot;
    ClosePopup();
    // The menu stays in place but disabled, so KeyboardWindow returns null and further clicks and
    // keys are not taken by it.
    if (m_menu) {
        m_menu->focus = -1;
        m_menu->disabled = true;
    }
    m_host.ResetInventory(0);
    m_host.StartLevel(m_host.NewGameFirstLevel());
}

void C_FRONT_END::OnPasswordClick(const std::string& id) {
    if (id == "RETOUR") {
        ClosePopup();
        return;
    }
    const int32_t slot = IndexOf(id, "PROFILE");
    // A click on a slot only chooses it; a free slot leaves the earlier choice alone. The bar is
    // in screen coordinates: slot 2 gives y = 160 + 64 = 224, which is the window's top of 32 plus
    // the row's 192.
    if (C_PROFILES::IsSlot(slot)) {
        if (!m_profiles.At(slot).name.empty()) {
            m_selected = slot;
            m_bar = {true, (kScreenWidth - kPasswordWidth) / 2 + 32, 160 + kRow * slot};
        }
        return;
    }
    if (id == "JEREPRENDS" || id == "VALIDER" || id == kEdit) {
        Resume();
        return;
    }
    // Needs a chosen profile. Reopening the window shows the slot as free and drops the choice.
    if (id == "SUPPRIMERPROFIL" && C_PROFILES::IsSlot(m_selected)) {
        m_profiles.At(m_selected).name.clear();
        m_profiles.Save(m_selected);
        ShowPasswordWindow();
    }
}

void C_FRONT_END::Resume() {
    // Read first, as closing the pop-up would lose it. A typed code wins over the chosen profile
    // and unselects it, so codes earned afterwards are not saved there.
    const std::string typed = EditText();
    C_LEVEL_CODE code;
    if (!typed.empty()) {
        m_selected = -1;
        m_bar = {};
        code = CheckLevelCode(typed);
    } else if (C_PROFILES::IsSlot(m_selected)) {
        const std::string& stored = m_profiles.At(m_selected).lastCode;
        if (stored.empty()) {
            // A profile without a code starts the current game afresh. It is taken without
            // the code's own tests: the current game need not be game 0, which codes are for.
            code = {true, level_code::kGame, m_host.NewGameFirstLevel(), 0};
        } else {
            code = CheckLevelCode(stored);
        }
    } else {
        // Nothing typed and nobody chosen: the window stays open.
        return;
    }
    // A typed code gets a result window either way. A profile's stored code starts the level
    // without one, and if it fails the check nothing happens and the password window stays. The
    // counter in the code is handed to ResetInventory.
    if (code.valid) {
        ClosePopup();
        if (!typed.empty()) {
            ShowCodeResult(true, typed);
        }
        m_host.ResetInventory(code.counter);
        m_host.StartLevel(code.level);
    } else if (!typed.empty()) {
        ClosePopup();
        ShowCodeResult(false, typed);
    }
}

// ---- keys and the pointer ---------------------------------------------------------------------

const C_FRONT_WINDOW* C_FRONT_END::KeyboardWindow() const {
    if (m_window) {
        return &*m_window;
    }
    if (m_menu && !m_menu->disabled) {
        return &*m_menu;
    }
    return nullptr;
}

// An open pop-up claims the pointer everywhere, not just inside its own rectangle.
bool C_FRONT_END::IsOver(int32_t x, int32_t y) const {
    // A text window shown over the menu (the credits) takes the pointer there.
    return IsPopupOpen() ||
           (m_menu && m_menu->rect.Contains(x, y) && !m_border.IsInTextWindow(x, y));
}

// Sets the focus in the model only. A negative index or an item that can't take the focus changes
// nothing, but an index past the end is not caught.
void C_FRONT_END::SetFocus(C_FRONT_WINDOW& window, int32_t index) {
    if (index >= 0 && window.items[static_cast<size_t>(index)].Focusable()) {
        window.focus = index;
    }
}

bool C_FRONT_END::TakesKey(int key) const {
    // A pop-up takes every key, so none goes elsewhere while it waits. The menu takes only the
    // keys that move or confirm, and space only when an item has the focus.
    if (IsPopupOpen()) {
        return true;
    }
    if (KeyboardWindow() == nullptr) {
        return false;
    }
    return key == keys::kTab || key == keys::kReturn || key == keys::kUp || key == keys::kDown ||
           key == keys::kLeft || key == keys::kRight ||
           (key == keys::kSpace && !FocusedItem().empty());
}
