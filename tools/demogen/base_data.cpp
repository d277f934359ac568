// The game's shared data under Data/Base: the interface texts of both languages, the object
// catalogue with its texts and icons, the font strips, the theme folders (themes.cpp), the
// cursors, the particle texture and the splash picture.

#include <cmath>
#include <string>
#include <vector>

#include "characters/character_facts.h"
#include "tools/demogen/demo_output.h"
#include "tools/demogen/font_strips.h"
#include "tools/demogen/image_writers.h"
#include "tools/demogen/themes.h"

namespace {

// A text in both languages, written in UTF-8 here; the files hold the game's single-byte page.
struct C_BILINGUAL {
    // WriteInterfaceTexts writes this as the line's key; the object tables take theirs from
    // C_OBJECT_DESC::name instead.
    const char* key;
    // A line break in a text goes into the file as it stands, inside the quotes.
    const char* english;
    const char* french;
};

// Interface texts: every key the running game, the border and the front end ask for.
const C_BILINGUAL kInterfaceTexts[] = {
    {kCharacters[kZimpet].displayKey, "Zimpet", "Zimpet"},
    {kCharacters[kRavosh].displayKey, "Ravosh", "Ravosh"},
    {kCharacters[kQuimbel].displayKey, "Quimbel", "Quimbel"},
    {"UTILISER", "Use %s", "Utiliser %s"},
    {"UTILISER_SUR", "Use %s on %s", "Utiliser %s sur %s"},
    {"CHARGEMENT", "Loading...", "Chargement..."},
    {"CLICK4SUITE", "Click to continue", "Cliquez pour continuer"},
    {"NOUVELLEPARTIE", "New game", "Nouvelle partie"},
    {"REPRENDREPARTIE", "Resume a game", "Reprendre une partie"},
    {"LANGUE", "Language", "Langue"},
    {"CREDITS", "Credits", "Crédits"},
    {"QUITTER", "Quit", "Quitter"},
    {"CREDITS1", "VORN\nA demo adventure\n\nMade entirely from code",
     "VORN\nUne aventure de démonstration\n\nEntièrement faite de code"},
    {"CREDITS2", "Zimpet, Ravosh and Quimbel\nwere modelled, animated and voiced\nby the generator",
     "Zimpet, Ravosh et Quimbel\nont été modelés, animés et doublés\npar le générateur"},
    {"CREDITS3", "Font: DejaVu Sans\n\nThank you for playing!",
     "Police : DejaVu Sans\n\nMerci d'avoir joué !"},
    {"SURDEQUITTERGAME", "Do you really want to quit the game?",
     "Voulez-vous vraiment quitter le jeu ?"},
    {"SURDEQUITTERLEVEL", "Leave this level and go back to the menu?",
     "Quitter ce niveau et revenir au menu ?"},
    {"OUI", "Yes", "Oui"},
    {"NON", "No", "Non"},
    {"RETOUR", "Back", "Retour"},
    {"VALIDER", "OK", "Valider"},
    {"OKVUSUITERETOUR", "OK", "OK"},
    {"RAPPELCODE", "Your last level code:", "Votre dernier code de niveau :"},
    // The code follows the text directly on the loading screen.
    {"NOTEZCODE", "Write down this level code: ", "Notez ce code de niveau : "},
    {"CODECORRECT", "The code is right!", "Le code est correct !"},
    {"MAUVAISCODE", "This code is wrong.", "Ce code est faux."},
    {"CLIQUEZPROFIL", "Click on your name", "Cliquez sur votre nom"},
    {"PUISCLIQUEZ", "then click on a button", "puis cliquez sur un bouton"},
    {"JEREPRENDS", "Play", "Je reprends"},
    {"SUPPRIMERPROFIL", "Delete", "Supprimer"},
    {"ENTREZPSEUDO", "Type your name:", "Entrez votre pseudo :"},
    {"ENTREZPW", "Type a level code:", "Entrez un code de niveau :"},
    {"PLUSPLACE1", "There is no free place left.", "Il n'y a plus de place libre."},
    {"PLUSPLACE2", "Delete a player first", "Supprimez d'abord un joueur"},
    {"PLUSPLACE3", "to start a new game.", "pour commencer une nouvelle partie."},
};

struct C_LANGUAGE {
    // Becomes the stem of the language's table files, as in "ee.vcs" and "ee2.vcs".
    const char* code;
    bool french;
};
const C_LANGUAGE kLanguages[] = {{"ee", false}, {"ff", true}};

// The inventory objects: name, icon colours, texts (display name; description).
struct C_OBJECT_DESC {
    // Serves as the key in every object table and as the stem of the icon's file name, so the
    // catalogue, texts and icons agree only through this one string.
    const char* name;
    // Both colours are 0xAARRGGBB: this one fills the icon's main shape, and SHADE draws its
    // outline or darker parts.
    uint32_t color;
    uint32_t shade;
    C_BILINGUAL name2;  // primary table: the display name
    C_BILINGUAL text2;  // secondary table: what the character says of it
};

// The order must match kObjects: WriteObjectCatalogue casts an object's index there to this type
// to choose the drawing.
enum E_ICON : uint8_t { kIconKey, kIconLantern, kIconScroll, kIconCoin, kIconApple, kIconRope };

// A new object needs an entry here, an E_ICON value at the same position and a case in ObjectIcon;
// without the case its icon shows just the shadow.
const C_OBJECT_DESC kObjects[] = {
    {"KEY",
     0xFFE0B040,
     0xFF8A6418,
     {"", "a brass key", "une clé de laiton"},
     {"", "A small brass key. It must open something.",
      "Une petite clé de laiton. Elle doit bien ouvrir quelque chose."}},
    {"LANTERN",
     0xFFFFC860,
     0xFF6A4A2A,
     {"", "a lantern", "une lanterne"},
     {"", "An old lantern, still warm.", "Une vieille lanterne, encore tiède."}},
    {"SCROLL",
     0xFFF2E2B8,
     0xFFA08050,
     {"", "a scroll", "un parchemin"},
     {"", "Strange signs are written on it.", "D'étranges signes y sont écrits."}},
    {"COIN",
     0xFFF8D840,
     0xFFB08810,
     {"", "a gold coin", "une pièce d'or"},
     {"", "A shiny gold coin.", "Une pièce d'or toute brillante."}},
    {"APPLE",
     0xFFE03A30,
     0xFF7A1A14,
     {"", "an apple", "une pomme"},
     {"", "A crisp red apple.", "Une pomme rouge bien croquante."}},
    {"ROPE",
     0xFFC89A5A,
     0xFF6A4A22,
     {"", "a rope", "une corde"},
     {"", "A good length of rope.", "Une bonne longueur de corde."}},
};

// UTF8 in the game's single-byte page (Latin-1 for these languages); a character it lacks
// becomes '?'.
std::string ToGamePage(std::string_view utf8) {
    // Walks the bytes one character at a time; each branch moves i past what it consumed, so
    // malformed input cannot stall the loop.
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<uint8_t>(utf8[i]);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++i;
        } else if ((c >> 5) == 6 && i + 1 < utf8.size()) {
            // A two-byte character carries 5 bits in its first byte and 6 in its second: "é" is C3
            // A9, so 3 << 6 | 0x29 = 0xE9, its Latin-1 code.
            const uint32_t code = (c & 0x1Fu) << 6 | (static_cast<uint8_t>(utf8[i + 1]) & 0x3Fu);
            out.push_back(code < 256 ? static_cast<char>(code) : '?');
            i += 2;
        } else {
            // Reached by three- and four-byte characters, stray continuation bytes and a two-byte
            // lead cut off at the end. The continuation bytes are skipped too, so a character such
            // as the euro sign (E2 82 AC) gives one '?' and not three.
            out.push_back('?');
            ++i;
            while (i < utf8.size() && (static_cast<uint8_t>(utf8[i]) >> 6) == 2) {
                ++i;
            }
        }
    }
    return out;
}

// One `KEY "value"` line of a text table. Values hold no double quote.
void TableLine(std::string* table, std::string_view key, std::string_view utf8) {
    // The key is copied without conversion, so it should be plain ASCII; only the value goes
    // through ToGamePage.
    table->append(key);
    table->append(" \"");
    table->append(ToGamePage(utf8));
    table->append("\"\r\n");
}

// Builds each language's table completely before writing it, and stops at the first write that
// fails.
bool WriteInterfaceTexts(C_DEMO_OUTPUT& out) {
    for (const C_LANGUAGE& language : kLanguages) {
        std::string table;
        for (const C_BILINGUAL& text : kInterfaceTexts) {
            TableLine(&table, text.key, language.french ? text.french : text.english);
        }
        if (!out.Write(std::string("Data/Base/Lang/") + language.code + ".vcs", table)) {
            return false;
        }
    }
    return true;
}

// ---- object icons -----------------------------------------------------------------------------

constexpr uint32_t kIconSide = 64;

// The coordinates below are pixels of a 64 x 64 canvas and do not scale with kIconSide. Later
// shapes cover earlier ones, so the order of the calls is the layering.
C_DEMO_IMAGE ObjectIcon(E_ICON icon, const C_OBJECT_DESC& object) {
    C_DEMO_IMAGE image(kIconSide, kIconSide, 0);
    const uint32_t c = object.color, s = object.shade;
    const uint32_t light = MixArgb(c, 0xFFFFFFFFu, 110);
    // A soft shadow under every object.
    image.DrawLine(18, 58, 46, 58, 7, 0x30000000);
    switch (icon) {
        case kIconKey:
            // The ring of the key is three stacked discs; the innermost, in the shade colour,
            // stands for the hole, which is therefore painted and not transparent.
            image.FillCircle(20, 24, 13, s);
            image.FillCircle(20, 24, 11, c);
            image.FillCircle(20, 24, 5, s);
            // The same line drawn 7 wide and then 5 wide leaves a one-pixel dark rim on either
            // side.
            image.DrawLine(30, 32, 52, 50, 7, s);
            image.DrawLine(30, 32, 52, 50, 5, c);
            image.DrawLine(45, 44, 40, 50, 5, c);
            image.DrawLine(51, 49, 46, 55, 5, c);
            image.FillCircle(16, 20, 3, light);
            break;
        case kIconLantern:
            image.FillRoundRect(20, 8, 24, 8, 3, 0xFF3A2A1E);
            image.FillRoundRect(18, 16, 28, 34, 5, 0xFF3A2A1E);
            image.FillRoundRect(22, 19, 20, 28, 4, c);
            image.FillCircle(32, 32, 8, 0xFFFFF4C0);
            image.FillRoundRect(16, 48, 32, 8, 3, 0xFF3A2A1E);
            image.DrawLine(26, 8, 32, 2, 3, 0xFF3A2A1E);
            image.DrawLine(38, 8, 32, 2, 3, 0xFF3A2A1E);
            break;
        case kIconScroll:
            image.FillRoundRect(14, 14, 36, 36, 3, c);
            image.FillRoundRect(10, 8, 44, 10, 5, s);
            image.FillRoundRect(10, 46, 44, 10, 5, s);
            // Lines of writing at y 24, 30, 36 and 42, with right ends alternating between 44 and
            // 36 so that they look like uneven text.
            for (int line = 0; line < 4; ++line) {
                image.DrawLine(20, 24.0f + line * 6.0f, 44.0f - (line % 2) * 8.0f,
                               24.0f + line * 6.0f, 2, 0xFF5A4030);
            }
            break;
        case kIconCoin:
            image.FillCircle(32, 32, 22, s);
            image.FillCircle(32, 31, 20, c);
            image.FillCircle(32, 31, 14, MixArgb(c, s, 60));
            image.FillCircle(32, 31, 12, c);
            image.FillCircle(25, 23, 5, light);
            break;
        case kIconApple:
            image.FillCircle(25, 36, 16, c);
            image.FillCircle(39, 36, 16, c);
            // The shade disc reaches down to y 58 and the disc painted over it only to 56, which
            // leaves a thin dark crescent under the apple.
            image.FillCircle(32, 44, 14, s);
            image.FillCircle(32, 40, 16, c);
            image.DrawLine(32, 22, 34, 10, 3, 0xFF5A3A1A);
            image.FillTriangle(35, 16, 48, 10, 40, 20, 0xFF4AA040);
            image.FillCircle(24, 30, 5, light);
            break;
        case kIconRope:
            // Three nested coils of radius 20, 15 and 10, flattened to 0.8 of their height to look
            // seen at a slant.
            for (int turn = 0; turn < 3; ++turn) {
                const float r = 20.0f - turn * 5.0f;
                for (int k = 0; k < 48; ++k) {
                    // 0.1309 is about 2 pi / 48, so the 48 short segments close one full turn.
                    const float a0 = k * 0.1309f, a1 = (k + 1) * 0.1309f;
                    image.DrawLine(32 + r * std::cos(a0), 32 + r * 0.8f * std::sin(a0),
                                   32 + r * std::cos(a1), 32 + r * 0.8f * std::sin(a1), 5,
                                   (k + turn) % 4 < 2 ? c : s);
                }
            }
            image.DrawLine(44, 44, 56, 58, 5, c);
            break;
    }
    return image;
}

bool WriteObjectCatalogue(C_DEMO_OUTPUT& out) {
    // NAMES lists one object per line; ICONS maps each object to its picture, for example KEY
    // "KEY.tga".
    std::string names, icons;
    for (const C_OBJECT_DESC& object : kObjects) {
        names += std::string(object.name) + "\r\n";
        std::string icon = std::string(object.name) + ".tga";
        TableLine(&icons, object.name, icon);
    }
    if (!out.Write("Data/Base/Objects/Objects.vni", names) ||
        !out.Write("Data/Base/Objects/Icons/Icons.vni", icons)) {
        return false;
    }
    for (const C_LANGUAGE& language : kLanguages) {
        std::string primary, secondary;
        for (const C_OBJECT_DESC& object : kObjects) {
            // Display names and descriptions go to separate files under the same keys: for "ee",
            // names to ee.vcs and descriptions to ee2.vcs.
            TableLine(&primary, object.name,
                      language.french ? object.name2.french : object.name2.english);
            TableLine(&secondary, object.name,
                      language.french ? object.text2.french : object.text2.english);
        }
        const std::string folder = "Data/Base/Objects/Lang/";
        if (!out.Write(folder + language.code + ".vcs", primary) ||
            !out.Write(folder + language.code + "2.vcs", secondary)) {
            return false;
        }
    }
    for (size_t i = 0; i < std::size(kObjects); ++i) {
        // The index picks both the drawing and the colours, which is why E_ICON and kObjects must
        // stay in step.
        const C_DEMO_IMAGE icon = ObjectIcon(static_cast<E_ICON>(i), kObjects[i]);
        if (!out.Write(std::string("Data/Base/Objects/Icons/") + kObjects[i].name + ".tga",
                       EncodeTga32(icon))) {
            return false;
        }
    }
    return true;
}

// ---- cursors, particle, splash ----------------------------------------------------------------

// The pointer arrow with its tip at the image's top-left pixel (the pointer position).
void DrawArrow(C_DEMO_IMAGE* image, uint32_t fill) {
    // The dark triangle goes first and the smaller filled one on top, so that what stays visible
    // of the first is the outline; on the left edge it runs from x 1 to 3.
    image->FillTriangle(1, 1, 1, 26, 19, 19, 0xFF101010);
    image->FillTriangle(3, 4, 3, 22, 16, 17.5f, fill);
    // The tail is done the same way, 5 wide under 2.5 wide, and its filled part joins the arrow's
    // head without an outline between them.
    image->DrawLine(9, 20, 14, 29, 5, 0xFF101010);
    image->DrawLine(9, 20, 14, 29, 2.5f, fill);
}

bool WriteCursors(C_DEMO_OUTPUT& out) {
    C_DEMO_IMAGE normal(32, 32, 0);
    // Each cursor gives the arrow its own fill colour, so the states differ even where the extra
    // symbol is overlooked.
    DrawArrow(&normal, 0xFFF4EEDC);
    // Holding an object: the arrow with a gold spark to use it.
    C_DEMO_IMAGE holding(32, 32, 0);
    DrawArrow(&holding, 0xFFFFD860);
    holding.FillCircle(24, 8, 6, 0xFF101010);
    holding.FillCircle(24, 8, 4.5f, 0xFFFFE890);
    // Leaving: the arrow beside a door.
    C_DEMO_IMAGE exit(32, 32, 0);
    // The door is drawn before the arrow, so the arrow stays whole where the two overlap.
    exit.FillRoundRect(17, 6, 13, 22, 2, 0xFF101010);
    exit.FillRoundRect(18.5f, 7.5f, 10, 19, 1.5f, 0xFF8A5A30);
    exit.FillCircle(26, 17, 1.5f, 0xFFFFD860);
    DrawArrow(&exit, 0xFF9FE8A0);
    const std::string folder = "Data/Base/Cursors/";
    return out.Write(folder + "Curseur01.tga", EncodeTga32(normal)) &&
           out.Write(folder + "Curseur02.tga", EncodeTga32(holding)) &&
           out.Write(folder + "Curseur03.tga", EncodeTga32(exit));
}

bool WriteParticle(C_DEMO_OUTPUT& out) {
    // A white glow whose alpha falls off smoothly; the emitter tints it.
    constexpr int32_t kSide = 32;
    C_DEMO_IMAGE glow(kSide, kSide, 0);
    for (int32_t y = 0; y < kSide; ++y) {
        for (int32_t x = 0; x < kSide; ++x) {
            // Measures from the pixel's centre to the image's centre, which lies between pixels 15
            // and 16; these give -0.03125 and +0.03125, so the glow is symmetric.
            const float dx = (static_cast<float>(x) + 0.5f - 16.0f) / 16.0f;
            const float dy = (static_cast<float>(y) + 0.5f - 16.0f) / 16.0f;
            // Without the limit of 1, the square below would grow again outside the circle: a
            // corner pixel has a distance of about 1.37 and would get alpha 35 instead of 0.
            const float d = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
            // Squaring makes the edge fade out gently: halfway out, 0.5 * 0.5 = 0.25 gives alpha
            // 64.
            const float a = (1.0f - d) * (1.0f - d);
            glow.Set(x, y, WithAlpha(0xFFFFFF, static_cast<uint32_t>(a * 255.0f + 0.5f)));
        }
    }
    return out.Write("Data/Base/Particles/P1.tga", EncodeTga32(glow));
}

// A deterministic hash of a point, 0..1.
float Hash(int32_t x, int32_t y) {
    // The arithmetic is unsigned so that overflow wraps in a defined way and the picture comes out
    // the same on each run.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // Keeps the low 16 bits after mixing; dividing by 65535 makes both 0 and 1 possible results.
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

bool WriteSplash(C_DEMO_OUTPUT& out) {
    constexpr int32_t kW = 1024, kH = 768;
    C_DEMO_IMAGE splash(kW, kH);
    // Dusk sky.
    splash.FillGradient(0, 0, kW, 300, 0xFF0E1030, 0xFF3A2A5A);
    // Starts with the colour the upper gradient ends in, so no seam shows at row 300, and ends at
    // row 560, where the dark ground takes over.
    splash.FillGradient(0, 300, kW, 260, 0xFF3A2A5A, 0xFFE08A50);
    splash.FillRect(0, 560, kW, 208, 0xFF1A1424);
    // Stars.
    for (int32_t i = 0; i < 160; ++i) {
        // The second argument separates the draws for one star, so x, y and size do not follow
        // each other. Stars stay within the top 330 rows.
        const float x = Hash(i, 1) * kW, y = Hash(i, 2) * 330;
        // Radius runs from 0.6 to 1.7 and alpha from 90 to 209, so the stars differ in size and
        // brightness.
        splash.FillCircle(x, y, 0.6f + Hash(i, 3) * 1.1f, WithAlpha(0xFFF8E0, 90 + i % 120));
    }
    // The moon.
    for (int ring = 0; ring < 12; ++ring) {
        // Twelve faint discs of radius 100 down to 45 lie over each other, so the halo gets denser
        // towards the moon, whose own disc of radius 44 covers the middle.
        splash.FillCircle(800, 150, 100.0f - ring * 5.0f, 0x08FFF0D0);
    }
    splash.FillCircle(800, 150, 44, 0xFFFFF2D8);
    splash.FillCircle(782, 138, 9, 0x20806040);
    // Three ranges of hills, farther ones paler.
    const uint32_t ranges[3] = {0xFF5A3C6A, 0xFF3A2848, 0xFF1C1426};
    // Drawn from far to near, with the base line at 470, 515 and 560, so that each range hides the
    // foot of the one behind it.
    for (int r = 0; r < 3; ++r) {
        const float base = 470.0f + r * 45.0f;
        for (int32_t x = 0; x < kW; ++x) {
            const float fx = static_cast<float>(x);
            // Two sine waves of different length make the ridge irregular. Their terms in r shift
            // and tighten the waves per range, so the outlines do not run parallel. The height
            // stays within 72 of the base, well inside the picture.
            const float h = base - 50.0f * std::sin(fx * (0.004f + r * 0.002f) + r * 1.7f) -
                            22.0f * std::sin(fx * (0.013f + r * 0.004f) + r);
            // One column, one pixel wide, from the ridge to the bottom; using the same truncated
            // height for top and length makes it end exactly at the last row.
            splash.FillRect(x, static_cast<int32_t>(h), 1, kH - static_cast<int32_t>(h), ranges[r]);
        }
    }
    // A tower with a lit window on the near hill.
    splash.FillRect(180, 420, 46, 200, 0xFF120C18);
    // The roof overhangs the 46-pixel wall by 10 on each side and starts 4 rows below the wall's
    // top, so no gap shows between them.
    splash.FillTriangle(170, 424, 236, 424, 203, 360, 0xFF120C18);
    splash.FillRoundRect(196, 450, 14, 22, 6, 0xFFFFC860);
    // The window's glow, centred on the window at (203, 461) and built from stacked faint discs
    // like the moon's halo; it comes after the tower so that it lights the wall.
    for (int ring = 0; ring < 8; ++ring) {
        splash.FillCircle(203, 461, 34.0f - ring * 3.0f, 0x0CFFC860);
    }
    // The title.
    if (!DrawTitleText(&splash, "VORN", 512, 300, 150, 0xFFF2D27A) ||
        !DrawTitleText(&splash, "a demo adventure", 512, 360, 34, 0xFFF4E8D0)) {
        return false;
    }
    const std::vector<uint8_t> jpeg = EncodeJpeg(splash, 90);
    // An empty buffer counts as a failed encoding and is not written.
    return !jpeg.empty() && out.Write("Data/Base/Splash/Quenth.jpg", jpeg);
}

}  // namespace

// The steps run from left to right, and the first one to fail skips the rest and makes the whole
// result false.
bool GenerateBaseData(C_DEMO_OUTPUT& out) {
    return WriteInterfaceTexts(out) && WriteObjectCatalogue(out) && GenerateFontStrips(out) &&
           GenerateThemes(out) && WriteCursors(out) && WriteParticle(out) && WriteSplash(out);
}
