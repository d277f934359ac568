// Dialogs described in code: the template builder against templates worked out by hand, the
// presenter's reader giving them back, and the shared dialog procedure over the presenter's
// screen, driven by clicks and keys as a player would; the chooser drawn to a PNG.

#include <gtest/gtest.h>

#include <fstream>

#include "app/level_chooser.h"
#include "engine/pictures/png_writer.h"
#include "gui/dialog.h"
#include "gui/dialog_template.h"
#include "platform/dialog_screen.h"
#include "platform/dialog_template_reader.h"

namespace {

// Expected template bytes, written word by word as worked out from the layout rules.
class C_EXPECTED {
public:
    // Writes the low half first, so 0x80C808C0 becomes the words 0x08C0 and 0x80C8, or the bytes
    // C0 08 C8 80.
    C_EXPECTED& Dword(uint32_t value) { return Word(value & 0xFFFF).Word(value >> 16); }
    // Keeps only the low 16 bits, as the second cast drops what lies above them. Returning the
    // object lets a template be chained in reading order.
    C_EXPECTED& Word(uint32_t value) {
        bytes.push_back(uint8_t(value & 0xFF));
        bytes.push_back(uint8_t(value >> 8));
        return *this;
    }
    C_EXPECTED& Words(std::initializer_list<uint32_t> values) {
        for (const uint32_t value : values) {
            Word(value);
        }
        return *this;
    }
    // One 16-bit word per character and a zero word, so an empty text still takes two bytes. The
    // cast to unsigned char keeps characters above 0x7F from being sign-extended.
    C_EXPECTED& Text(const char* text) {
        for (; *text != '\0'; ++text) {
            Word(static_cast<unsigned char>(*text));
        }
        return Word(0);
    }
    std::vector<uint8_t> bytes;
};

struct S_TEMPLATE_CASE {
    const char* name;
    C_DIALOG_DESCRIPTION description;
    std::vector<uint8_t> expected;
};

// Both template tests walk this list, and the reader's test also picks the third case by its
// index, so new cases belong at the end. The EXPECT lines inside run again at each call.
std::vector<S_TEMPLATE_CASE> TemplateCases() {
    std::vector<S_TEMPLATE_CASE> cases;
    {
        // 3 columns, 9 rows: 174 x 164; the list at (7, 7) 160 x 133, "Go !" at (117, 143).
        C_EXPECTED e;
        // After the two double words come the control count, the position, the size and two zeros.
        // Columns lie 55 units apart and rows 17, inside a margin of 7: the width is 7 + 2 * 55 +
        // 50 + 7 = 174, the height 7 + 8 * 17 + 14 + 7 = 164.
        e.Dword(0x80C808C0).Dword(0x00010000).Words({2, 0, 0, 174, 164, 0, 0});
        // Up to the end of the face this takes 82 bytes; the last zero word pads it to 84, since a
        // control starts on a multiple of 4.
        e.Text("Choix du level").Word(8).Text("MS Sans Serif").Word(0);
        // Of the three closing zeros the first is the empty text, the second the size of the extra
        // data and the third padding, from 26 bytes to 28.
        e.Dword(0x50A10001).Dword(0).Words({7, 7, 160, 133, 100, 0xFFFF, 0x83, 0, 0, 0});
        // The last control is not padded, as nothing after it needs aligning; the zero word behind
        // its text is the extra data size.
        e.Dword(0x50010000).Dword(0).Words({117, 143, 50, 14, 1, 0xFFFF, 0x80});
        e.Text("Go !").Word(0);
        cases.push_back({"level chooser", LevelChooserDescription(), e.bytes});
    }
    {
        // An item at column 2, row 1 lies at (117, 24).
        C_DIALOG_DESCRIPTION d;
        // Skipped cells count towards the size: the one control ends at 24 + 14 = 38, and the
        // margin of 7 makes the height 45.
        d.NextRow(1);
        d.SkipColumns(2);
        d.Add("CHECK", 11, "Ok?", {});
        C_EXPECTED e;
        e.Dword(0x80C808C0).Dword(0x00010000).Words({1, 0, 0, 174, 45, 0, 0});
        e.Text("").Word(8).Text("MS Sans Serif").Word(0);
        e.Dword(0x50010003).Dword(0).Words({117, 24, 50, 14, 11, 0xFFFF, 0x80});
        e.Text("Ok?").Word(0);
        cases.push_back({"column 2, row 1", d, e.bytes});
    }
    {
        // An edit with its up-down control, a common control by class name with an automatic
        // id, and a bitmap static at absolute units (which leave the grid's extent alone).
        C_DIALOG_DESCRIPTION d;
        d.SetTitle("T");
        // One call makes two controls. The edit spans two columns, 2 * 55 - 5 = 105 units; the
        // up-down gets the next id, 21, and covers the edit's last 10 units, from 7 + 105 - 10 =
        // 102.
        EXPECT_TRUE(d.Add("editspinint", 20, "5", {.width = 2}));
        // Ending the row here is what puts the bitmap at y = 24.
        EXPECT_TRUE(d.Add("sliderh", kDialogAutoId, "", {.lastInRow = true}));
        // The width 160 and height 110 come out as 60 and 10 units, 100 being taken off each.
        EXPECT_TRUE(d.AddResource("static", 30, 130, {.width = 160, .height = 110}));
        // A refused call must leave the description as it was: the count stays 4, two for the edit
        // and one each for the slider and the bitmap.
        EXPECT_FALSE(d.Add("combobox", 40, "", {}));
        EXPECT_FALSE(d.AddResource("static", 41, 8193, {}));
        C_EXPECTED e;
        e.Dword(0x80C808C0).Dword(0x00010000).Words({4, 0, 0, 174, 28, 0, 0});
        // No padding here: with the one-letter title the face ends at byte 56, already a multiple
        // of 4.
        e.Text("T").Word(8).Text("MS Sans Serif");
        e.Dword(0x50812080).Dword(0x200).Words({7, 7, 105, 14, 20, 0xFFFF, 0x81});
        e.Text("5").Word(0);
        e.Dword(0x50000016).Dword(0).Words({102, 7, 10, 14, 21});
        e.Text("msctls_updown32").Text("").Word(0).Word(0);
        e.Dword(0x50010000).Dword(0).Words({117, 7, 50, 14, 778});
        e.Text("msctls_trackbar32").Text("").Word(0).Word(0);
        // In place of a text, 0xFFFF followed by 130 gives the resource by number.
        e.Dword(0x5000080E).Dword(0).Words({7, 24, 60, 10, 30, 0xFFFF, 0x82, 0xFFFF, 130, 0});
        cases.push_back({"spin, slider, bitmap", d, e.bytes});
    }
    return cases;
}

TEST(DialogTemplate, BuiltByteByByteAsWorkedOutByHand) {
    for (const S_TEMPLATE_CASE& c : TemplateCases()) {
        EXPECT_EQ(c.description.Build(), c.expected) << c.name;
    }
    EXPECT_EQ(DialogControlId("IDOK"), 1);
    EXPECT_EQ(DialogControlId("IDCANCEL"), 2);
    EXPECT_EQ(DialogControlId("100"), 100);
}

TEST(DialogTemplate, ThePresenterReadsTheTemplatesBack) {
    for (const S_TEMPLATE_CASE& c : TemplateCases()) {
        platform::S_DIALOG_TEMPLATE read;
        // Reads the bytes written by hand, not the builder's output, so a mistake made alike in
        // builder and reader still shows.
        ASSERT_TRUE(platform::ReadDialogTemplate(c.expected.data(), c.expected.size(), &read))
            << c.name;
        EXPECT_EQ(read.pointSize, 8);
        EXPECT_EQ(read.face, "MS Sans Serif");
        EXPECT_EQ(read.title, c.description.m_title);
        // Every prefix is refused, never read past.
        for (size_t size = 0; size < c.expected.size(); ++size) {
            platform::S_DIALOG_TEMPLATE cut;
            // Even one byte short is too short: the zero word that closes the last control has to
            // be there in full.
            EXPECT_FALSE(platform::ReadDialogTemplate(c.expected.data(), size, &cut))
                << c.name << " cut at " << size;
        }
    }
    // Copied out, because the list TemplateCases() returns is gone after this statement.
    const std::vector<uint8_t> bytes = TemplateCases()[2].expected;
    platform::S_DIALOG_TEMPLATE read;
    ASSERT_TRUE(platform::ReadDialogTemplate(bytes.data(), bytes.size(), &read));
    // A wrong count stops the test before the indexes below can run past the end.
    ASSERT_EQ(read.controls.size(), 4u);
    EXPECT_EQ(read.width, 174);
    EXPECT_EQ(read.controls[0].text, "5");
    EXPECT_EQ(read.controls[0].classAtom, platform::kDialogEdit);
    EXPECT_EQ(read.controls[1].className, "msctls_updown32");
    EXPECT_EQ(read.controls[1].x, 102);
    EXPECT_EQ(read.controls[2].id, 778);
    EXPECT_EQ(read.controls[3].resource, 130);
    EXPECT_EQ(read.controls[3].style, 0x5000080Eu);
}

// The chooser's dialog run over the presenter's screen instead of a window.
struct S_CHOOSER {
    // The variable and the init hook are set before the screen is made and started, so the list is
    // filled by the time a test sees it. The dialog keeps the address of position, so this object
    // must stay where it is.
    S_CHOOSER() : dialog(LevelChooserDescription()) {
        dialog.Bind(100, &position);
        dialog.onInit = [](platform::C_DIALOG_SCREEN& s) {
            for (const char* title : {"one", "two", "three \xC3\xA9t\xC3\xA9"}) {
                s.AddListItem(100, title);
            }
            // With the first line chosen from the start, Return alone can end the dialog with
            // position 0.
            s.SetListSelection(100, 0);
        };
        const std::vector<uint8_t>& bytes = dialog.Template();
        platform::S_DIALOG_TEMPLATE read;
        EXPECT_TRUE(platform::ReadDialogTemplate(bytes.data(), bytes.size(), &read));
        screen = std::make_unique<platform::C_DIALOG_SCREEN>(read, dialog);
        screen->Start();
    }
    void ClickOn(int id) {
        int x = 0;
        int y = 0;
        screen->CentreOf(id, &x, &y);
        screen->Click(x, y);
    }
    // Starts at -1, which is no line, so a stored 0 can be told from a variable never written.
    int position = -1;
    C_DIALOG dialog;
    // Declared after the dialog, and so destroyed before the dialog it runs.
    std::unique_ptr<platform::C_DIALOG_SCREEN> screen;
};

TEST(DialogProcedure, TheChooserTakesTheClickedLineAndEndsWithGo) {
    S_CHOOSER chooser;
    platform::C_DIALOG_SCREEN& screen = *chooser.screen;
    EXPECT_EQ(screen.Width(), platform::C_DIALOG_SCREEN::PixelsX(174));
    EXPECT_EQ(screen.ListCount(100), 3);
    // The third line: rows of 16 pixels below the list's top edge.
    int x = 0;
    int y = 0;
    screen.CentreOf(100, &x, &y);
    // One pixel past the top, two whole rows of 16 and half a row more: the middle of the row with
    // index 2. Only x is kept from CentreOf().
    screen.Click(x, platform::C_DIALOG_SCREEN::PixelsY(7) + 1 + 2 * 16 + 8);
    EXPECT_EQ(screen.ListSelection(100), 2);
    // The bound variable follows the selection at once, without waiting for the dialog to end.
    EXPECT_EQ(chooser.position, 2);
    screen.Key(platform::E_DIALOG_KEY::Up);
    EXPECT_EQ(chooser.position, 1);

    std::vector<uint32_t> pixels;
    screen.Draw(pixels);
    std::vector<uint8_t> rgba;
    for (const uint32_t argb : pixels) {
        // From 0xAARRGGBB to the bytes R, G, B, A, with the alpha forced opaque: 0x00102030 gives
        // 10 20 30 FF.
        rgba.insert(rgba.end(), {uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb), 255});
    }
    std::vector<uint8_t> png;
    ASSERT_TRUE(
        EncodePngRgba(uint32_t(screen.Width()), uint32_t(screen.Height()), rgba.data(), 0, png));
    std::ofstream(VORN_BINARY_DIR "/level_chooser.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));

    EXPECT_FALSE(screen.Ended());
    chooser.ClickOn(1);
    EXPECT_TRUE(screen.Ended());
    // The result is the id of "Go !", 1, and ending leaves the chosen line as it was.
    EXPECT_EQ(screen.Result(), 1);
    EXPECT_EQ(chooser.dialog.Result(), 1);
    EXPECT_EQ(chooser.position, 1);
}

TEST(DialogProcedure, EscapeAndClosingEndWithNothingChosen) {
    for (const bool escape : {true, false}) {
        S_CHOOSER chooser;
        if (escape) {
            chooser.screen->Key(platform::E_DIALOG_KEY::Escape);
        } else {
            chooser.screen->Close();
        }
        EXPECT_TRUE(chooser.screen->Ended());
        EXPECT_EQ(chooser.dialog.Result(), 0);
        // Both ways out give result 0; Closed() is what tells closing the window from Escape.
        EXPECT_EQ(chooser.dialog.Closed(), !escape);
    }
    // Return presses "Go !" (the dialog's OK), with the first line chosen.
    S_CHOOSER chooser;
    chooser.screen->Key(platform::E_DIALOG_KEY::Return);
    EXPECT_EQ(chooser.dialog.Result(), 1);
    EXPECT_EQ(chooser.position, 0);
}

TEST(DialogProcedure, BoundControlsShowAndStoreTheirVariables) {
    C_DIALOG_DESCRIPTION d;
    d.Add("edit", 10, "", {.width = 2});
    d.Add("check", 11, "Loud", {.lastInRow = true});
    d.Add("button", 12, "Apply", {});
    d.Add("button", kDialogIdCancel, "Cancel", {});
    C_DIALOG dialog(d);
    std::string name = "Zimpet";
    int loud = 1;
    // Not zero, so that the clearing at the start can be seen.
    int applied = 7;
    // The 8 does not hold back typing on the screen, where the text grows to 16 characters below.
    dialog.Bind(10, &name, 8);
    dialog.Bind(11, &loud);
    dialog.Bind(12, &applied);
    // With this set, the click on button 12 ends the dialog with result 1, not 12.
    dialog.SetClosesWithOk(true);
    platform::S_DIALOG_TEMPLATE read;
    ASSERT_TRUE(
        platform::ReadDialogTemplate(dialog.Template().data(), dialog.Template().size(), &read));
    platform::C_DIALOG_SCREEN screen(read, dialog);
    screen.Start();
    EXPECT_EQ(screen.Text(10), "Zimpet");
    EXPECT_TRUE(screen.Checked(11));
    EXPECT_EQ(applied, 0);  // a push button's variable starts cleared

    int x = 0;
    int y = 0;
    screen.CentreOf(10, &x, &y);
    // The click gives the edit the keyboard; the typed text then goes behind "Zimpet", and
    // Backspace takes off the final h.
    screen.Click(x, y);
    screen.Type(" and Ravosh");
    screen.Key(platform::E_DIALOG_KEY::Backspace);
    screen.CentreOf(11, &x, &y);
    screen.Click(x, y);
    EXPECT_FALSE(screen.Checked(11));
    EXPECT_EQ(loud, 0);
    screen.CentreOf(12, &x, &y);
    screen.Click(x, y);  // a bound push button with the closes-with-OK flag
    EXPECT_EQ(applied, 1);
    EXPECT_TRUE(screen.Ended());
    EXPECT_EQ(dialog.Result(), 1);
    EXPECT_EQ(screen.Text(10), "Zimpet and Ravos");
}

}  // namespace
