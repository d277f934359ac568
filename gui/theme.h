#pragma once
// A theme folder as the skin reads it, before any texture is made: which of the 23 skin images
// exist and in which format, the transparency colour of "TRANSP.VNI", the caret image and its
// hot point. Every rule for a missing or malformed entry is applied here, and what a theme
// author should hear of is kept as a finding (the game ignores findings; `vorntool theme`
// prints them). C_SKIN::LoadSkin and the tool both read a folder through ReadTheme.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The skin images, by index; the file base names are SkinImageName's.
enum E_SKIN_IMAGE : uint32_t {
    kSkinTopLeft,
    kSkinTopRight,
    kSkinBottomLeft,
    kSkinBottomRight,
    kSkinTop,
    kSkinLeft,
    kSkinRight,
    kSkinBottom,
    kSkinBackground,
    kSkinShadowTopLeft,
    kSkinShadowTop,
    kSkinShadowLeft,
    kSkinBpOk,
    kSkinBpOkDown,
    kSkinCheckOn,
    kSkinCheckOff,
    kSkinArrowLeft,
    kSkinArrowRight,
    kSkinArrowTop,
    kSkinArrowBottom,
    kSkinEditLeft,
    kSkinEditMiddle,
    kSkinEditRight,
    kSkinImageCount
};

// "TopLeft" ... "EditH1Right"; null past the table.
const char* SkinImageName(uint32_t index);

struct C_THEME_FINDING {
    std::string file;     // the entry's file name inside the folder
    std::string message;  // one line, no file name
};

struct C_THEME {
    // The images come from ".bmp" files (the folder has "background.bmp") with the colour key,
    // else from ".tga" files without one.
    bool bitmaps = false;
    bool colourKeyOn = false;
    uint32_t colourKey = 0;  // 0x00RRGGBB
    // The game path of each image file found, empty where the image is missing.
    std::string images[kSkinImageCount];
    // The caret image's game path (empty: edits have no caret) and its hot point.
    std::string caret;
    int32_t hotX = 0;
    int32_t hotY = 0;
    std::vector<C_THEME_FINDING> findings;

    bool HasImage(uint32_t index) const {
        return index < kSkinImageCount && !images[index].empty();
    }
};

// The colour key of a "TRANSP.VNI" text: none for a text starting with 'A'; otherwise three
// integers as "%i" reads them (decimal, 0x hexadecimal, 0 octal) for red, green and blue.
// True with *KEY set when there is a key. Fewer than three numbers or one outside 0 .. 255 give
// no key and a *PROBLEM (left empty for a sound text).
bool ParseColourKey(std::string_view text, uint32_t* key, std::string* problem);
// The caret hot point of an "EditCursorHotPoint.TXT" text: two "%i" integers, used as signed
// 8-bit values (200 is -56). False, with (0, 0) and a *PROBLEM, when two numbers are not there;
// a number outside -128 .. 127 is still wrapped but told in *PROBLEM.
bool ParseHotPoint(std::string_view text, int32_t* x, int32_t* y, std::string* problem);

// Reads the theme folder FOLDER (a game path, as "..\Data\Base\Themes\Ingame"): probes the
// files, reads the two small text files and, when CHECK_PICTURES, decodes every picture found
// (an undecodable one is a finding and is left out). Findings also name a missing image the
// skin should have (TopLeft above all: it gives the tile size), an entry of the folder the skin
// does not read, and a malformed value. A folder that does not exist is one finding.
C_THEME ReadTheme(const char* folder, bool checkPictures);
