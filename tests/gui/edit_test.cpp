// Edit fields: the text buffer, typing with its refusals, the editing keys, the caret's place
// and blinking, the upper-case-only rule and activation.

#include <gtest/gtest.h>

#include "gui/widgets.h"
#include "platform/keys.h"
#include "tests/gui/gui_fixture.h"

namespace {

// Checks C_TEXT_BUFFER by itself, then drives C_EDIT through its key, character and tick calls.
// The edit tests build their field with MakeEdit in a window under the fixture's root, send it
// input, and compare the buffer's text and caret index, the x of the caret node or the sounds the
// listening skin recorded. Expected caret positions rest on the fixture's numbers: glyphs 6 pixels
// wide, spacing 1, caret hot point x 1.
TEST(TextBuffer, EditsAroundTheCaretAndRollsBack) {
    C_TEXT_BUFFER buffer;
    EXPECT_TRUE(buffer.SetText("ace"));
    EXPECT_EQ(buffer.Caret(), 3);
    EXPECT_EQ(buffer.Capacity(), 64);
    EXPECT_TRUE(buffer.CaretLeft());
    EXPECT_TRUE(buffer.CaretLeft());
    // The caret is at 1 here, between a and c. The snapshot covers text and caret together, so
    // Restore has to undo both the insertion of b and the deletion of c that follow.
    buffer.Snapshot();
    EXPECT_TRUE(buffer.Insert('b'));
    EXPECT_EQ(buffer.Text(), "abce");
    EXPECT_EQ(buffer.Caret(), 2);
    EXPECT_TRUE(buffer.DeleteAtCaret());
    EXPECT_EQ(buffer.Text(), "abe");
    EXPECT_TRUE(buffer.Restore());
    EXPECT_EQ(buffer.Text(), "ace");
    EXPECT_EQ(buffer.Caret(), 1);
    EXPECT_TRUE(buffer.DeleteBeforeCaret());
    EXPECT_EQ(buffer.Text(), "ce");
    EXPECT_EQ(buffer.Caret(), 0);
    // At either end the moves and deletions change nothing.
    EXPECT_FALSE(buffer.DeleteBeforeCaret());
    EXPECT_FALSE(buffer.CaretLeft());
    EXPECT_FALSE(buffer.CaretHome());
    EXPECT_TRUE(buffer.CaretEnd());
    EXPECT_FALSE(buffer.CaretEnd());
    EXPECT_FALSE(buffer.CaretRight());
    EXPECT_FALSE(buffer.DeleteAtCaret());
    EXPECT_TRUE(buffer.CaretHome());
    EXPECT_TRUE(buffer.CaretRight());
    // The capacity grows to (needed | 63) + 1 with the terminator counted.
    EXPECT_TRUE(buffer.SetText(std::string(64, 'x')));
    // 64 characters need 65 bytes: 65 | 63 is 127, plus 1 gives 128. The three letters at the
    // start needed 4, and (4 | 63) + 1 is 64.
    EXPECT_EQ(buffer.Capacity(), 128);
}

// Adds a top window of 320 x 96 pixels under the fixture's root. The base SetUp has to run first,
// because the window takes m_root and m_font from it.
class EditTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        m_window =
            new C_TOP_WINDOW(m_root.get(), "w", 0, 0, 20 * kTile, 6 * kTile, m_font.get(), 0, 0);
    }
    // An edit of WIDTH pixels, focused and active.
    C_EDIT* MakeEdit(std::string_view text, float width, C_BITMAP_FONT* font = nullptr) {
        // The field runs from (16, 16) to (16 + width, 48), so for a given font the width alone
        // decides how much text fits.
        auto* edit =
            new C_EDIT(m_window, text, 16, 16, 16 + width, 48, font ? font : m_font.get(), 0, 0);
        m_window->SetFocus(edit);
        edit->Activate();
        // Comes last, so that sounds from building, focusing or activating the field stay out of
        // the lists the tests compare.
        m_skin.sounds.clear();
        return edit;
    }
    static float CaretX(const C_EDIT& edit) { return At(*edit.CaretNode()).x; }

    C_TOP_WINDOW* m_window = nullptr;
};

TEST_F(EditTest, TypingInsertsAtTheCaretAndMovesIt) {
    C_EDIT* edit = MakeEdit("ac", 160);
    // The caret sits after the glyphs before it, and a spacing: label x 2 - hot x 1.
    EXPECT_EQ(CaretX(*edit), 1 + 13 + 1);
    // Two glyphs and the spacing between them make the 13 above. Stepping left over c leaves one
    // glyph before the caret, so x drops from 15 to 8.
    edit->OnKeyDown(keys::kLeft);
    EXPECT_EQ(CaretX(*edit), 1 + 6 + 1);
    edit->OnChar('b');
    EXPECT_EQ(edit->EditText(), "abc");
    EXPECT_EQ(edit->Buffer().Caret(), 2);
    EXPECT_EQ(CaretX(*edit), 1 + 13 + 1);
    // Three glyphs and two spacings: 3 * 6 + 2 = 20.
    EXPECT_EQ(edit->TextLabel()->ScreenRect().right - edit->TextLabel()->ScreenRect().left, 20);
    edit->OnChar('\r');  // below 32: nothing inserted, still accepted
    EXPECT_EQ(edit->EditText(), "abc");
    // One entry is for b and one for the carriage return; the Left press plays nothing.
    EXPECT_EQ(m_skin.sounds, (std::vector<E_SKIN_SOUND>{kSoundTextAccepted, kSoundTextAccepted}));
}

TEST_F(EditTest, RefusalsLeaveTextAndCaretAsTheyWere) {
    struct Case {
        const char* name;
        // Serves as both the starting text and the text expected afterwards.
        const char* text;
        float width;
        int key;         // a key pressed, or 0
        uint8_t typed;   // else a character typed
        int caretMoves;  // Left presses before
    };
    // 20 px of text fit a field of 24 (width - 4); a fourth glyph would make 27.
    const Case cases[] = {
        {"a full field refuses a character", "abc", 24, 0, 'd', 0},
        {"a character without glyph", "", 160, 0, 0xE9, 0},
        {"Backspace at the start", "abc", 160, keys::kBackspace, 0, 3},
        {"Delete at the end", "abc", 160, keys::kDelete, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        C_EDIT* edit = MakeEdit(c.text, c.width);
        for (int i = 0; i < c.caretMoves; ++i) {
            edit->OnKeyDown(keys::kLeft);
        }
        // Read after the Left presses, which in the Backspace case have taken the caret from 3 to
        // 0.
        const int32_t caret = edit->Buffer().Caret();
        const float caretX = CaretX(*edit);
        m_skin.sounds.clear();
        if (c.key) {
            // A refused editing key still counts as consumed; the refusal is told by the sound.
            EXPECT_TRUE(edit->OnKeyDown(c.key));
        } else {
            edit->OnChar(c.typed);
        }
        EXPECT_EQ(edit->EditText(), c.text);
        EXPECT_EQ(edit->Buffer().Caret(), caret);
        EXPECT_EQ(CaretX(*edit), caretX);
        EXPECT_EQ(m_skin.sounds, std::vector<E_SKIN_SOUND>{kSoundTextRefused});
        delete edit;
    }
}

TEST_F(EditTest, EditingKeysAreConsumedOnlyWhileActive) {
    C_EDIT* edit = MakeEdit("abcd", 160);
    struct Step {
        int key;
        const char* text;
        int32_t caret;
    };
    // Each step starts from the state the one before left, so the order matters. From abcd with
    // the caret at 4, Home goes to 0, Delete takes a, Right moves to 1, Backspace takes b and End
    // goes to 2. Space as a key press inserts nothing, and Up and Down are consumed without
    // effect.
    const Step steps[] = {
        {keys::kHome, "abcd", 0}, {keys::kHome, "abcd", 0},    {keys::kDelete, "bcd", 0},
        {keys::kRight, "bcd", 1}, {keys::kBackspace, "cd", 0}, {keys::kEnd, "cd", 2},
        {keys::kSpace, "cd", 2},  {keys::kUp, "cd", 2},        {keys::kDown, "cd", 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.key);
        const C_VECTOR3 before = At(*edit->CaretNode());
        const int32_t caret = edit->Buffer().Caret();
        EXPECT_TRUE(edit->OnKeyDown(s.key));
        EXPECT_EQ(edit->EditText(), s.text);
        EXPECT_EQ(edit->Buffer().Caret(), s.caret);
        // A key that leaves the caret index alone must leave the node alone too, as the second
        // Home, Space, Up and Down do. Delete keeps the index but changes the text, so it is left
        // out.
        if (caret == s.caret && s.key != keys::kDelete) {
            EXPECT_EQ(At(*edit->CaretNode()).x, before.x);
        }
    }
    EXPECT_FALSE(edit->OnKeyDown(keys::kReturn));
    EXPECT_FALSE(edit->OnKeyDown(keys::kTab));
    for (const int key : {keys::kSpace, keys::kLeft, keys::kUp, keys::kRight, keys::kDown}) {
        EXPECT_TRUE(edit->OnKeyUp(key)) << key;
    }
    EXPECT_FALSE(edit->OnKeyUp(keys::kReturn));
    EXPECT_FALSE(edit->OnKeyUp(keys::kTab));

    // Losing the focus makes it inactive: no keys, no characters, the caret hidden.
    m_window->SetFocus(nullptr);
    EXPECT_FALSE(edit->IsActive());
    EXPECT_TRUE(edit->CaretNode()->IsHidden());
    EXPECT_FALSE(edit->OnKeyDown(keys::kHome));
    EXPECT_FALSE(edit->OnKeyUp(keys::kLeft));
    // The unchanged cd, left by the steps above, shows that the character was dropped.
    edit->OnChar('x');
    EXPECT_EQ(edit->EditText(), "cd");
}

TEST_F(EditTest, CaretBlinksWhileTheFocusedEditIsActive) {
    C_EDIT* edit = MakeEdit("a", 160);
    struct Tick {
        uint32_t time;
        bool hidden;
    };
    // The phase follows the time passed in, not the number of ticks: the caret is hidden where
    // time / 256 is even and shown where it is odd, so 255 and 256 lie on either side of a change.
    for (const Tick t : {Tick{0, true}, Tick{255, true}, Tick{256, false}, Tick{511, false},
                         Tick{512, true}, Tick{768, false}}) {
        m_skin.Tick(t.time);
        EXPECT_EQ(edit->CaretNode()->IsHidden(), t.hidden) << t.time;
    }
    // Time 256 falls in a shown phase, so the hidden caret comes from the inactive state and not
    // from the blinking.
    edit->SetActive(false);
    m_skin.Tick(256);
    EXPECT_TRUE(edit->CaretNode()->IsHidden());
}

TEST_F(EditTest, CapitalOnlyFontsTurnTypedLettersIntoCapitals) {
    const std::unique_ptr<C_BITMAP_FONT> capitals = MakeUniformFont(m_context, kAdvance, 'A', 'Z');
    ASSERT_NE(capitals, nullptr);
    C_EDIT* code = MakeEdit("", 160, capitals.get());
    EXPECT_TRUE(code->IsUpperCaseOnly());
    for (const uint8_t c : {uint8_t('a'), uint8_t('Z'), uint8_t('q'), uint8_t('1')}) {
        code->OnChar(c);
    }
    EXPECT_EQ(code->EditText(), "AZQ");  // '1' has no glyph: refused
    // The fixture's font covers bytes 33 to 126, small letters included, so a stays as typed.
    C_EDIT* name = MakeEdit("", 160);
    EXPECT_FALSE(name->IsUpperCaseOnly());
    name->OnChar('a');
    EXPECT_EQ(name->EditText(), "a");
}

}  // namespace
