// The border's text window and queue, its inventory window, captions and pop-ups.

#include <gtest/gtest.h>

#include <string>

#include "hud/border.h"
#include "tests/hud/test_border_host.h"
#include "text/level_texts.h"

namespace {

using E_DECORATORS = C_VORN_BORDER::E_DECORATORS;

class Border : public ::testing::Test {
protected:
    void SetUp() override { m_border.Init(m_host, nullptr); }

    // Gives the key of the text on screen, or a marker that no test uses as a key, so that one
    // comparison checks both the open state and the content.
    std::string Shown() const {
        return m_border.IsTextWindowOpen() ? m_border.ShownText().key : std::string("(closed)");
    }

    // Declared before the border, which is given a reference to it in SetUp: members are destroyed
    // in reverse order, so the host outlives the border.
    C_TEST_BORDER_HOST m_host;
    C_VORN_BORDER m_border;
};

// The text on screen is not part of the queue: after three arrivals the queue holds two, with T2
// at its front. ShowNextText takes from the front and closes the window once nothing is left.
TEST_F(Border, TextsArrivingWhileOneIsShownWaitAndComeOutInOrder) {
    EXPECT_FALSE(m_border.HasQueuedTexts());
    m_border.QueueText("First", 1, "T1");
    EXPECT_EQ(Shown(), "T1");
    EXPECT_FALSE(m_border.HasQueuedTexts());
    m_border.QueueText("Second", 1, "T2");
    m_border.QueueText("Third", 1, "T3");
    EXPECT_EQ(Shown(), "T1");
    ASSERT_EQ(m_border.TextQueue().size(), 2u);
    EXPECT_EQ(m_border.TextQueue().front().key, "T2");

    m_border.ShowNextText();
    EXPECT_EQ(Shown(), "T2");
    EXPECT_EQ(m_border.ShownText().text, "Second");
    m_border.ShowNextText();
    EXPECT_EQ(Shown(), "T3");
    EXPECT_FALSE(m_border.HasQueuedTexts());
    // With nothing queued the next text only closes the window.
    m_border.ShowNextText();
    EXPECT_EQ(Shown(), "(closed)");

    // A closed window shows the next text at once again.
    m_border.QueueText("Fourth", 1, "T4");
    EXPECT_EQ(Shown(), "T4");
    m_border.CloseTextWindow();
    EXPECT_EQ(Shown(), "(closed)");
    // The point would lie inside an open speech window, so it is the closed state that makes the
    // answer false.
    EXPECT_FALSE(m_border.IsInTextWindow(100, 100));
}

// The caption appears only while another text waits, so the first Manage, with an empty queue,
// leaves it hidden.
TEST_F(Border, ClickForNextShowsUnderTheLastLineAndBlinksOnceASecond) {
    m_border.QueueText("One\nTwo", 1, "T1");
    m_border.Manage(0, nullptr, 0, -1, nullptr);
    EXPECT_FALSE(m_border.ClickForNext().shown);

    m_border.QueueText("Next", 1, "T2");
    m_border.Manage(100, nullptr, 0, -1, nullptr);
    ASSERT_TRUE(m_border.ClickForNext().shown);
    EXPECT_TRUE(m_border.ClickForNext().visible);
    // Lines are 32 apart starting at 32, so two lines stand at 32 and 64 and the caption takes the
    // next place, 96.
    EXPECT_EQ(m_border.ClickForNext().y, 3 * 32);
    // Being shown and being visible are separate: blinking changes only the second. It is on at
    // 100, off at 512 and on again at 1024.
    m_border.Manage(512, nullptr, 0, -1, nullptr);
    EXPECT_FALSE(m_border.ClickForNext().visible);
    m_border.Manage(1024, nullptr, 0, -1, nullptr);
    EXPECT_TRUE(m_border.ClickForNext().visible);

    m_border.ShowNextText();
    // Taking the last text hides the caption at once, without waiting for the next Manage.
    EXPECT_FALSE(m_border.ClickForNext().shown);
}

TEST_F(Border, SpeechWindowGrowsWithItsLinesAndTakesClicksInsideOnly) {
    m_border.ShowText("a\r\nb\r\nc", 1);
    ASSERT_EQ(m_border.TextLines().size(), 3u);
    // The height grows by 32 a line over a fixed 96: three lines give 192, from 32 to 224, and a
    // single line gives 128, ending at 160. A carriage return with its line feed counts as one
    // break.
    EXPECT_EQ(m_border.TextWindow(), (C_BORDER_RECT{32, 32, 896, 224}));
    EXPECT_EQ(m_border.TextLines()[2].y, 96);
    struct C_CASE {
        int32_t x;
        int32_t y;
        bool inside;
    };
    // Left and top edges belong to the window, right and bottom do not: 895,223 is the last point
    // inside, while x 896 or y 224 is already out.
    const C_CASE cases[] = {
        {32, 32, true}, {895, 223, true}, {896, 100, false}, {100, 224, false}, {31, 100, false},
    };
    for (const C_CASE& c : cases) {
        EXPECT_EQ(m_border.IsInTextWindow(c.x, c.y), c.inside) << c.x << "," << c.y;
    }
}

// The rectangle set by the caller serves type 2 only. Type 1 computes its own from the lines and
// type 3 takes the full screen, so neither may inherit what the loading text left behind.
TEST_F(Border, LoadingTextsUseTheGivenRectangleAndSpeechTakesItsOwnBack) {
    m_border.SetTextWindowRect(192, 64, 832, 384);
    m_border.ShowText("Loading", 2);
    EXPECT_EQ(m_border.TextWindow(), (C_BORDER_RECT{192, 64, 832, 384}));
    EXPECT_EQ(m_border.Decorators(), E_DECORATORS::kPanelAndSkin);
    m_border.CloseTextWindow();
    // Closing keeps, or goes back to, panel and skin; only an open speech window uses the skin
    // alone.
    EXPECT_EQ(m_border.Decorators(), E_DECORATORS::kPanelAndSkin);

    m_border.ShowText("Hello", 1);
    EXPECT_EQ(m_border.TextWindow(), (C_BORDER_RECT{32, 32, 896, 160}));
    EXPECT_EQ(m_border.Decorators(), E_DECORATORS::kSkin);
    m_border.ShowText("Page", 3);
    EXPECT_EQ(m_border.TextWindow(), C_VORN_BORDER::kFullScreenRect);
}

// A prefix of backslash, a, colon and a letter is cut from the line and sets the style until the
// next one, so World inherits Hello's. An unknown letter is cut as well but changes nothing. A
// prefix without colon and letter is ordinary text and stays.
TEST_F(Border, AlignmentLinesSetTheStyleOfTheirLineAndTheFollowingOnes) {
    m_border.ShowText("Top\n\\a:rHello\nWorld\n\\a:lLeft\n\\a:xKept\n\\a", 1);
    const auto& lines = m_border.TextLines();
    ASSERT_EQ(lines.size(), 6u);
    const std::pair<const char*, int32_t> expected[] = {
        {"Top", C_VORN_BORDER::kAlignCentre},  {"Hello", C_VORN_BORDER::kAlignRight},
        {"World", C_VORN_BORDER::kAlignRight}, {"Left", C_VORN_BORDER::kAlignLeft},
        {"Kept", C_VORN_BORDER::kAlignLeft},   {"\\a", C_VORN_BORDER::kAlignLeft},
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].text, expected[i].first) << i;
        EXPECT_EQ(lines[i].style, expected[i].second) << i;
        // Alignment is carried by the style alone; the line's x remains the left edge of the text
        // area.
        EXPECT_EQ(lines[i].x, 32);
    }
}

TEST_F(Border, FullScreenPagesTurnOnReleaseAndTheLastReleaseClosesThem) {
    m_border.QueueText("Speech", 1, "S");
    // Refused for speech: the call closes full-screen texts only and returns false otherwise,
    // leaving the window as it was.
    EXPECT_FALSE(m_border.CloseFullScreenText());
    EXPECT_EQ(Shown(), "S");

    // Clearing the queue closes the open window too, so the first type 3 text below is shown at
    // once and just the two pages wait.
    m_border.ClearTextQueue();
    EXPECT_EQ(Shown(), "(closed)");
    m_border.QueueText("", 3, "");
    m_border.QueueText("Page 1", 3, "CREDITS1");
    m_border.QueueText("Page 2", 3, "CREDITS2");
    // What a release of the button does, until it is not taken.
    int releases = 0;
    // The order of the conditions matters: closing is tried only when no page waits. Releases 1
    // and 2 turn to the two pages, release 3 closes the window, and the next attempt returns false
    // and ends the loop.
    while (m_border.HasQueuedTexts() || m_border.CloseFullScreenText()) {
        if (m_border.HasQueuedTexts()) {
            m_border.ShowNextText();
            EXPECT_EQ(m_border.TextType(), 3);
        }
        ++releases;
        // Stops the test if a release were accepted forever.
        ASSERT_LT(releases, 10);
    }
    EXPECT_EQ(releases, 3);
    EXPECT_FALSE(m_border.IsTextWindowOpen());
    EXPECT_EQ(m_border.Decorators(), E_DECORATORS::kPanelAndSkin);
}

// While a pop-up is open, every point tested counts as over the border, new texts do not open and
// the zone under the mouse is ignored. Closing it restores all of this from the next Manage on.
TEST_F(Border, APopUpMakesTheBorderModal) {
    m_border.ShowQuitConfirmation(true);
    EXPECT_EQ(m_border.Popup(), C_VORN_BORDER::E_POPUP::kLeaveLevel);
    EXPECT_TRUE(m_border.IsOverBorderWindow(5, 5));
    m_border.QueueText("Ignored", 1, "X");
    EXPECT_FALSE(m_border.IsTextWindowOpen());
    m_border.Manage(10, "DOOR", 1, -1, nullptr);
    EXPECT_EQ(m_border.HoveredZone(), "");

    m_border.ClosePopup();
    EXPECT_FALSE(m_border.IsOverBorderWindow(5, 5));
    m_border.Manage(20, "DOOR", 1, -1, nullptr);
    EXPECT_EQ(m_border.HoveredZone(), "DOOR");
    EXPECT_EQ(m_border.SelectionShown(), 1);
    // The time is that of the first frame after the pop-up, not of the frame at 10 that was
    // ignored.
    EXPECT_EQ(m_border.SelectionChangeTime(), 20u);

    // The menu is not a pop-up: it claims only the area it covers, so 700,400 is over it and
    // 100,400 is not.
    m_border.ShowMainMenu();
    EXPECT_FALSE(m_border.IsPopupOpen());
    EXPECT_TRUE(m_border.IsOverBorderWindow(700, 400));
    EXPECT_FALSE(m_border.IsOverBorderWindow(100, 400));
    m_border.LeaveLevel();
    EXPECT_FALSE(m_border.IsMenuOpen());
    // Leaving the level closes the menu and resets the shown selection to -1, meaning none.
    EXPECT_EQ(m_border.SelectionShown(), -1);
}

// Both LeaveLevel and ResetForLevel drop the waiting texts but keep the one being read; leaving
// also clears the title.
TEST_F(Border, LevelChangesEmptyTheQueueButLeaveTheOpenWindow) {
    m_border.QueueText("Shown", 1, "A");
    m_border.QueueText("Waiting", 1, "B");
    m_border.ShowLevelTitle("The\tTower\n");
    m_border.LeaveLevel();
    EXPECT_EQ(Shown(), "A");
    EXPECT_FALSE(m_border.HasQueuedTexts());
    EXPECT_EQ(m_border.LevelTitle(), "");

    m_border.Manage(5, nullptr, 0, -1, nullptr);
    m_border.Manage(6, nullptr, 0, -1, nullptr);
    // The frame at 5 changes the selection from none to 0. The one at 6 brings the same value, so
    // the time does not move.
    EXPECT_EQ(m_border.SelectionChangeTime(), 5u);
    m_border.QueueText("Waiting", 1, "B");
    m_border.ResetForLevel();
    EXPECT_EQ(Shown(), "A");
    EXPECT_FALSE(m_border.HasQueuedTexts());
    // The selection icon follows the character current at the next frame, the same or not.
    m_border.Manage(7, nullptr, 0, -1, nullptr);
    // The selection is 0 as before, yet the time advances to 7, because the reset forgot what was
    // shown.
    EXPECT_EQ(m_border.SelectionChangeTime(), 7u);
}

TEST_F(Border, LevelTitleTurnsControlCharactersToSpacesAndIsCut) {
    m_border.ShowLevelTitle("The\tTower\x01 \xe9t\xe9");
    // The tab and the byte 1 each become a space, the latter next to a space already there, hence
    // two in a row. Bytes above 0x7F must pass unchanged, although they are negative where char is
    // signed and would fail a plain comparison with the space.
    EXPECT_EQ(m_border.LevelTitle(), "The Tower  \xe9t\xe9");
    m_border.ShowLevelTitle(std::string(300, 'x'));
    EXPECT_EQ(m_border.LevelTitle().size(), C_VORN_BORDER::kMaxTitle);
}

TEST_F(Border, CaptionsShowHideAndBlink) {
    m_border.ShowLoadingLabel();
    EXPECT_TRUE(m_border.LoadingLabel().shown);
    EXPECT_EQ(m_border.LoadingLabel().y, 700);
    m_border.HideLoadingLabel();
    EXPECT_FALSE(m_border.LoadingLabel().shown);

    // Blinking never brings up a caption that is not shown; ShowClickForNext has to come first.
    m_border.BlinkClickForNext(0);
    EXPECT_FALSE(m_border.ClickForNext().shown);
    m_border.ShowClickForNext();
    m_border.BlinkClickForNext(600);
    EXPECT_TRUE(m_border.ClickForNext().shown);
    EXPECT_FALSE(m_border.ClickForNext().visible);
    m_border.BlinkClickForNext(1100);
    EXPECT_TRUE(m_border.ClickForNext().visible);
    m_border.HideClickForNext();
    EXPECT_FALSE(m_border.ClickForNext().shown);
}

class BorderInventory : public Border {
protected:
    // Adds the objects 0 to objects - 1 once each, so every one is an entry of its own with a
    // count of 1.
    void Fill(int32_t objects) {
        for (int32_t object = 0; object < objects; ++object) {
            m_host.inventory.Add(object);
        }
    }
};

// Adding object 4 twice more raises its count to 3 without making a new entry, so there are still
// five, and only that one gets a count label.
TEST_F(BorderInventory, FiveEntriesMakeAGridThreeWideKeptInsideTheScreen) {
    Fill(5);
    m_host.inventory.Add(4);
    m_host.inventory.Add(4);
    m_border.OpenInventory(900, 700);
    ASSERT_TRUE(m_border.IsInventoryOpen());
    // The window is 256 by 224 and would run off the screen from 900,700, so it is moved back
    // until its right edge is at 992 and its bottom at 736.
    EXPECT_EQ(m_border.InventoryWindow(), (C_BORDER_RECT{736, 512, 992, 736}));
    const auto& items = m_border.InventoryItems();
    ASSERT_EQ(items.size(), 5u);
    // Item positions are counted from the window's corner, with 64 between cells: the third is at
    // 32 + 2 * 64, and the fourth starts the second row at 16 + 64 = 80.
    EXPECT_EQ(items[2].x, 32 + 128);
    EXPECT_EQ(items[2].y, 16);
    EXPECT_EQ(items[3].x, 32);
    EXPECT_EQ(items[3].y, 80);
    EXPECT_FALSE(items[0].countLabel);
    EXPECT_TRUE(items[4].countLabel);
    EXPECT_EQ(items[4].count, 3);
    EXPECT_TRUE(m_border.IsOverBorderWindow(800, 600));
    EXPECT_FALSE(m_border.IsOverBorderWindow(700, 600));

    // Open already: a second open keeps the first window.
    m_border.OpenInventory(10, 10);
    EXPECT_EQ(m_border.InventoryWindow().x1, 736);
    m_border.CloseInventory();
    EXPECT_FALSE(m_border.IsInventoryOpen());
    EXPECT_FALSE(m_border.IsOverBorderWindow(800, 600));
}

TEST_F(BorderInventory, SizesFromEmptyToPastTheLimit) {
    struct C_CASE {
        int32_t entries;
        C_BORDER_RECT window;
        size_t shown;
    };
    // The sizes fit a square grid with the smallest side that holds the entries, at least 1: 64 +
    // 64 * side wide and 32 + 64 * side high. Ten entries need side 4, so 320 by 288. Forty give
    // side 7, 512 by 480, though only 32 items are shown: the side follows the full number.
    const C_CASE cases[] = {
        {0, {10, 20, 138, 116}, 0},   {1, {10, 20, 138, 116}, 1},   {4, {10, 20, 202, 180}, 4},
        {10, {10, 20, 330, 308}, 10}, {40, {10, 20, 522, 500}, 32},
    };
    for (const C_CASE& c : cases) {
        m_host.inventory.Clear();
        Fill(c.entries);
        m_border.OpenInventory(10, 20);
        EXPECT_EQ(m_border.InventoryWindow(), c.window) << c.entries;
        EXPECT_EQ(m_border.InventoryItems().size(), c.shown) << c.entries;
        // Needed between cases, since opening an inventory that is already open would keep the
        // window of the previous one.
        m_border.CloseInventory();
    }
}

}  // namespace

namespace {

// The key of the level text becomes the key of the queued one, and the text goes through the same
// queue as the others, so with no window open it shows at once.
TEST_F(Border, LevelTextsAreQueuedAsSpeechUnderTheirKey) {
    const C_LEVEL_TEXTS texts;
    m_border.QueueLevelText(texts, "HELLO");
    EXPECT_EQ(Shown(), "HELLO");
    EXPECT_EQ(m_border.TextType(), C_VORN_BORDER::kSpeechText);
    // A key the tables lack shows what the tables give for it.
    EXPECT_EQ(m_border.ShownText().text, texts.LevelText("HELLO"));
}

}  // namespace
