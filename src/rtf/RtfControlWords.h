#pragma once

#include <cstdint>
#include <string_view>

// The control words the RTF reader knows, by name. Internal to the reader.
namespace hl::rtf {

enum class Word : std::uint8_t {
    // destinations
    FontTable,
    ColourTable,
    FieldInst,
    FieldResult,
    Field,
    SkipDest,
    TextDest,
    // document
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCodePage,
    DefaultFont,
    Uc,
    // character formats
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Strike,

    Font,
    FontSize,
    Colour,
    Background,
    Plain,
    Hidden,
    // font table entries and colour table components
    Charset,
    Red,
    Green,
    Blue,
    // paragraphs
    ParagraphDefault,
    AlignLeft,
    AlignCenter,
    AlignRight,
    AlignJustify,
    Par,
    Line,
    Tab,
    Cell,
    Row,
    // special characters
    Char,
};

struct WordInfo {
    Word word;
    char16_t ch = 0;
};

// The word of that name, or nullptr for one the reader does not know.
const WordInfo* FindWord(std::string_view name);

} // namespace hl::rtf
