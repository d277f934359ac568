/*
 * Reads a drawing from either of two forms, keyword text or coded binary, and writes the coded
 * one. A single keyword table resolves words and codes to the same record kinds, and template
 * readers shared by the two source classes store the values. The coded form is read by checking
 * the header, unscrambling, unpacking zero runs and then walking the records; the writer takes
 * these layers in the opposite order. Records take effect in file order, so a caption goes to the
 * shape read last before it. Damage after the headers ends the reading but keeps what was read so
 * far.
 */
#include "level/drawing_file.h"

#include <bit>
#include <cstring>
#include <limits>
#include <string_view>

#include "io/byte_cursor.h"
#include "io/text_scanner.h"
#include "io/warnings.h"
#include "level/drawing_codec.h"
#include "platform/ascii.h"

namespace {

// The kinds left once a word or code has been looked up; the five shapes share one kind. These
// values never reach a file, only the codes in the table do, so the order here is free.
enum class E_RECORD : uint8_t {
    HeaderGtm,
    HeaderT,
    Background,
    Scale,
    Ratio,
    Layer,
    LayerId,
    Visible,
    ForceColor,
    ColorForced,
    Caption,
    Shape,
    ActiveRatio,
    ActiveLayer,
    ActiveLayerViewMode,
    End,
};

// One row ties a text word, its binary code and its record kind together, so both readers and the
// writer agree by construction.
struct C_KEYWORD {
    const char* word;
    uint32_t code;
    E_RECORD record;
    int32_t shapeType;  // for E_RECORD::Shape
};

// Read little-endian: 0x47 + 0x54 * 256 + 0x4D * 65536 = 5067847.
constexpr uint32_t kCodeGtm = 5067847;  // the bytes G, T, M, 0
constexpr uint32_t kCodeT = 7;
constexpr uint32_t kCodeEnd = 15;

// The codes are part of the file format, so changing one makes existing coded files unreadable.
// Lookups take the first match, so words and codes must each stay unique.
constexpr C_KEYWORD kKeywords[] = {
    {"GTM", kCodeGtm, E_RECORD::HeaderGtm, 0},
    {"t", kCodeT, E_RECORD::HeaderT, 0},
    {"BACKGROUND", 11, E_RECORD::Background, 0},
    {"SCALE", 196608, E_RECORD::Scale, 0},
    {"RATIO", 196609, E_RECORD::Ratio, 0},
    {"LAYER", 131072, E_RECORD::Layer, 0},
    {"LAYERID", 131073, E_RECORD::LayerId, 0},
    {"BVISIBLE", 131074, E_RECORD::Visible, 0},
    {"BFORCECOLOR", 131075, E_RECORD::ForceColor, 0},
    {"COLORFORCED", 131076, E_RECORD::ColorForced, 0},
    {"CAPTION", 12, E_RECORD::Caption, 0},
    {"LINEPV", 65537, E_RECORD::Shape, kShapeLinePv},
    {"LINEP1P2", 65538, E_RECORD::Shape, kShapeLineP1P2},
    {"CIRCLE", 65540, E_RECORD::Shape, kShapeCircle},
    {"SEGMENT", 65539, E_RECORD::Shape, kShapeSegment},
    {"RECTANGLE", 65541, E_RECORD::Shape, kShapeRectangle},
    {"ACTIVERATIO", 2608, E_RECORD::ActiveRatio, 0},
    {"ACTIVELAYER", 2592, E_RECORD::ActiveLayer, 0},
    {"ACTIVELAYERVIEWMODE", 2593, E_RECORD::ActiveLayerViewMode, 0},
    {"END", kCodeEnd, E_RECORD::End, 0},
};

// ASCII case is ignored, so "Layer" and "LAYER" find the same row. Null means the word is no
// keyword, which callers report and pass over.
const C_KEYWORD* FindWord(std::string_view word) {
    for (const C_KEYWORD& keyword : kKeywords) {
        if (platform::AsciiEqualNoCase(word, keyword.word)) {
            return &keyword;
        }
    }
    return nullptr;
}

// Null for a code without a row; the callers have then used up just its four bytes and go on with
// the next four.
const C_KEYWORD* FindCode(uint32_t code) {
    for (const C_KEYWORD& keyword : kKeywords) {
        if (keyword.code == code) {
            return &keyword;
        }
    }
    return nullptr;
}

// The writer's lookup. Shapes share one record kind, so both kind and shape type must match. The 0
// for no match is a code that no row uses.
uint32_t CodeOf(E_RECORD record, int32_t shapeType = 0) {
    for (const C_KEYWORD& keyword : kKeywords) {
        if (keyword.record == record && keyword.shapeType == shapeType) {
            return keyword.code;
        }
    }
    return 0;
}

// With '=' among the separators, "RATIO = 2" and "RATIO 2" give the same word and value.
constexpr char kSeparators[] = " \t\r\n=";
// The characters a text-form caption skips after its keyword (" = ").
constexpr int kCaptionGap = 3;
// Bounds the stack buffer of the text form's background name; the coded form takes its length from
// the file instead.
constexpr uint32_t kBackgroundCapacity = 1024;

// The text form's values, read through a scanner over the file or over one line of it.
class C_TEXT_SOURCE {
public:
    // Keeps a reference to the scanner and a view of the file name, so both must outlive this
    // object.
    C_TEXT_SOURCE(C_TEXT_SCANNER& scanner, std::string_view file, uint32_t firstLine = 1)
        : m_scanner(scanner), m_file(file), m_firstLine(firstLine) {}

    // Tells MESSAGE at the cursor's line.
    void Warn(const std::string& message) const {
        WarnAtLine(m_file, m_firstLine - 1 + m_scanner.LineAt(m_scanner.Position()), "%s",
                   message.c_str());
    }

    bool ReadInt(int32_t* value) { return m_scanner.ReadInt(value); }
    bool ReadFloat(float* value) { return m_scanner.ReadFloat(value); }
    // The rest of the line after the " = " gap; the cursor goes on to the next line. The gap
    // never reaches into the next line, so "CAPTION =" at a line end reads an empty caption
    // instead of eating the line after it.
    bool ReadCaption(std::string* text) {
        // The gap is counted, not matched: up to three characters go, whatever they are. "CAPTION
        // = Door" thus gives "Door", and further blanks before the text would be kept.
        for (int i = 0; i < kCaptionGap && !m_scanner.AtEnd() &&
                        *m_scanner.Cursor() != m_scanner.LineEndFirst();
             ++i) {
            m_scanner.SetPosition(m_scanner.Position() + 1);
        }
        // Texts end at a NUL in both forms, so either form reads to the same captions.
        const std::string_view line = TakeRestOfLine();
        *text = line.substr(0, line.find('\0'));
        // A text caption cannot fail; at the end of the file it is just empty. The result exists
        // so the templates can treat both sources alike.
        return true;
    }
    // From the cursor to the line end; the cursor moves past the line end.
    std::string_view TakeRestOfLine() {
        const uint32_t begin = m_scanner.Position();
        char none[1];
        m_scanner.ReadRestOfLine(none, sizeof none);  // only for the move to the line end
        // A view into the scanned text, not a copy, so it lives only as long as that text. It is
        // taken before NextLine, which keeps the line end out of it.
        const std::string_view line(m_scanner.Start() + begin, m_scanner.Position() - begin);
        m_scanner.NextLine();
        return line;
    }

private:
    C_TEXT_SCANNER& m_scanner;
    std::string_view m_file;
    // The line of the file on which the scanned text starts.
    uint32_t m_firstLine;
};

// The coded form's values over the unpacked records; every read checks what remains first.
class C_CODED_SOURCE {
public:
    // The header reader passes no file name, since it tells its failures through WarnNotDrawing
    // and not through Warn.
    C_CODED_SOURCE(const uint8_t* data, size_t size, std::string_view file = {})
        : m_bytes(data, size), m_file(file) {}

    // Tells MESSAGE at the cursor's offset in the unpacked records.
    void Warn(const std::string& message) const {
        WarnAtOffset(m_file, m_bytes.Position(), "%s", message.c_str());
    }

    // Codes exist only in this form, so the shared templates must not call this; they may use the
    // int, float and caption reads, which both sources offer.
    bool ReadCode(uint32_t* value) { return m_bytes.U32(value); }
    bool ReadInt(int32_t* value) { return m_bytes.I32(value); }
    bool ReadFloat(float* value) { return m_bytes.F32(value); }
    // A 32-bit length, then that many bytes; the text ends at a NUL among them.
    bool ReadCaption(std::string* text) {
        uint32_t length = 0;
        // The length comes from the file, so it is checked against the remaining bytes before any
        // of them is touched. A length of 100 with 20 bytes left fails.
        if (!m_bytes.U32(&length) || length > m_bytes.Remaining()) {
            return false;
        }
        const char* begin = reinterpret_cast<const char*>(m_bytes.Here());
        // Only the text stops at the NUL; the cursor still passes the full length. Length 8 over
        // "Door", a NUL and three more bytes gives "Door" and moves 8, so the next record is read
        // from the right place.
        text->assign(begin, strnlen(begin, length));
        m_bytes.Skip(length);
        return true;
    }
    size_t Position() const { return m_bytes.Position(); }

private:
    C_BYTE_CURSOR m_bytes;
    std::string_view m_file;
};

// Reads the values and trailing integers of a shape of TYPE and appends it; false (nothing
// appended) when the data ends first.
template <class SOURCE>
bool ReadShape(SOURCE& source, int32_t type, C_DRAWING* drawing) {
    // Filled as a local and appended at the very end, so a shape cut short never shows up in the
    // drawing.
    C_DRAWING_SHAPE shape;
    shape.type = type;
    // The index the shape is about to get: 0 for the first. It is not stored in either form, so it
    // always follows the file order.
    shape.number = static_cast<int32_t>(drawing->shapes.size());
    const int32_t count = ShapeValueCount(type);
    for (int32_t i = 0; i < count; ++i) {
        // Floats begin at value index 2, so indices 2 and 3 land in floats[0] and floats[1], while
        // integers keep their own index.
        const bool read = ShapeValueIsFloat(type, i) ? source.ReadFloat(&shape.floats[i - 2])
                                                     : source.ReadInt(&shape.ints[i]);
        if (!read) {
            return false;
        }
    }
    int32_t trailing[3] = {};
    for (int32_t& value : trailing) {
        if (!source.ReadInt(&value)) {
            return false;
        }
    }
    // The file holds these three in the order extra[1], extra[0], extra[2]: values 7, 8, 9 become
    // extra = {8, 7, 9}. WriteCodedDrawing uses the same order, and the two must change together.
    shape.extra[1] = trailing[0];
    shape.extra[0] = trailing[1];
    shape.extra[2] = trailing[2];
    drawing->shapes.push_back(std::move(shape));
    return true;
}

// One block being read: exactly one of the two is set.
struct C_BLOCK {
    // Both pointers lead to a local of the caller, which appends it to the drawing once the block
    // has been read.
    C_DRAWING_SCALE* scale = nullptr;
    C_DRAWING_LAYER* layer = nullptr;
};

// Reads the value of property RECORD into BLOCK; properties of the other block kind are read
// and dropped. False when the data ends first.
template <class SOURCE>
bool ReadProperty(SOURCE& source, E_RECORD record, const C_BLOCK& block) {
    // A property of the other block kind still has to have its value consumed, or the coded reader
    // would take that value for the next code. The scratch objects receive it and are thrown away.
    C_DRAWING_SCALE scratchScale;
    C_DRAWING_LAYER scratchLayer;
    C_DRAWING_SCALE& scale = block.scale ? *block.scale : scratchScale;
    C_DRAWING_LAYER& layer = block.layer ? *block.layer : scratchLayer;
    switch (record) {
        case E_RECORD::Ratio:
            return source.ReadFloat(&scale.ratio);
        case E_RECORD::LayerId:
            return source.ReadInt(&layer.id);
        case E_RECORD::Visible:
            return source.ReadInt(&layer.visible);
        case E_RECORD::ForceColor:
            return source.ReadInt(&layer.forceColor);
        case E_RECORD::ColorForced:
            return source.ReadInt(&layer.colorForced);
        case E_RECORD::Caption:
            // The only property both block kinds have, so the block decides where it goes.
            return source.ReadCaption(block.scale ? &scale.caption : &layer.caption);
        default:
            // Keywords that are no property take no value here. That includes END in the text
            // form, where a blank line closes a block and not this word.
            return true;
    }
}

void AppendLayer(C_DRAWING_LAYER layer, C_DRAWING* drawing) {
    // Applied after the whole block is read, so an empty caption in the file gets the name just as
    // a missing one does.
    if (layer.caption.empty()) {
        layer.caption = "New Layer";
    }
    // -1 stands for "no id given", and the layer then gets its index: the third layer gets 2.
    if (layer.id == -1) {
        layer.id = static_cast<int32_t>(drawing->layers.size());
    }
    drawing->layers.push_back(std::move(layer));
}

// Reads the values of one top-level record that is neither a block nor a header word. False
// when the data ends inside it.
template <class SOURCE>
bool ReadTopLevelValues(SOURCE& source, const C_KEYWORD& keyword, C_DRAWING* drawing) {
    switch (keyword.record) {
        case E_RECORD::Shape:
            return ReadShape(source, keyword.shapeType, drawing);
        case E_RECORD::Caption: {
            std::string text;
            if (!source.ReadCaption(&text)) {
                return false;
            }
            // Before the first shape there is nothing to name; the text is dropped, but it has
            // been consumed, so reading stays in step.
            if (!drawing->shapes.empty()) {
                drawing->shapes.back().caption = std::move(text);
            }
            return true;
        }
        case E_RECORD::ActiveRatio:
        case E_RECORD::ActiveLayer:
        case E_RECORD::ActiveLayerViewMode: {
            C_DRAWING_SETTING& setting =
                keyword.record == E_RECORD::ActiveRatio   ? drawing->activeRatio
                : keyword.record == E_RECORD::ActiveLayer ? drawing->activeLayer
                                                          : drawing->activeLayerViewMode;
            if (!source.ReadInt(&setting.value)) {
                return false;
            }
            // Set only after the value was read, because the writer stores a setting by this flag
            // and not by its value.
            setting.present = true;
            return true;
        }
        default:
            // The value of such a property is not consumed. It comes up next as a word or code of
            // its own; in the text form one that starts with a digit passes without a warning.
            return true;  // a property or END outside a block: skipped
    }
}

// ReadTopLevelValues for the coded form, telling where reading stops.
template <class SOURCE>
bool ReadTopLevel(SOURCE& source, const C_KEYWORD& keyword, C_DRAWING* drawing) {
    const bool read = ReadTopLevelValues(source, keyword, drawing);
    // Asking first avoids building the message string when nobody listens.
    if (!read && WarningsWanted()) {
        source.Warn(std::string(keyword.word) + " without all its values: reading stops here");
    }
    return read;
}

// The one line for data that is not a drawing file at all.
void WarnNotDrawing(std::string_view file, const char* why) {
    // Lines count from 1, so 0 points at no particular line. Each caller returns false right after
    // this.
    WarnAtLine(file, 0, "%s; expected a drawing file", why);
}

// ---- the text form -----------------------------------------------------------------------

// Properties follow one per line from the line after the keyword; the first line without a
// word ends the block. A property whose value cannot be read keeps its default, and says so.
void ReadTextBlock(C_TEXT_SCANNER& scanner, const C_BLOCK& block, std::string_view fileName) {
    // Leaves the keyword's line, so anything else written on it is ignored.
    scanner.NextLine();
    C_TEXT_SOURCE file(scanner, fileName);
    while (!scanner.AtEnd()) {
        // Taken before the line is, because TakeRestOfLine already moves the cursor to the next
        // one.
        const uint32_t lineNumber = WarningsWanted() ? scanner.LineAt(scanner.Position()) : 0;
        const std::string_view line = file.TakeRestOfLine();
        // Each line gets a scanner of its own, so a "RATIO" without a number fails at its line end
        // and cannot take a value from the line below.
        C_TEXT_SCANNER lineScanner(line.data(), static_cast<uint32_t>(line.size()));
        lineScanner.SetSeparators(kSeparators);
        // A line of nothing but separators closes the block. It has been consumed by now, so the
        // caller goes on behind it.
        if (!lineScanner.SkipSeparators()) {
            return;
        }
        char word[256];
        if (!lineScanner.ReadWord(word, sizeof word)) {
            // A word that does not fit the buffer costs only its own line; the block goes on.
            continue;
        }
        const C_KEYWORD* keyword = FindWord(word);
        if (keyword == nullptr) {
            WarnAtLine(fileName, lineNumber, "unknown property '%s' skipped", word);
            continue;
        }
        C_TEXT_SOURCE source(lineScanner, fileName, lineNumber);
        if (!ReadProperty(source, keyword->record, block)) {
            source.Warn(std::string(keyword->word) + " without its value: kept at its default");
        }
    }
}

bool ReadTextDrawing(const char* text, uint32_t size, C_DRAWING* drawing, std::string_view file) {
    C_TEXT_SCANNER scanner(text, size);
    scanner.SetSeparators(kSeparators);
    char word[256];
    // The word buffer is reused for each header word, which works because FindWord returns a
    // pointer into the static table and not into the buffer.
    const C_KEYWORD* first = scanner.ReadWord(word, sizeof word) ? FindWord(word) : nullptr;
    const C_KEYWORD* second = scanner.ReadWord(word, sizeof word) ? FindWord(word) : nullptr;
    // The third word, the version, must be there, but its value is not looked at.
    if (first == nullptr || first->record != E_RECORD::HeaderGtm || second == nullptr ||
        second->record != E_RECORD::HeaderT || !scanner.ReadWord(word, sizeof word)) {
        WarnNotDrawing(file, size == 0 ? "empty file"
                                       : "header is neither \"GTM t VERSION\" nor coded \"GTM\"");
        return false;
    }
    C_TEXT_SOURCE source(scanner, file);
    while (!scanner.AtEnd()) {
        // Remembered so that a failed ReadWord can be told apart: only separators from here on
        // means the end of the text, anything else an overlong word.
        const uint32_t from = scanner.Position();
        if (!scanner.ReadWord(word, sizeof word)) {
            if (!scanner.OnlySeparatorsFrom(from)) {
                WarnInText(file, scanner, from, "a word of 256 characters or more skipped");
            }
            continue;  // the end, or a word too long to be a keyword (already passed)
        }
        const C_KEYWORD* keyword = FindWord(word);
        // The cursor stands just behind the word: at position 120 after a word of 5 characters,
        // the word began at 115. Warnings point there and not at the values that follow.
        const uint32_t at = scanner.Position() - static_cast<uint32_t>(std::strlen(word));
        if (keyword == nullptr) {
            // Numbers after an unknown word are its values: only the word is told.
            if (std::strchr("0123456789+-.", word[0]) == nullptr) {
                WarnInText(file, scanner, at, "unknown word '%s' skipped", word);
            }
            continue;
        }
        switch (keyword->record) {
            case E_RECORD::Background: {
                char name[kBackgroundCapacity];
                if (scanner.ReadQuoted(name, sizeof name)) {
                    drawing->background = name;
                } else {
                    // Only this record is lost; the loop carries on with whatever follows.
                    WarnInText(file, scanner, at, "BACKGROUND without a quoted name");
                }
                break;
            }
            case E_RECORD::Scale: {
                C_DRAWING_SCALE scale;
                ReadTextBlock(scanner, {&scale, nullptr}, file);
                drawing->scales.push_back(std::move(scale));
                break;
            }
            case E_RECORD::Layer: {
                C_DRAWING_LAYER layer;
                ReadTextBlock(scanner, {nullptr, &layer}, file);
                AppendLayer(std::move(layer), drawing);
                break;
            }
            default:
                if (!ReadTopLevelValues(source, *keyword, drawing)) {
                    WarnInText(file, scanner, at, "%s without all its values: reading stops here",
                               keyword->word);
                    // Still a success: the records read before this one are kept, and only a wrong
                    // header makes a text drawing fail.
                    return true;
                }
                break;
        }
    }
    return true;
}

// ---- the coded form ----------------------------------------------------------------------

// Properties until END; false when the data ends first (the block is still kept).
bool ReadCodedBlock(C_CODED_SOURCE& source, const C_KEYWORD& block, const C_BLOCK& values) {
    // END is tested before the table lookup, since ReadProperty would accept it as a keyword
    // without a value and the block would run on.
    uint32_t code = 0;
    while (source.ReadCode(&code)) {
        if (code == kCodeEnd) {
            return true;
        }
        const C_KEYWORD* keyword = FindCode(code);
        if (keyword == nullptr) {
            if (WarningsWanted()) {
                // An unknown code says nothing about how long its value is, so only the code
                // itself is skipped and the next four bytes are tried as a code.
                source.Warn("unknown property code " + std::to_string(code) + " skipped");
            }
        } else if (!ReadProperty(source, keyword->record, values)) {
            // A value cut short leads to the same warning and result as running out of codes.
            break;
        }
    }
    if (WarningsWanted()) {
        source.Warn(std::string("the records end inside a ") + block.word + " block");
    }
    return false;
}

void ReadCodedRecords(const uint8_t* data, size_t size, C_DRAWING* drawing, std::string_view file) {
    C_CODED_SOURCE source(data, size, file);
    uint32_t code = 0;
    while (source.ReadCode(&code)) {
        const C_KEYWORD* keyword = FindCode(code);
        if (keyword == nullptr) {
            if (WarningsWanted()) {
                source.Warn("unknown record code " + std::to_string(code) + " skipped");
            }
            continue;
        }
        // Cleared when a record ends early. The cursor may then stand inside that record, so
        // reading on would take leftover bytes for codes.
        bool sound = true;
        switch (keyword->record) {
            case E_RECORD::Background:
                sound = source.ReadCaption(&drawing->background);
                // BACKGROUND does not go through ReadTopLevel, so it has to tell its own failure.
                if (!sound && WarningsWanted()) {
                    source.Warn("BACKGROUND without all its values: reading stops here");
                }
                break;
            case E_RECORD::Scale: {
                C_DRAWING_SCALE scale;
                sound = ReadCodedBlock(source, *keyword, {&scale, nullptr});
                // Appended even when the block was cut short, with defaults for the properties not
                // reached.
                drawing->scales.push_back(std::move(scale));
                break;
            }
            case E_RECORD::Layer: {
                C_DRAWING_LAYER layer;
                sound = ReadCodedBlock(source, *keyword, {nullptr, &layer});
                AppendLayer(std::move(layer), drawing);
                break;
            }
            default:
                sound = ReadTopLevel(source, *keyword, drawing);
                break;
        }
        if (!sound) {
            return;
        }
    }
    // The loop stops once fewer than four bytes remain, so what is told here is a tail of 1 to 3
    // bytes.
    if (source.Position() != size && WarningsWanted()) {
        source.Warn(std::to_string(size - source.Position()) +
                    " bytes after the last record skipped");
    }
}

bool ReadCodedDrawing(const uint8_t* data, size_t size, C_DRAWING* drawing, std::string_view file) {
    C_CODED_SOURCE header(data, size);
    uint32_t gtm = 0, t = 0, version = 0;
    std::string title;
    // The || chain also fixes the reading order: signature, "t", version, title. Version and title
    // are not used, but they must be read to find where the scrambled part starts.
    if (!header.ReadCode(&gtm) || gtm != kCodeGtm || !header.ReadCode(&t) || t != kCodeT ||
        !header.ReadCode(&version) || !header.ReadCaption(&title)) {
        WarnNotDrawing(file, "coded header after \"GTM\" cut short or not \"t\"");
        return false;
    }
    // Unscrambling works in place, so on a copy of the caller's bytes.
    std::vector<uint8_t> packed(data + header.Position(), data + size);
    // The zero-run signature is scrambled along with the rest, so this has to come before
    // UnpackZeroRuns checks it.
    UnscrambleWords(packed.data(), packed.size());
    std::vector<uint8_t> records;
    if (!UnpackZeroRuns(packed.data(), packed.size(), &records)) {
        WarnNotDrawing(file, "coded records without the zero-run signature");
        return false;
    }
    if (WarningsWanted()) {
        // Offset 4 holds the stated size. Reading it needs no check of its own, since
        // UnpackZeroRuns has just accepted a header of 8 bytes.
        const uint32_t stated = ReadLe32(packed.data(), 4);
        if (records.size() < stated) {
            WarnAtOffset(file, size, "the packed records end after %zu of their %u bytes",
                         records.size(), stated);
        }
    }
    ReadCodedRecords(records.data(), records.size(), drawing, file);
    return true;
}

// ---- the writer --------------------------------------------------------------------------

void PutText(std::vector<uint8_t>* out, const std::string& text) {
    // The length counts bytes, with no closing NUL. A NUL inside the text would be written too,
    // but ReadCaption ends the text there.
    AppendLe32(out, static_cast<uint32_t>(text.size()));
    out->insert(out->end(), text.begin(), text.end());
}

void PutSetting(std::vector<uint8_t>* out, E_RECORD record, const C_DRAWING_SETTING& setting) {
    // An absent setting writes nothing, so "not given" and "given as 0" stay different after a
    // round trip.
    if (setting.present) {
        AppendLe32(out, CodeOf(record));
        AppendLe32(out, static_cast<uint32_t>(setting.value));
    }
}

}  // namespace

// Fixes how many values follow a shape's code in both forms. In coded form a line takes 4 + 4 * 4
// + 3 * 4 = 32 bytes and a circle 28, captions aside. Zero marks a type that cannot be stored.
int32_t ShapeValueCount(int32_t type) {
    switch (type) {
        case kShapeLinePv:
        case kShapeLineP1P2:
        case kShapeSegment:
        case kShapeRectangle:
            return 4;
        case kShapeCircle:
            return 3;
        default:
            return 0;
    }
}

// Reader and writer index floats with index - 2, so this must never be true for an index below 2.
bool ShapeValueIsFloat(int32_t type, int32_t index) {
    return type == kShapeLinePv && (index == 2 || index == 3);
}

bool ReadDrawing(const uint8_t* data, size_t size, C_DRAWING* out, std::string_view file) {
    *out = C_DRAWING{};
    // The text scanner takes a 32-bit size, so larger data is refused before the cast below could
    // cut its size.
    if (data == nullptr || size > std::numeric_limits<uint32_t>::max()) {
        return false;
    }
    // The fourth byte decides: coded files have a 0 after "GTM", text files a separator. Data
    // under four bytes goes to the text reader, which also tells about an empty file.
    const bool read = size >= 4 && ReadLe32(data, 0) == kCodeGtm
                          ? ReadCodedDrawing(data, size, out, file)
                          : ReadTextDrawing(reinterpret_cast<const char*>(data),
                                            static_cast<uint32_t>(size), out, file);
    // Keeps the rule that a false result comes with an empty drawing.
    if (!read) {
        *out = C_DRAWING{};
    }
    return read;
}

void WriteCodedDrawing(const C_DRAWING& drawing, std::vector<uint8_t>* out) {
    // Records are collected on their own first, because packing and scrambling work on the whole
    // stream, while the header stays plain.
    std::vector<uint8_t> records;
    if (!drawing.background.empty()) {
        AppendLe32(&records, CodeOf(E_RECORD::Background));
        PutText(&records, drawing.background);
    }
    for (const C_DRAWING_SCALE& scale : drawing.scales) {
        AppendLe32(&records, CodeOf(E_RECORD::Scale));
        AppendLe32(&records, CodeOf(E_RECORD::Ratio));
        // The float's bits are stored unchanged, so the ratio comes back exactly.
        AppendLe32(&records, std::bit_cast<uint32_t>(scale.ratio));
        AppendLe32(&records, CodeOf(E_RECORD::Caption));
        PutText(&records, scale.caption);
        // Without this the reader would take the records that follow for properties of this block.
        AppendLe32(&records, kCodeEnd);
    }
    for (const C_DRAWING_LAYER& layer : drawing.layers) {
        AppendLe32(&records, CodeOf(E_RECORD::Layer));
        const std::pair<E_RECORD, int32_t> values[] = {
            {E_RECORD::LayerId, layer.id},
            {E_RECORD::Visible, layer.visible},
            {E_RECORD::ForceColor, layer.forceColor},
            {E_RECORD::ColorForced, layer.colorForced},
        };
        for (const auto& [record, value] : values) {
            AppendLe32(&records, CodeOf(record));
            AppendLe32(&records, static_cast<uint32_t>(value));
        }
        AppendLe32(&records, CodeOf(E_RECORD::Caption));
        // Written even when empty; the reader then names the layer "New Layer".
        PutText(&records, layer.caption);
        AppendLe32(&records, kCodeEnd);
    }
    PutSetting(&records, E_RECORD::ActiveRatio, drawing.activeRatio);
    PutSetting(&records, E_RECORD::ActiveLayer, drawing.activeLayer);
    PutSetting(&records, E_RECORD::ActiveLayerViewMode, drawing.activeLayerViewMode);
    for (const C_DRAWING_SHAPE& shape : drawing.shapes) {
        const int32_t count = ShapeValueCount(shape.type);
        // A code without a known number of values could not be read back. Leaving such a shape out
        // moves the numbers of later shapes down when the file is read.
        if (count == 0) {
            continue;
        }
        AppendLe32(&records, CodeOf(E_RECORD::Shape, shape.type));
        for (int32_t i = 0; i < count; ++i) {
            AppendLe32(&records, ShapeValueIsFloat(shape.type, i)
                                     ? std::bit_cast<uint32_t>(shape.floats[i - 2])
                                     : static_cast<uint32_t>(shape.ints[i]));
        }
        for (const int32_t value : {shape.extra[1], shape.extra[0], shape.extra[2]}) {
            AppendLe32(&records, static_cast<uint32_t>(value));
        }
        // Must directly follow its shape, since the reader gives a caption to the last shape it
        // has. An empty one is left out.
        if (!shape.caption.empty()) {
            AppendLe32(&records, CodeOf(E_RECORD::Caption));
            PutText(&records, shape.caption);
        }
    }

    out->clear();
    AppendLe32(out, kCodeGtm);
    AppendLe32(out, kCodeT);
    AppendLe32(out, 1);  // the version word, which readers ignore
    // An empty title is just a zero length, so the plain header is 4 * 4 = 16 bytes and the
    // scrambled part starts at offset 16.
    PutText(out, std::string());
    std::vector<uint8_t> packed;
    PackZeroRuns(records.data(), records.size(), &packed);
    // Scrambling comes after packing, because the reader undoes the two in the opposite order. The
    // plain header must stay out of it, as ReadDrawing tells the forms apart by its first four
    // bytes.
    ScrambleWords(packed.data(), packed.size());
    out->insert(out->end(), packed.begin(), packed.end());
}
