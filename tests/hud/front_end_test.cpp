// The front end's windows: where the layout puts them, and what keys and clicks on them do
// when the border's dispatcher routes them to the toolkit windows that show them, over a
// scratch registry store, a scratch Lang.txt, interface texts of our own and the demo's font.

#include "hud/front_end.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/recording_device.h"
#include "engine/render/render_context.h"
#include "hud/border_windows.h"
#include "hud/front_end_windows.h"
#include "hud/level_code.h"
#include "platform/keys.h"
#include "platform/path_resolver.h"
#include "tests/hud/test_border_host.h"
#include "tests/io/temp_folder.h"
#include "text/interface_texts.h"

namespace {

using E_POPUP = C_FRONT_END::E_POPUP;

// Records what the front end asks of the game as short strings in call order, so a test can
// compare the whole sequence at once. Nothing is carried out except that a language change is
// remembered.
class C_TEST_FRONT_HOST final : public C_FRONT_END_HOST {
public:
    void RequestQuit() override { calls.push_back("quit"); }
    void StartLevel(int32_t level) override { calls.push_back("level " + std::to_string(level)); }
    void ResetInventory(int32_t counter) override {
        calls.push_back("inventory " + std::to_string(counter));
    }
    void ChangeLanguage(const std::string& code) override {
        calls.push_back("language " + code);
        // LanguageCode() answers with this from now on, so the front end sees the new language as
        // the current one. The interface texts themselves are not reloaded here.
        language = code;
    }
    // The current game and its first level are both 1 and the main level is 0. Hence "level 1" in
    // the expected calls means a fresh start and "level 0" a return to the main level.
    int32_t CurrentGame() const override { return 1; }
    int32_t NewGameFirstLevel() const override { return 1; }
    int32_t Edition() const override { return edition; }
    std::string LanguageCode() const override { return language; }
    int32_t MainLevel() const override { return 0; }

    std::vector<std::string> calls;
    int32_t edition = 1;
    std::string language = "ee";
};

// CREDITS4 is left out on purpose: the numbered pages end at the first gap, so CREDITS5 must not
// be reached. Other ids the windows ask for are missing too and come back as
// C_TEXT_TABLE::kUnknown.
constexpr const char* kTexts =
    "NOUVELLEPARTIE \"New game\"\n"
    "CREDITS1 \"Page one\"\n"
    "CREDITS2 \"Page two\"\n"
    "CREDITS3 \"Page three\"\n"
    "CREDITS5 \"Never shown\"\n"
    "NOTEZCODE \"Code: \"\n";

class FrontEnd : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder.Write("registry.ini", "[SOFTWARE\\Talmeck\\Vorn4]\n");
        // The literal is split because a hex escape takes every hex digit after it: unsplit, the
        // "a" of "ais" would become part of \xE7.
        m_folder.Write("Lang.txt",
                       "Fran\xE7"
                       "ais ff 1\nEnglish ee 1\n");
        ASSERT_EQ(::mkdir(m_folder.Path("Lang").c_str(), 0755), 0);
        m_folder.Write("Lang/ee.vcs", kTexts);
        ASSERT_TRUE(g_interfaceTexts.Load("ee", m_folder.Path("")));
        // The starting folder must be saved before the first chdir below, since TearDown returns
        // to it.
        ASSERT_EQ(::getcwd(m_cwd, sizeof m_cwd), m_cwd);
        // The game's font and skin come from the demo, the rest from the scratch folder.
        const std::string program =
            (std::filesystem::path(VORN_BINARY_DIR) / "dist" / "Program").string();
        ASSERT_EQ(::chdir(program.c_str()), 0);
        // Follows each chdir in this fixture, so that folders resolved under the previous working
        // folder are not used again under the new one.
        platform::ForgetResolvedFolders();
        ASSERT_NE(m_context.CreateView(std::make_unique<C_RECORDING_DEVICE>(), C_VIEW_SETTINGS{}),
                  nullptr);
        // Must be made while the demo's program folder is the working folder, because its font and
        // skin are read from there. The next chdir goes back to the scratch folder, where Lang.txt
        // lies.
        m_borderWindows = std::make_unique<C_BORDER_WINDOWS>(m_context, 1);
        ASSERT_TRUE(m_borderWindows->HasFont());
        ASSERT_EQ(::chdir(m_folder.Path("").c_str()), 0);
        platform::ForgetResolvedFolders();
        m_border.Init(m_borderHost, nullptr);
        // The border was given no parent scene, so its root window is set by hand. Without a root
        // it would have no toolkit windows to route input to.
        m_border.SetRoot(&m_borderWindows->Root());
        // Borrows the root, font and panel of m_borderWindows, which therefore has to outlive it;
        // TearDown destroys the two in that order.
        m_windows = std::make_unique<C_FRONT_END_WINDOWS>(
            m_borderWindows->Root(), m_borderWindows->Font(), &m_borderWindows->Panel());
        m_front.SetWindows(m_windows.get());
        m_front.LoadProfiles();
        // This state is global and would carry a solved level or a last code from one test into
        // the next, so it is cleared both here and in TearDown.
        g_levelCodeState = {};
    }
    void TearDown() override {
        // Takes everything down in reverse: each raw pointer is cleared before the object behind
        // it is destroyed, first the front end's windows, then the border's root.
        m_front.SetWindows(nullptr);
        m_windows.reset();
        m_border.Release();
        m_border.SetRoot(nullptr);
        m_borderWindows.reset();
        g_interfaceTexts.Clear();
        g_levelCodeState = {};
        ASSERT_EQ(::chdir(m_cwd), 0);
        platform::ForgetResolvedFolders();
    }

    // Needs an open popup, as the result is dereferenced unchecked. The reference should be
    // fetched again after anything that may close or replace the window.
    const C_FRONT_WINDOW& Window() const { return *m_front.PopupWindow(); }
    // A click of the pointer on the middle of the keyboard window's item ID, through the
    // border's dispatcher as the running game hands it on.
    void ClickItem(std::string_view id) {
        // The keyboard window is the popup while one is open and otherwise the menu, so the same
        // call serves both. A failed ASSERT here leaves this helper but not the test that called
        // it.
        const C_FRONT_WINDOW* window = m_front.KeyboardWindow();
        ASSERT_NE(window, nullptr);
        const C_FRONT_ITEM* item = window->Item(id);
        ASSERT_NE(item, nullptr) << id;
        // Item rectangles are relative to their window. For the menu at (640, 352), the item
        // 32,64-352,96 is clicked at x 640 + 192 = 832 and y 352 + 80 = 432.
        const int32_t x = window->rect.x1 + (item->rect.x1 + item->rect.x2) / 2;
        const int32_t y = window->rect.y1 + (item->rect.y1 + item->rect.y2) / 2;
        Press(x, y);
    }
    // A press and release at (X, Y): whether the front end holds it from the game.
    bool Press(int32_t x, int32_t y) {
        // Asked before the press, because the release may close the window and change the answer.
        // Key() asks TakesKey first for the same reason.
        const bool taken = m_front.IsOver(x, y);
        m_border.OnButtonDown(x, y);
        m_border.OnButtonUp(x, y);
        return taken;
    }
    // A key pressed and released: whether the front end holds its release from the game.
    bool Key(int key) {
        const bool taken = m_front.TakesKey(key);
        m_border.OnKeyDown(key);
        m_border.OnKeyUp(key);
        return taken;
    }
    void Type(std::string_view text) {
        for (const char c : text) {
            // The cast keeps characters above 127, such as \xE7, from arriving as negative numbers
            // where char is signed.
            m_border.OnChar(static_cast<unsigned char>(c));
        }
    }
    std::string Focused() const {
        const std::string focus = m_front.FocusedItem();
        return focus.empty() ? std::string("(none)") : focus;
    }
    std::string EditText() const { return m_front.EditText(); }

    C_TEMP_FOLDER m_folder;
    char m_cwd[4096] = {};
    C_RENDER_CONTEXT m_context;
    std::unique_ptr<C_BORDER_WINDOWS> m_borderWindows;
    C_TEST_BORDER_HOST m_borderHost;
    C_VORN_BORDER m_border;
    std::unique_ptr<C_FRONT_END_WINDOWS> m_windows;
    C_TEST_FRONT_HOST m_host;
    // Declared last because its initialiser uses m_border, m_host and m_folder, which must exist
    // by then. It is also the first member destroyed, before the objects it refers to.
    C_FRONT_END m_front{m_border, m_host, m_folder.Path("registry.ini")};
};

// Writes each item as "id@x1,y1-x2,y2 " in list order with window-relative coordinates, so one
// string comparison checks presence, order and layout. The space after the last item is part of
// the expected text.
std::string Items(const C_FRONT_WINDOW& window) {
    std::string text;
    for (const C_FRONT_ITEM& item : window.items) {
        text += item.id + "@" + std::to_string(item.rect.x1) + "," + std::to_string(item.rect.y1) +
                "-" + std::to_string(item.rect.x2) + "," + std::to_string(item.rect.y2) + " ";
    }
    return text;
}

TEST_F(FrontEnd, TheMenuHasTheLanguageItemWhileSeveralLanguagesAreOffered) {
    m_front.ShowMainMenu();
    ASSERT_TRUE(m_front.Menu());
    EXPECT_EQ(m_front.Menu()->rect, (C_BORDER_RECT{640, 352, 1024, 672}));
    EXPECT_EQ(Items(*m_front.Menu()),
              "NOUVELLEPARTIE@32,64-352,96 REPRENDREPARTIE@32,96-352,128 LANGUE@32,128-352,160 "
              "CREDITS@32,160-352,192 QUITTER@32,224-352,256 ");
    EXPECT_TRUE(m_border.IsMenuOpen());
    EXPECT_TRUE(m_border.IsOverBorderWindow(700, 360));
    EXPECT_EQ(Focused(), "(none)");
    EXPECT_EQ(m_border.Decorators(), C_VORN_BORDER::E_DECORATORS::kSkin);

    // Edition 2: four items from 384, and the language item stays away for good.
    m_host.edition = 2;
    // Without the language row the menu starts one row of 32 lower, at 384 instead of 352, and the
    // items after it move up one row. The blank row before QUITTER remains.
    m_front.ShowMainMenu();
    EXPECT_EQ(m_front.Menu()->rect.y1, 384);
    EXPECT_EQ(Items(*m_front.Menu()),
              "NOUVELLEPARTIE@32,64-352,96 REPRENDREPARTIE@32,96-352,128 CREDITS@32,128-352,160 "
              "QUITTER@32,192-352,224 ");
    // Going back to edition 1 does not bring the item back: once dropped, it stays dropped for the
    // life of this front end.
    m_host.edition = 1;
    m_front.ShowMainMenu();
    EXPECT_FALSE(m_front.LanguageItemShown());
    EXPECT_EQ(m_front.Menu()->rect.y1, 384);
}

TEST_F(FrontEnd, TabAndArrowsMoveTheFocusWithoutWrappingAndEnterClicks) {
    m_front.ShowMainMenu();
    struct C_STEP {
        int key;
        const char* focused;
    };
    // With nothing focused, even Up goes to the first item. After that Tab, Down and Right step
    // forward, Up and Left step back, and both ends hold the focus.
    const C_STEP steps[] = {
        {keys::kUp, "NOUVELLEPARTIE"},  {keys::kTab, "REPRENDREPARTIE"},
        {keys::kDown, "LANGUE"},        {keys::kRight, "CREDITS"},
        {keys::kTab, "QUITTER"},        {keys::kTab, "QUITTER"},
        {keys::kLeft, "CREDITS"},       {keys::kUp, "LANGUE"},
        {keys::kUp, "REPRENDREPARTIE"}, {keys::kUp, "NOUVELLEPARTIE"},
        {keys::kUp, "NOUVELLEPARTIE"},
    };
    for (const C_STEP& step : steps) {
        Key(step.key);
        EXPECT_EQ(Focused(), step.focused) << step.key;
    }
    // Keys the menu does not act on are the game's.
    EXPECT_FALSE(Key(keys::kEscape));
    // The steps above ended on the first of five items and Escape moved nothing, so four Tabs
    // reach the last one.
    Key(keys::kTab);
    Key(keys::kTab);
    Key(keys::kTab);
    Key(keys::kTab);
    ASSERT_EQ(Focused(), "QUITTER");
    Key(keys::kReturn);
    ASSERT_EQ(m_front.Popup(), E_POPUP::kQuit);
    EXPECT_FALSE(m_front.QuitLeavesLevel());
}

TEST_F(FrontEnd, TheQuitQuestionIsAnsweredByKeysAndClicks) {
    struct C_CASE {
        bool leaveLevel;
        std::vector<int> keys;
        const char* click;  // or null
        std::vector<std::string> calls;
        bool open;
    };
    // The question opens on NON, the second button, so Enter or Space alone declines. In the
    // fourth case Tab has nowhere to go, Up moves to OUI and Enter leaves for level 0. Confirming
    // a real quit keeps the window open, as the host has only been asked to quit; leaving a level
    // closes it.
    const C_CASE cases[] = {
        {false, {keys::kReturn}, nullptr, {}, false},
        {false, {keys::kSpace}, nullptr, {}, false},
        {false, {keys::kLeft, keys::kReturn}, nullptr, {"quit"}, true},
        {true, {keys::kTab, keys::kUp, keys::kReturn}, nullptr, {"level 0"}, false},
        {true, {keys::kTab, keys::kTab}, nullptr, {}, true},
        {false, {}, "OUI", {"quit"}, true},
        {true, {}, "NON", {}, false},
        {true, {}, "OUI", {"level 0"}, false},
    };
    for (const C_CASE& c : cases) {
        m_host.calls.clear();
        m_front.ShowMainMenu();
        m_front.ShowQuitConfirmation(c.leaveLevel);
        ASSERT_EQ(Focused(), "NON");
        EXPECT_TRUE(m_border.IsPopupOpen());
        for (const int key : c.keys) {
            Key(key);
        }
        if (c.click != nullptr) {
            ClickItem(c.click);
        }
        // Names the case by its position in the array when one of the checks below fails.
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        EXPECT_EQ(m_host.calls, c.calls);
        EXPECT_EQ(m_front.IsPopupOpen(), c.open);
        EXPECT_EQ(m_border.IsPopupOpen(), c.open);
        // The toolkit's keyboard window: the question while open, else the menu again.
        EXPECT_EQ(m_border.KeyboardWindow(), c.open ? "QWND" : "MENU");
        if (!c.open) {
            // Closing it gives the keys back to the menu.
            EXPECT_EQ(m_front.KeyboardWindow(), &*m_front.Menu());
        }
        // Some cases end with the question still open, and the next one has to start from a bare
        // menu.
        m_front.CloseAllWindows();
    }
}

TEST_F(FrontEnd, APressAnswersOnlyWhenReleasedOnTheSameButton) {
    m_front.ShowMainMenu();
    m_front.ShowQuitConfirmation(false);
    // Gives the middle of a button in screen coordinates. Both points are taken before any press
    // and stay valid because the window must not close during the test.
    const auto centre = [this](const char* id) {
        const C_BORDER_RECT& r = Window().Item(id)->rect;
        return std::pair{Window().rect.x1 + (r.x1 + r.x2) / 2,
                         Window().rect.y1 + (r.y1 + r.y2) / 2};
    };
    const auto [yesX, yesY] = centre("OUI");
    const auto [noX, noY] = centre("NON");
    m_border.OnButtonDown(yesX, yesY);
    m_border.OnButtonUp(noX, noY);
    m_border.OnButtonDown(noX, noY);
    m_border.OnButtonUp(yesX, yesY);
    EXPECT_TRUE(m_host.calls.empty());
    EXPECT_EQ(m_front.Popup(), E_POPUP::kQuit);
    // A key pressed on one focused button and released on another answers neither.
    m_border.OnKeyDown(keys::kReturn);
    // Moves the focus from NON to OUI while Enter is still held, so Enter's release reaches a
    // button that never saw it pressed.
    Key(keys::kLeft);
    m_border.OnKeyUp(keys::kReturn);
    EXPECT_EQ(Focused(), "OUI");
    EXPECT_TRUE(m_host.calls.empty());
    EXPECT_EQ(m_front.Popup(), E_POPUP::kQuit);
}

TEST_F(FrontEnd, AnActiveEditKeepsTheArrowsAndLosesTheCharactersWithTheFocus) {
    m_front.ShowMainMenu();
    ClickItem("NOUVELLEPARTIE");
    ASSERT_EQ(Focused(), "EDIT");
    struct C_STEP {
        int key;
        const char* focused;
    };
    // Once the focus has left it, the edit takes neither arrows nor characters until clicked.
    const C_STEP steps[] = {{keys::kDown, "EDIT"}, {keys::kUp, "EDIT"},    {keys::kTab, "VALIDER"},
                            {keys::kUp, "EDIT"},   {keys::kUp, "EDIT"},    {keys::kDown, "VALIDER"},
                            {keys::kLeft, "EDIT"}, {keys::kTab, "VALIDER"}};
    for (const C_STEP& step : steps) {
        Key(step.key);
        EXPECT_EQ(Focused(), step.focused) << step.key;
        if (std::string_view(step.focused) == "EDIT") {
            // Typed on five of the steps, but the text ends as "xx": just the first two come
            // before the focus has left the edit.
            Type("x");
        }
    }
    EXPECT_EQ(EditText(), "xx");
    ClickItem("EDIT");
    Type("y");
    EXPECT_EQ(EditText(), "xxy");
    EXPECT_TRUE(m_host.calls.empty());
}

TEST_F(FrontEnd, TheQuitQuestionRemindsOfTheLastCodeShown) {
    m_front.ShowQuitConfirmation(true);
    EXPECT_EQ(Window().name, "QWND");
    EXPECT_EQ(Window().rect, (C_BORDER_RECT{64, 320, 960, 544}));
    EXPECT_EQ(Window().Item("RAPPELCODE"), nullptr);
    EXPECT_EQ(Items(Window()),
              "SURDEQUITTERLEVEL@0,64-896,96 OUI@128,128-256,160 "
              "NON@640,128-768,160 ");
    // Every pointer press is the window's while it is open, wherever it falls.
    EXPECT_TRUE(Press(5, 5));
    EXPECT_TRUE(m_front.IsPopupOpen());

    // A remembered code adds a caption at 224 and the code itself at 256, and the window's bottom
    // moves from 544 to 672. Calling ShowQuitConfirmation again replaces the open question.
    g_levelCodeState.lastCode = "BAKODEFIGO";
    m_front.ShowQuitConfirmation(false);
    EXPECT_EQ(Window().rect.y2, 672);
    ASSERT_NE(Window().Item("TEXT"), nullptr);
    EXPECT_EQ(Window().Item("TEXT")->text, "BAKODEFIGO");
    EXPECT_EQ(Window().Item("TEXT")->rect.y1, 256);
    EXPECT_EQ(Window().Item("RAPPELCODE")->rect.y1, 224);
}

TEST_F(FrontEnd, AMessageBoxIsAsTallAsItsTextsAndOnlyItsButtonAnswers) {
    m_front.ShowMainMenu();
    m_front.ShowMessageBox("one", "two");
    EXPECT_EQ(Window().rect, (C_BORDER_RECT{128, 320, 896, 576}));
    EXPECT_EQ(Window().Item("OKVUSUITERETOUR")->rect, (C_BORDER_RECT{320, 160, 448, 192}));
    EXPECT_EQ(Focused(), "OKVUSUITERETOUR");
    // Each text adds a row of 32: the button's top is 96 + 32n and the window's bottom 512 + 32n,
    // so four texts give 224 and 640.
    m_front.ShowMessageBox("one", "two", "three", "four");
    EXPECT_EQ(Window().rect.y2, 640);
    EXPECT_EQ(Window().Item("OKVUSUITERETOUR")->rect.y1, 224);
    // A null text takes no row, so these two texts give the same size as the first box.
    m_front.ShowMessageBox("one", nullptr, "three");
    EXPECT_EQ(Window().rect.y2, 576);
    EXPECT_EQ(Window().Item("OKVUSUITERETOUR")->rect.y1, 160);
    // The menu under it does not answer.
    EXPECT_TRUE(Press(800, 430));
    // The press fell on the menu's first item, which would have opened the new game window had the
    // menu answered.
    EXPECT_EQ(m_front.Popup(), E_POPUP::kMessageBox);
    ClickItem("OKVUSUITERETOUR");
    EXPECT_FALSE(m_front.IsPopupOpen());
    EXPECT_EQ(m_front.KeyboardWindow(), &*m_front.Menu());
}

TEST_F(FrontEnd, TheCreditsQueueAnEmptyPageThenEveryNumberedPage) {
    m_front.ShowMainMenu();
    ClickItem("CREDITS");
    EXPECT_TRUE(m_border.IsTextWindowOpen());
    EXPECT_EQ(m_border.TextType(), C_VORN_BORDER::kFullScreenText);
    // The empty page is the one on show, so the numbered pages are all still waiting in the queue.
    EXPECT_EQ(m_border.ShownText().text, "");
    std::string queued;
    for (const C_BORDER_TEXT& text : m_border.TextQueue()) {
        queued += text.text + ";";
    }
    EXPECT_EQ(queued, "Page one;Page two;Page three;");
    // The full-screen page lies over the menu: the pointer there is the text's.
    EXPECT_FALSE(m_front.IsOver(800, 430));

    // This table lacks CREDITS1, so the count stops before it starts: CREDITS2 is not queued,
    // though the empty page still opens.
    m_folder.Write("Lang/ff.vcs", "CREDITS2 \"Deux\"\n");
    ASSERT_TRUE(g_interfaceTexts.Load("ff", m_folder.Path("")));
    // Drops the first run's pages, which would otherwise still be in the queue at the last check.
    m_border.ClearTextQueue();
    m_front.ShowMainMenu();
    ClickItem("CREDITS");
    EXPECT_TRUE(m_border.IsTextWindowOpen());
    EXPECT_TRUE(m_border.TextQueue().empty());
}

TEST_F(FrontEnd, ANewGameTakesATypedNameIntoTheLowestFreeSlot) {
    m_front.ShowMainMenu();
    ClickItem("NOUVELLEPARTIE");
    ASSERT_EQ(m_front.Popup(), E_POPUP::kNewProfile);
    EXPECT_EQ(Window().rect, (C_BORDER_RECT{192, 320, 832, 608}));
    EXPECT_EQ(Window().Item("EDIT")->rect, (C_BORDER_RECT{192, 160, 448, 192}));
    EXPECT_EQ(Focused(), "EDIT");
    // Nothing happens without a name.
    Key(keys::kReturn);
    ClickItem("VALIDER");
    EXPECT_TRUE(m_host.calls.empty());
    // The click on VALIDER took the focus from the edit, which takes characters again only after a
    // click of its own.
    ClickItem("EDIT");
    Type("Anna ");
    Key(keys::kBackspace);
    Type("x\x01");
    // Backspace removed the trailing space, and the control character \x01 was not taken into the
    // name.
    EXPECT_EQ(EditText(), "Annax");
    // The edit takes what its width less 4 holds in the game's font.
    size_t fits = 0;
    // Finds the largest number of "y" that still fits. The edit runs from 192 to 448, so 256 less
    // 4 leaves 252 pixels; measuring with the font itself keeps the test free of a fixed letter
    // count.
    while (m_borderWindows->Font()->TextWidth("Annax" + std::string(fits + 1, 'y')) <= 256 - 4) {
        ++fits;
    }
    ASSERT_GT(fits, 2u);
    Type(std::string(40, 'y'));
    EXPECT_EQ(EditText(), "Annax" + std::string(fits, 'y'));
    Key(keys::kBackspace);
    Key(keys::kReturn);
    // The inventory is reset before the level starts, and the order of the calls is part of the
    // check.
    EXPECT_EQ(m_host.calls, (std::vector<std::string>{"inventory 0", "level 1"}));
    EXPECT_FALSE(m_front.IsPopupOpen());
    EXPECT_EQ(m_front.SelectedProfile(), 0);
    EXPECT_TRUE(m_front.Menu()->disabled);
    EXPECT_EQ(m_front.KeyboardWindow(), nullptr);
    // The disabled menu answers nothing.
    EXPECT_FALSE(Key(keys::kTab));
    // A second profile store reads the file afresh, which shows that the name was written and not
    // just held in memory.
    C_PROFILES stored(m_folder.Path("registry.ini"));
    ASSERT_TRUE(stored.Load());
    EXPECT_EQ(stored.At(0).name, "Annax" + std::string(fits - 1, 'y'));
    EXPECT_EQ(stored.FirstFreeSlot(), 1);
}

TEST_F(FrontEnd, WithAllSixSlotsUsedANewGameShowsTheNoRoomMessage) {
    for (int32_t slot = 0; slot < C_PROFILES::kCount; ++slot) {
        // A name alone marks a slot as used; no code is needed.
        m_front.Profiles().At(slot).name = "P";
    }
    m_front.ShowMainMenu();
    ClickItem("NOUVELLEPARTIE");
    ASSERT_EQ(m_front.Popup(), E_POPUP::kMessageBox);
    std::vector<std::string> ids;
    for (const C_FRONT_ITEM& item : Window().items) {
        ids.push_back(item.id + "=" + item.text);
    }
    const std::string unknown = C_TEXT_TABLE::kUnknown;
    EXPECT_EQ(ids, (std::vector<std::string>{"TEXT=" + unknown, "TEXT=" + unknown,
                                             "TEXT=" + unknown, "OKVUSUITERETOUR=" + unknown}));
    // Three texts and the button: 512 + 3 * 32 = 608, as in any message box.
    EXPECT_EQ(Window().rect.y2, 608);
}

TEST_F(FrontEnd, ThePasswordWindowResumesByProfileOrTypedCode) {
    // Three kinds of profile: one without a code, one with a code that decodes, and one whose code
    // does not. The slots between them stay free.
    m_front.Profiles().At(1) = {"Bo", {}};
    m_front.Profiles().At(3) = {"Cy", MakeLevelCode(0, 2, 3, 100)};
    m_front.Profiles().At(4) = {"Di", "NOTACODEXX"};
    m_front.ShowMainMenu();
    ClickItem("REPRENDREPARTIE");
    ASSERT_EQ(m_front.Popup(), E_POPUP::kPassword);
    EXPECT_EQ(Window().rect, (C_BORDER_RECT{32, 32, 992, 736}));
    EXPECT_EQ(Window().Item("PROFILE0")->text, "---");
    EXPECT_EQ(Window().Item("PROFILE1")->text, "Bo");
    EXPECT_EQ(Window().Item("PROFILE5")->rect, (C_BORDER_RECT{192, 288, 768, 320}));
    EXPECT_EQ(Window().Item("RETOUR")->rect, (C_BORDER_RECT{704, 608, 832, 640}));
    EXPECT_EQ(Focused(), "EDIT");

    // A free slot's button does nothing; a profile's selects it under the bar.
    ClickItem("PROFILE0");
    EXPECT_EQ(m_front.SelectedProfile(), -1);
    EXPECT_FALSE(m_front.SelectionBar().shown);
    ClickItem("PROFILE4");
    EXPECT_EQ(m_front.SelectedProfile(), 4);
    EXPECT_TRUE(m_front.SelectionBar().shown);
    EXPECT_EQ(m_front.SelectionBar().x, 64);
    EXPECT_EQ(m_front.SelectionBar().y, 288);
    // A stored code that fails does nothing.
    ClickItem("JEREPRENDS");
    EXPECT_TRUE(m_host.calls.empty());
    EXPECT_EQ(m_front.Popup(), E_POPUP::kPassword);

    ClickItem("PROFILE3");
    ClickItem("JEREPRENDS");
    // Both numbers come from the stored code: MakeLevelCode's second argument is the level, 2, and
    // its third the inventory counter, 3.
    EXPECT_EQ(m_host.calls, (std::vector<std::string>{"inventory 3", "level 2"}));
    EXPECT_FALSE(m_front.IsPopupOpen());

    // A profile without a code starts the current game afresh.
    m_host.calls.clear();
    // The menu still answers after a resumed game, so it need not be shown again here; starting a
    // new game disables it instead.
    ClickItem("REPRENDREPARTIE");
    ClickItem("PROFILE1");
    ClickItem("VALIDER");
    EXPECT_EQ(m_host.calls, (std::vector<std::string>{"inventory 0", "level 1"}));
}

TEST_F(FrontEnd, ATypedCodeIsTakenInCapitalsAndAWrongOneIsRefused) {
    m_front.Profiles().At(0) = {"Al", MakeLevelCode(0, 3, 0, 0)};
    std::string typed = MakeLevelCode(0, 2, 5, 20000);
    for (char& c : typed) {
        // Shifts each capital to its small letter, which works because the code consists of
        // capital letters alone.
        c = static_cast<char>(c - 'A' + 'a');
    }
    m_front.ShowMainMenu();
    ClickItem("REPRENDREPARTIE");
    ClickItem("PROFILE0");
    // The edit needs no click first: choosing a profile leaves it ready for characters.
    Type(typed);
    // The typed code wins over the selected profile, which is dropped.
    Key(keys::kReturn);
    // Level 2 and counter 5 belong to the typed code; the selected profile's own code would have
    // given level 3 and counter 0.
    EXPECT_EQ(m_host.calls, (std::vector<std::string>{"inventory 5", "level 2"}));
    EXPECT_EQ(m_front.SelectedProfile(), -1);
    ASSERT_EQ(m_front.Popup(), E_POPUP::kCodeResult);
    EXPECT_EQ(Window().Item("TEXT")->text, MakeLevelCode(0, 2, 5, 20000));
    EXPECT_NE(Window().Item("CODECORRECT"), nullptr);
    EXPECT_EQ(Window().Item("OKVUSUITERETOUR"), nullptr);

    // One is a valid code cut to nine letters, the other has ten letters but fails to decode. Both
    // must be refused without a call to the host.
    for (const std::string& wrong : {typed.substr(0, 9), std::string("BABABABABA")}) {
        m_host.calls.clear();
        m_front.ShowMainMenu();
        ClickItem("REPRENDREPARTIE");
        Type(wrong);
        ClickItem("VALIDER");
        EXPECT_TRUE(m_host.calls.empty());
        ASSERT_EQ(m_front.Popup(), E_POPUP::kCodeResult);
        EXPECT_NE(Window().Item("MAUVAISCODE"), nullptr);
        EXPECT_EQ(Window().rect, (C_BORDER_RECT{32, 320, 992, 608}));
        EXPECT_EQ(Focused(), "OKVUSUITERETOUR");
        Key(keys::kReturn);
        EXPECT_FALSE(m_front.IsPopupOpen());
        EXPECT_EQ(m_front.KeyboardWindow(), &*m_front.Menu());
    }
}

TEST_F(FrontEnd, DeletingAProfileFreesItsSlotForTheNextNewGame) {
    for (int32_t slot = 0; slot < C_PROFILES::kCount; ++slot) {
        // The code is filled in so that the last check can tell whether it was cleared along with
        // the name.
        m_front.Profiles().At(slot) = {"P" + std::to_string(slot), "C"};
    }
    m_front.ShowMainMenu();
    ClickItem("REPRENDREPARTIE");
    ClickItem("SUPPRIMERPROFIL");  // nothing selected: nothing
    EXPECT_EQ(m_front.Profiles().FirstFreeSlot(), -1);
    ClickItem("PROFILE2");
    ClickItem("SUPPRIMERPROFIL");
    EXPECT_EQ(m_front.Profiles().At(2).name, "");
    EXPECT_EQ(m_front.SelectedProfile(), -1);
    EXPECT_EQ(Window().Item("PROFILE2")->text, "---");
    ClickItem("RETOUR");
    ClickItem("NOUVELLEPARTIE");
    Type("New");
    ClickItem("VALIDER");
    // Slot 2 is the one free slot, so the new profile takes it rather than being added at the end.
    EXPECT_EQ(m_front.SelectedProfile(), 2);
    C_PROFILES stored(m_folder.Path("registry.ini"));
    ASSERT_TRUE(stored.Load());
    EXPECT_EQ(stored.At(2).name, "New");
    EXPECT_EQ(stored.At(2).lastCode, "");
}

TEST_F(FrontEnd, ChoosingAnotherLanguageReloadsTheTextsAndRebuildsTheMenu) {
    m_front.ShowMainMenu();
    ClickItem("LANGUE");
    ASSERT_EQ(m_front.Popup(), E_POPUP::kLanguages);
    EXPECT_EQ(Window().rect, (C_BORDER_RECT{224, 320, 800, 512}));
    // English comes first here although Lang.txt lists it second, so the buttons do not follow the
    // order of the file.
    EXPECT_EQ(Window().Item("LANGUAGE0")->text, "English");
    EXPECT_EQ(Window().Item("LANGUAGE1")->text,
              "Fran\xE7"
              "ais");
    EXPECT_EQ(Window().Item("LANGUAGE1")->rect, (C_BORDER_RECT{224, 96, 352, 128}));
    ClickItem("LANGUAGE0");
    // English is already the host's current language, so choosing it just closes the window.
    EXPECT_TRUE(m_host.calls.empty());
    EXPECT_FALSE(m_front.IsPopupOpen());
    ClickItem("LANGUE");
    ClickItem("LANGUAGE1");
    EXPECT_EQ(m_host.calls, (std::vector<std::string>{"language ff"}));
    EXPECT_FALSE(m_front.IsPopupOpen());
    ASSERT_TRUE(m_front.Menu());
    EXPECT_EQ(m_front.KeyboardWindow(), &*m_front.Menu());
}

TEST_F(FrontEnd, ASolvedLevelEarnsTheNextOneACodeKeptByTheSelectedProfile) {
    int draws = 0;
    // Returns a fixed number so that the expected code can be worked out below, and counts its
    // calls to show when no number is drawn.
    const auto random = [&draws] {
        ++draws;
        return 12345u;
    };
    // Not solved, or back on the main level: no code, and no number drawn.
    m_front.ShowLevelCode(2, 0, 0, random);
    g_levelCodeState.levelSolved = true;
    // The solved mark survives this call and the new game after it: the later call for level 2
    // earns its code without the mark being set again.
    m_front.ShowLevelCode(0, 0, 0, random);
    EXPECT_EQ(draws, 0);
    EXPECT_EQ(m_border.LevelCodeLabel(), "");

    m_front.ShowMainMenu();
    ClickItem("NOUVELLEPARTIE");
    Type("Eve");
    ClickItem("VALIDER");
    m_front.ShowLevelCode(2, 0, 4, random);
    // The level comes second here but first in ShowLevelCode, so the leading 2 and 0 change
    // places.
    const std::string code = MakeLevelCode(0, 2, 4, 12345u);
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(m_border.LevelCodeLabel(), "Code: " + code);
    EXPECT_EQ(g_levelCodeState.lastCode, code);
    // Earning a code uses up the solved mark, so one solved level cannot give a code twice.
    EXPECT_FALSE(g_levelCodeState.levelSolved);
    C_PROFILES stored(m_folder.Path("registry.ini"));
    ASSERT_TRUE(stored.Load());
    EXPECT_EQ(stored.At(0).lastCode, code);
    // The next level, not solved, shows none.
    m_front.ShowLevelCode(3, 0, 4, random);
    EXPECT_EQ(m_border.LevelCodeLabel(), "");
    // The label is cleared but the last code is kept, since the quit question still reminds the
    // player of it.
    EXPECT_EQ(g_levelCodeState.lastCode, code);
}

}  // namespace
