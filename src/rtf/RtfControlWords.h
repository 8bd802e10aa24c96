#pragma once

#include <cstdint>
#include <string>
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
    // kept for the editor: pictures, paragraph numbering, indents, tables, vertical position
    Picture,
    PictProp,    // ch: one of PictCode
    Transparent, // a destination whose content is read as if it stood outside it
    Unkept,      // content the editor cannot keep (footnotes, drawing objects, ...): skipped
    PnDef,
    PnText,   // ch: 'a' (text after the number) or 'b' (before)
    PnProp,   // ch: one of PnCode
    ListText, // the number or bullet a paragraph shows (\pntext, \listtext)
    ParaProp, // ch: one of ParaCode
    InTable,
    ListLevel,
    ListOverride,
    RowDefaults,
    CellRight,
    Super,
    Sub,
    NoSuperSub,
    Up,
    Down,
};

enum PictCode : char16_t { PictPng, PictJpeg, PictOther, PictW, PictH, PictWGoal, PictHGoal, PictScaleX, PictScaleY };
enum PnCode : char16_t { PnBody, PnBullet, PnLevel, PnDec, PnUcLtr, PnLcLtr, PnUcRm, PnLcRm, PnStart };
enum ParaCode : char16_t { ParaFirst, ParaLeft, ParaRight, ParaBefore, ParaAfter };

struct WordInfo {
    Word word;
    char16_t ch = 0;
};

// The word of that name, or nullptr for one the reader does not know.
const WordInfo* FindWord(std::string_view name);

// A field instruction's kind in capitals ("HYPERLINK", "PAGE"; empty when there is none) and, for
// a hyperlink, its target: the first argument, or "#anchor" for \l.
struct FieldInstruction {
    std::u16string kind;
    std::u16string target;
};
FieldInstruction ParseFieldInstruction(const std::u16string& inst);

} // namespace hl::rtf
