#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hl {

// Colours are handed over as 0x00BBGGRR; kAutoColour stands for "the default colour".
using ColourRef = std::uint32_t;
inline constexpr ColourRef kAutoColour = 0xFF000000u;
constexpr ColourRef MakeColour(unsigned r, unsigned g, unsigned b) {
    return (r & 0xFFu) | ((g & 0xFFu) << 8) | ((b & 0xFFu) << 16);
}
constexpr unsigned RedOf(ColourRef c) {
    return c & 0xFFu;
}
constexpr unsigned GreenOf(ColourRef c) {
    return (c >> 8) & 0xFFu;
}
constexpr unsigned BlueOf(ColourRef c) {
    return (c >> 16) & 0xFFu;
}

enum class VertAlign : std::uint8_t { Normal, Super, Sub };

struct CharFormat {
    std::u16string face; // empty: the document names no font
    int halfPoints = 24; // RTF's own default size, 12 points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    ColourRef colour = kAutoColour;
    ColourRef background = kAutoColour;
    std::u16string link; // target of a hyperlink field; empty when the run is no link
    VertAlign vertical = VertAlign::Normal;
    bool hidden = false; // \v: kept and written back, never part of the visible text

    bool operator==(const CharFormat&) const = default;
};

enum class ParaAlign : std::uint8_t { Left, Center, Right, Justify };

// Inside a run, kLineBreak is a line break within the paragraph (\line); a tab is a tab.
inline constexpr char16_t kLineBreak = 0x2028;

// A picture. PNG and JPEG are held as their bytes; any other kind (metafiles, bitmaps) as the
// untouched RTF of its group, written back as it came.
struct Picture {
    enum class Kind : std::uint8_t { Png, Jpeg, Opaque };
    Kind kind = Kind::Png;
    std::string data;   // the image's bytes, or the RTF text of an opaque picture's group
    int pixelWidth = 0; // \picw, \pich
    int pixelHeight = 0;
    int width = 0; // shown size in twips (goal times scale); 0 when the source names none
    int height = 0;

    bool operator==(const Picture&) const = default;
};

// An object character stands for a picture in a run's text.
inline constexpr char16_t kObjectChar = 0xFFFC;

struct TextRun {
    std::u16string text; // kObjectChar alone when the run is a picture
    CharFormat format;
    std::shared_ptr<const Picture> picture{};

    bool operator==(const TextRun& o) const {
        return text == o.text && format == o.format &&
               (picture == o.picture || (picture && o.picture && *picture == *o.picture));
    }
};

// Paragraph numbering: the kind, the level (1 the outermost) and the number of the list's first item.
enum class ListKind : std::uint8_t { None, Bullet, Decimal, UpperLetter, LowerLetter, UpperRoman, LowerRoman };

struct ListFormat {
    ListKind kind = ListKind::None;
    int level = 1;
    int start = 1;

    bool operator==(const ListFormat&) const = default;
};

// How a paragraph ends inside a table: the end of a cell, or the end of a cell and of its row.
enum class CellEnd : std::uint8_t { None, Cell, Row };

struct Paragraph {
    ParaAlign align = ParaAlign::Left;
    std::vector<TextRun> runs;
    // Indents and spacing in twips.
    int firstIndent = 0;
    int leftIndent = 0;
    int rightIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    ListFormat list{};
    std::u16string listText{}; // the number or bullet shown before the text ("1.\t"), as read
    bool inTable = false;
    CellEnd cellEnd = CellEnd::None;
    std::vector<int> cellRights{}; // on a row's last paragraph: each cell's right edge in twips

    bool operator==(const Paragraph&) const = default;
};

// A document always has at least one paragraph once read.
struct RtfDocument {
    std::vector<Paragraph> paragraphs;

    bool operator==(const RtfDocument&) const = default;
};

} // namespace hl
