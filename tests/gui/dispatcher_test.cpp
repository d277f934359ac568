// The dispatcher's routing as a table of event sequences: pointer capture and release, the
// hooks, keys on the focused child (Enter and Space as clicks, an edit's own keys), focus moves
// and their styles, and characters.

#include "gui/dispatcher.h"

#include <gtest/gtest.h>

#include <sstream>

#include "gui/widgets.h"
#include "platform/keys.h"
#include "tests/gui/gui_fixture.h"

namespace {

// Gives a short name for the log: the user value as a letter for a direct child of a top window,
// otherwise the window's text. The root has no owner, so it shows as "Root window". The owner is
// tested before it is used, and a user value of 0 falls back to the text.
std::string Tag(const C_WINDOW* window) {
    if (!window) {
        return "null";
    }
    return window->OwnerWindow() && window->OwnerWindow()->AsTopWindow() && window->UserValue()
               ? std::string(1, static_cast<char>(window->UserValue()))
               : std::string(window->Text());
}

// A button that writes its press, release and activation into a log.
class C_LOG_BUTTON : public C_TEXT_BUTTON {
public:
    // The tag serves as both caption and user value, which is where Tag() finds it again. The
    // button is 80 x 32 from the given corner.
    C_LOG_BUTTON(C_WINDOW* owner, char tag, float left, float top, C_BITMAP_FONT* font,
                 std::string* log)
        : C_TEXT_BUTTON(owner, std::string(1, tag), left, top, left + 80, top + 32, font, 0, tag),
          m_log(log) {}
    // Logs before calling the base class, so anything the base sets off is written after it.
    void Press() override {
        *m_log += Tag(this) + ".press ";
        C_TEXT_BUTTON::Press();
    }
    void Release() override {
        *m_log += Tag(this) + ".release ";
        C_TEXT_BUTTON::Release();
    }
    // Only logs: the base class's own action is left out.
    void Activate() override { *m_log += Tag(this) + ".activate "; }

private:
    // Not owned; the string has to outlive the button.
    std::string* m_log;
};

// Writes the dispatcher's hooks into the same string as the buttons, so one comparison checks the
// order between the two as well. Each entry ends in a blank, and so the expected logs do too.
class C_LOG_DISPATCHER : public C_GUI_DISPATCHER {
public:
    C_LOG_DISPATCHER(C_ROOT_WINDOW* root, std::string* log) : C_GUI_DISPATCHER(root), m_log(log) {}

protected:
    void OnPressed(C_WINDOW* w) override { *m_log += "pressed:" + Tag(w) + " "; }
    void OnClick(C_WINDOW* w) override { *m_log += "click:" + Tag(w) + " "; }
    void OnReleasedOnSame(C_WINDOW* w) override { *m_log += "same:" + Tag(w) + " "; }
    void OnCharTyped(C_WINDOW* w, unsigned char c) override {
        *m_log += "typed:" + Tag(w) + ":" + std::string(1, static_cast<char>(c)) + " ";
    }

private:
    std::string* m_log;
};

// A at (16, 16), B at (112, 16), the edit E at (16, 64), all 80 x 32, in a window at (0, 0).
constexpr int kAx = 50, kBx = 150, kButtonY = 30;

// An unknown name fails the test but still returns, with 0, so the remaining events and cases run
// on.
int KeyNamed(const std::string& name) {
    static const std::pair<const char*, int> kKeys[] = {
        {"Return", keys::kReturn}, {"Space", keys::kSpace},    {"Tab", keys::kTab},
        {"Left", keys::kLeft},     {"Right", keys::kRight},    {"Up", keys::kUp},
        {"Down", keys::kDown},     {"Back", keys::kBackspace},
    };
    for (const auto& [n, key] : kKeys) {
        if (name == n) {
            return key;
        }
    }
    ADD_FAILURE() << "no key " << name;
    return 0;
}

TEST_F(GuiTest, DispatcherRoutesEventsByCaptureAndFocus) {
    // One row of the table: the window's style, the events parted by semicolons, and the exact
    // log, focus and edit text they must leave behind.
    struct Case {
        const char* name;
        uint32_t style;
        char focus;  // the child focused first, 0 for none
        const char* events;
        const char* log;
        char focusAfter;
        const char* editText;
    };
    // In the logs, "pressed" comes once per press, while a button's own press and release follow
    // the pointer on and off it. Pressing A and letting go on B clicks B, with neither "activate"
    // nor "same". The edit is no log button, so only the dispatcher's hooks show for it. Keys
    // press on the way down, but the focus moves when a key comes up.
    const Case cases[] = {
        {"click", 0, 0, "move A; down; up",
         "A.press pressed:A A.activate A.release click:A same:A ", 0, ""},
        {"press on A, release on B", 0, 0, "move A; down; move B; up",
         "A.press pressed:A A.release B.release click:B ", 0, ""},
        {"off and back on the pressed button", 0, 0, "move A; down; move B; move A; up",
         "A.press pressed:A A.release A.press A.activate A.release click:A same:A ", 0, ""},
        {"a second press on the captured window", 0, 0, "move A; down; down; up",
         "A.press pressed:A A.activate A.release click:A same:A ", 0, ""},
        {"press on nothing", 0, 0, "move 600 600; down; up",
         "pressed:Root window click:Root window same:Root window ", 0, ""},
        {"Enter clicks the focused child", 0, 'A', "keydown Return; keyup Return",
         "A.press pressed:A A.activate A.release click:A same:A ", 'A', ""},
        {"Space too", 0, 'B', "keydown Space; keyup Space",
         "B.press pressed:B B.activate B.release click:B same:B ", 'B', ""},
        {"keys without focus press nothing", 0, 0, "keydown Return; keyup Return", "", 0, ""},
        {"Tab from nothing takes the first", 0, 0, "keyup Tab", "", 'A', ""},
        {"Tab, Down and Right move forward", 0, 'A', "keyup Tab", "", 'B', ""},
        {"Down", 0, 'A', "keyup Down", "", 'B', ""},
        {"Right", 0, 'A', "keyup Right", "", 'B', ""},
        {"Up and Left move back", 0, 'B', "keyup Up", "", 'A', ""},
        {"Left", 0, 'B', "keyup Left", "", 'A', ""},
        {"Tab on the last child stays", 0, 'E', "keyup Tab", "", 'E', ""},
        {"0x200 keeps Left and Right", kStyleNoHorizontalFocus, 'B', "keyup Left; keyup Right", "",
         'B', ""},
        {"0x200 lets Up through", kStyleNoHorizontalFocus, 'B', "keyup Up", "", 'A', ""},
        {"0x400 keeps Up and Down", kStyleNoVerticalFocus, 'B', "keyup Up; keyup Down", "", 'B',
         ""},
        {"0x400 lets Tab through", kStyleNoVerticalFocus | kStyleNoHorizontalFocus, 'A',
         "keyup Tab", "", 'B', ""},
        {"Right on an inactive edit moves the focus back", 0, 'E', "keyup Left", "", 'B', ""},
        {"characters need an active edit", 0, 'E', "char a", "typed:E:a ", 'E', ""},
        {"characters go nowhere else", 0, 'A', "char a", "", 'A', ""},
        {"Enter activates the edit, then types", 0, 'E', "keydown Return; keyup Return; char a",
         "pressed:E click:E same:E typed:E:a ", 'E', "a"},
        {"a click activates it, but characters follow the focus", 0, 0,
         "move 50 80; down; up; char z", "pressed:E click:E same:E ", 0, ""},
        {"an active edit keeps its arrows", 0, 'E',
         "keydown Return; keyup Return; keydown Left; keyup Left; keyup Up",
         "pressed:E click:E same:E ", 'E', ""},
        {"Space in an active edit is a character", 0, 'E',
         "keydown Return; keyup Return; keydown Space; char  ; keyup Space",
         "pressed:E click:E same:E typed:E:  ", 'E', " "},
        {"Enter in an active edit is a click", 0, 'E',
         "keydown Return; keyup Return; keydown Return; keyup Return",
         "pressed:E click:E same:E pressed:E click:E same:E ", 'E', ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string log;
        // Dispatcher, window and log are made anew for each case, so no capture or focus carries
        // over from the one before.
        C_LOG_DISPATCHER dispatcher(m_root.get(), &log);
        auto* window = new C_TOP_WINDOW(m_root.get(), "w", 0, 0, 20 * kTile, 10 * kTile,
                                        m_font.get(), c.style, 0);
        auto* a = new C_LOG_BUTTON(window, 'A', 16, 16, m_font.get(), &log);
        auto* b = new C_LOG_BUTTON(window, 'B', 112, 16, m_font.get(), &log);
        auto* e = new C_EDIT(window, "", 16, 64, 176, 96, m_font.get(), 0, 'E');
        C_WINDOW* const byTag[] = {a, b, e};
        // Turns a tag into its child: 0 gives null for no focus, and a tag other than A or B gives
        // the edit.
        const auto find = [&](char tag) -> C_WINDOW* {
            return tag ? byTag[tag == 'A' ? 0 : tag == 'B' ? 1 : 2] : nullptr;
        };
        window->SetFocus(find(c.focus));

        std::stringstream events(c.events);
        std::string event;
        // Splits at the semicolons: "move A; down; up" gives "move A", " down" and " up". The
        // leading blanks do no harm, as reading a word skips them.
        while (std::getline(events, event, ';')) {
            std::stringstream words(event);
            std::string verb, arg, arg2;
            words >> verb;
            // Handled before the arguments are read, because >> skips blanks and the character may
            // itself be one. In " char  " the search finds 1, and 1 + 5 = 6 is the second blank,
            // the one to type.
            if (verb == "char") {
                // "char X": the character after the one blank.
                const size_t at = event.find("char ") + 5;
                dispatcher.OnChar(static_cast<unsigned char>(event.at(at)));
                continue;
            }
            words >> arg >> arg2;
            if (verb == "move") {
                const int x = arg == "A" ? kAx : arg == "B" ? kBx : std::stoi(arg);
                // A and B stand for fixed points on the buttons, and std::stoi is not reached for
                // them: the second argument is then empty, and converting it would throw.
                const int y = arg == "A" || arg == "B" ? kButtonY : std::stoi(arg2);
                dispatcher.OnMouseMove(x, y, 0);
            } else if (verb == "down") {
                // Presses where the last move left the pointer, so "down" and "up" need no
                // coordinates of their own.
                dispatcher.OnButtonDown(dispatcher.LastX(), dispatcher.LastY());
            } else if (verb == "up") {
                dispatcher.OnButtonUp(dispatcher.LastX(), dispatcher.LastY());
            } else if (verb == "keydown") {
                dispatcher.OnKeyDown(KeyNamed(arg));
            } else if (verb == "keyup") {
                dispatcher.OnKeyUp(KeyNamed(arg));
            } else {
                ADD_FAILURE() << "no event " << event;
            }
        }
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(window->FocusedChild(), find(c.focusAfter));
        EXPECT_EQ(std::string(e->EditText()), c.editText);
        // Whatever the sequence, no capture and no pressed button may be left once the last event
        // is done.
        EXPECT_EQ(dispatcher.Captured(), nullptr);
        EXPECT_FALSE(a->IsPressed() || b->IsPressed());
        // Deleted only after the checks, which still read its children, and before the next case
        // puts its own window under the same root.
        delete window;
    }
}

TEST_F(GuiTest, KeysReachOnlyTheNewestEnabledTopWindow) {
    std::string log;
    C_LOG_DISPATCHER dispatcher(m_root.get(), &log);
    C_TOP_WINDOW first(m_root.get(), "first", 0, 0, 10 * kTile, 4 * kTile, m_font.get(), 0, 0);
    // The older window has a focused button too, so a key that fell through to it would show up as
    // an A in the log.
    first.SetFocus(new C_LOG_BUTTON(&first, 'A', 16, 16, m_font.get(), &log));
    {
        C_TOP_WINDOW second(m_root.get(), "second", 0, 100, 10 * kTile, 4 * kTile, m_font.get(), 0,
                            0);
        // Both windows have a focused button; only B, in the newer one, may answer.
        second.SetFocus(new C_LOG_BUTTON(&second, 'B', 16, 16, m_font.get(), &log));
        dispatcher.OnKeyDown(keys::kReturn);
        dispatcher.OnKeyUp(keys::kReturn);
        EXPECT_EQ(log, "B.press pressed:B B.activate B.release click:B same:B ");
        log.clear();
        // Disabling the newest window silences the keys altogether: they are not handed down to
        // the first window, though it is still enabled.
        second.SetDisabled(true);
        dispatcher.OnKeyDown(keys::kReturn);
        EXPECT_EQ(log, "");
    }
    // Closing the newest does not give the keys back to the older window.
    EXPECT_TRUE(KeyboardWindows().empty());
    // The first window is still open with its button focused, and still gets nothing.
    dispatcher.OnKeyDown(keys::kReturn);
    EXPECT_EQ(log, "");
}

TEST_F(GuiTest, HoverHookRunsOnEveryMoveAndRefreshDropsTheCapture) {
    struct C_HOVERS : C_GUI_DISPATCHER {
        using C_GUI_DISPATCHER::C_GUI_DISPATCHER;
        // Keeps the pointers in order of arrival, so repeated calls for the same window can be
        // counted.
        void OnHoverChanged(C_WINDOW* w) override { hovers.push_back(w); }
        std::vector<C_WINDOW*> hovers;
    } dispatcher(m_root.get());
    C_TOP_WINDOW window(m_root.get(), "w", 0, 0, 20 * kTile, 10 * kTile, m_font.get(), 0, 0);
    auto* a = new C_TEXT_BUTTON(&window, "A", 16, 16, 96, 48, m_font.get(), 0, 0);
    dispatcher.OnMouseMove(kAx, kButtonY, 0);
    // One pixel further on the same button: the hook must run again though the window under the
    // pointer has not changed.
    dispatcher.OnMouseMove(kAx + 1, kButtonY, 0);
    dispatcher.OnMouseMove(600, 600, 0);
    // Three moves, three calls: twice the button, then the root, as (600, 600) lies outside the
    // window.
    EXPECT_EQ(dispatcher.hovers, (std::vector<C_WINDOW*>{a, a, m_root.get()}));
    // The pointer was last at (600, 600); without that move the press would land on the root and
    // not on the button.
    dispatcher.OnButtonDown(kAx, kButtonY);  // moves there first
    EXPECT_EQ(dispatcher.Captured(), a);
    EXPECT_TRUE(a->IsPressed());
    // Refreshing in mid-press lets go of the capture, yet the window under the pointer is still
    // known afterwards.
    dispatcher.Refresh();
    EXPECT_EQ(dispatcher.Captured(), nullptr);
    EXPECT_EQ(dispatcher.Hovered(), a);
}

}  // namespace

namespace {

// A border-like dispatcher that closes the pop-up whose button was clicked.
class C_CLOSING_DISPATCHER : public C_GUI_DISPATCHER {
public:
    using C_GUI_DISPATCHER::C_GUI_DISPATCHER;
    // Set by the test and owned here until the click deletes it; null afterwards, which is how the
    // test knows the click arrived.
    C_TOP_WINDOW* popup = nullptr;
    // Counts the calls of the hook that would follow the click; it has to stay at 0.
    int sameAfterClose = 0;

protected:
    // Once the pop-up is deleted, the window passed in must not be touched again, neither here nor
    // by the dispatcher after the hook returns. Clearing the pointer keeps a later click from
    // comparing against a deleted window or deleting it twice.
    void OnClick(C_WINDOW* window) override {
        if (popup && window->OwnerWindow() == popup) {
            delete popup;
            popup = nullptr;
        }
    }
    // Only counts and leaves its argument unread, since a call after the close would bring a
    // pointer to a deleted button.
    void OnReleasedOnSame(C_WINDOW*) override { ++sameAfterClose; }
};

TEST_F(GuiTest, AClickThatClosesItsWindowLeavesNothingDangling) {
    // Mouse and keyboard each come to the click by their own route, so the pop-up is closed once
    // through either.
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey);
        C_CLOSING_DISPATCHER dispatcher(m_root.get());
        // Made with new because OnClick deletes it; on the stack it would be destroyed twice.
        dispatcher.popup =
            new C_TOP_WINDOW(m_root.get(), "Quit", 0, 0, 10 * kTile, 4 * kTile, m_font.get(), 0, 0);
        auto* yes = new C_TEXT_BUTTON(dispatcher.popup, "OUI", 16, 16, 96, 48, m_font.get(), 0, 1);
        // The key route needs this: Return clicks the focused child, and without one it would
        // press nothing.
        dispatcher.popup->SetFocus(yes);
        if (byKey) {
            dispatcher.OnKeyDown(keys::kReturn);
            dispatcher.OnKeyUp(keys::kReturn);
        } else {
            // No move is needed first, as the press itself takes the pointer to (50, 30), inside
            // the button from (16, 16) to (96, 48).
            dispatcher.OnButtonDown(kAx, kButtonY);
            dispatcher.OnButtonUp(kAx, kButtonY);
        }
        EXPECT_EQ(dispatcher.popup, nullptr);
        // Press and release were on the same button, which normally calls the hook after the
        // click; with the button gone, that call has to be left out.
        EXPECT_EQ(dispatcher.sameAfterClose, 0);
        EXPECT_EQ(dispatcher.Captured(), nullptr);
        // The pointer, where it was used, finds what lies under it now.
        EXPECT_EQ(dispatcher.Hovered(), byKey ? nullptr : m_root.get());
        // The deleted pop-up must also be off the keyboard's list, or the next key would go to a
        // window that no longer exists.
        EXPECT_TRUE(KeyboardWindows().empty());
    }
}

}  // namespace
