#pragma once

#include <cstdint>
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

    bool operator==(const CharFormat&) const = default;
};

enum class ParaAlign : std::uint8_t { Left, Center, Right, Justify };

// Inside a run, kLineBreak is a line break within the paragraph (\line); a tab is a tab.
inline constexpr char16_t kLineBreak = 0x2028;

struct TextRun {
    std::u16string text;
    CharFormat format;

    bool operator==(const TextRun&) const = default;
};

struct Paragraph {
    ParaAlign align = ParaAlign::Left;
    std::vector<TextRun> runs;

    bool operator==(const Paragraph&) const = default;
};

// A document always has at least one paragraph once read.
struct RtfDocument {
    std::vector<Paragraph> paragraphs;

    bool operator==(const RtfDocument&) const = default;
};

} // namespace hl
