/*
 * Maps control-word names to what the reader does with them, and splits a field instruction into
 * its kind and, for a hyperlink, its target. Words() fills a fixed open-addressing table once
 * through operator[], which inserts a name or returns its existing entry. FindWord then looks
 * names up through Find, which never inserts. The table keeps each name as a string_view of the
 * literal passed in Words(). ParseFieldInstruction splits the instruction on spaces, keeps a
 * double-quoted argument whole, upper-cases the first argument and reads hyperlink switches from
 * the rest.
 */
#include "RtfControlWords.h"

#include <array>
#include <vector>

namespace hl::rtf {

namespace {

// Control words by name: an open-addressing table whose hash reads three letters and the length
// rather than the whole name, since a look-up happens for nearly every control word of a document.
class WordTable {
public:
    // Probing is linear from the hash slot. The loop ends only at an empty or matching slot, so a
    // name assigned twice overwrites its one entry. The table's slack over the number of names
    // keeps an empty slot in reach.
    WordInfo& operator[](std::string_view name) {
        for (std::size_t i = Hash(name);; i = (i + 1) % kSlots) {
            if (m_slots[i].name.empty()) {
                m_slots[i].name = name;
                return m_slots[i].info;
            }
            if (m_slots[i].name == name)
                return m_slots[i].info;
        }
    }
    // Follows the same probe sequence as operator[]. An empty slot ends the search, which works
    // because entries are never removed.
    const WordInfo* Find(std::string_view name) const {
        for (std::size_t i = Hash(name);; i = (i + 1) % kSlots) {
            const Slot& slot = m_slots[i];
            if (slot.name.empty())
                return nullptr;
            if (Same(slot.name, name))
                return &slot.info;
        }
    }

private:
    static constexpr std::size_t kSlots = 2048; // well over four times the words it holds; Hash() knows it
    // Names are short: a plain loop beats a call to memcmp.
    static bool Same(std::string_view a, std::string_view b) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i])
                return false;
        return true;
    }
    // Hash keeps the top 11 bits of a 32-bit product by shifting right by 21, and that covers the
    // table only while it has exactly 2^11 slots.
    static_assert(kSlots == 1u << 11);
    // Only the first, middle and last letters and the length count. For example, "pnlcltr" and
    // "pnucltr" (7 letters, middle index 3 is 'c' in both) get the same key, and probing places
    // the second one after the first.
    static std::size_t Hash(std::string_view name) {
        const std::size_t n = name.size();
        // An empty name starts probing at slot 0 without reading a character.
        if (n == 0)
            return 0;
        const std::uint32_t first = static_cast<unsigned char>(name[0]);
        const std::uint32_t middle = static_cast<unsigned char>(name[n / 2]);
        const std::uint32_t last = static_cast<unsigned char>(name[n - 1]);
        // Bits 0–7 hold the first letter, 8–15 the middle, 16–23 the last and 24–31 the length; a
        // length above 255 loses its high bits.
        const std::uint32_t key = first | middle << 8 | last << 16 | static_cast<std::uint32_t>(n) << 24;
        return (key * 2654435769u) >> 21; // the top 11 bits of a Fibonacci hash: 2048 slots
    }
    // An empty name marks a free slot; info defaults to Word::Char with ch 0.
    struct Slot {
        std::string_view name;
        WordInfo info{Word::Char};
    };
    std::array<Slot, kSlots> m_slots{};
};

// The lambda runs once, in the initialiser of a function-local static, which C++ runs once even
// when several threads call; every later call returns that same table.
const WordTable& Words() {
    static const WordTable words = [] {
        WordTable w;
        // Braces set word and leave ch 0. Words that need a code (PictProp, PnProp, ParaProp,
        // PnText, Char) carry it in ch.
        w["fonttbl"] = {Word::FontTable};
        w["colortbl"] = {Word::ColourTable};
        w["fldinst"] = {Word::FieldInst};
        w["fldrslt"] = {Word::FieldResult};
        w["field"] = {Word::Field};
        // Groups whose content is not text of the document.
        for (const char* name : {"stylesheet",
                                 "info",
                                 "listtable",
                                 "listoverridetable",
                                 "revtbl",
                                 "rsidtbl",
                                 "generator",
                                 "xmlnstbl",
                                 "themedata",
                                 "colorschememapping",
                                 "latentstyles",
                                 "datastore",
                                 "mmathPr",
                                 "pgdsctbl",
                                 "fontemb",
                                 "fontfile",
                                 "filetbl",
                                 "ftnsep",
                                 "ftnsepc",
                                 "ftncn",
                                 "aftnsep",
                                 "aftnsepc",
                                 "aftncn",
                                 "shpinst",
                                 "nonshppict",
                                 "xe",
                                 "tc",
                                 "tcn",
                                 "template",
                                 "userprops",
                                 "bkmkstart",
                                 "bkmkend",
                                 "nesttableprops",
                                 "nonesttables",
                                 "panose",
                                 "falt",
                                 "docvar",
                                 "formfield",
                                 "protusertbl",
                                 "pgptbl",
                                 "listpicture",
                                 "wgrffmtfilter",
                                 "mhtmltag",
                                 "htmltag",
                                 "background",
                                 "blipuid",
                                 "picprop",
                                 "objdata",
                                 "atnid",
                                 "atnauthor",
                                 "atndate",
                                 "atnref",
                                 "atrfstart",
                                 "atrfend",
                                 "private",
                                 "passwordhash",
                                 "fchars",
                                 "lchars",
                                 "keycode",
                                 "buptim",
                                 "creatim",
                                 "printim",
                                 "revtim",
                                 "title",
                                 "subject",
                                 "author",
                                 "operator",
                                 "keywords",
                                 "comment",
                                 "doccomm",
                                 "hlinkbase",
                                 "category",
                                 "company",
                                 "manager"})
            w[name] = {Word::SkipDest};
        // Destinations behind Word::Unkept: their content is skipped, as the header says, for what
        // the editor cannot carry through an edit.
        for (const char* name : {"object", "header", "headerl", "headerr", "headerf", "footer", "footerl",
                                 "footerr", "footerf", "footnote", "annotation", "shp", "shpgrp", "do"})
            w[name] = {Word::Unkept};
        // \pict opens a picture destination; the format and size words below are PictProp entries
        // whose ch is a PictCode.
        w["pict"] = {Word::Picture};
        // \shppict is read through, so the \pict inside it counts as if it stood alone, while its
        // sibling \nonshppict, listed as SkipDest, is passed over.
        w["shppict"] = {Word::Transparent};
        w["pngblip"] = {Word::PictProp, PictPng};
        w["jpegblip"] = {Word::PictProp, PictJpeg};
        // Formats that are not decoded share PictOther; RtfDocument.h keeps such a picture as its
        // RTF text.
        for (const char* name : {"emfblip", "wmetafile", "pmmetafile", "macpict", "dibitmap", "wbitmap"})
            w[name] = {Word::PictProp, PictOther};
        // \picw and \pich give the pixel size; the goal words and scale factors give the shown
        // size in twips.
        w["picw"] = {Word::PictProp, PictW};
        w["pich"] = {Word::PictProp, PictH};
        w["picwgoal"] = {Word::PictProp, PictWGoal};
        w["pichgoal"] = {Word::PictProp, PictHGoal};
        w["picscalex"] = {Word::PictProp, PictScaleX};
        w["picscaley"] = {Word::PictProp, PictScaleY};
        // \pn opens a numbering definition. \pntxta and \pntxtb carry 'a' or 'b' in ch, for the
        // text after or before the number.
        w["pn"] = {Word::PnDef};
        w["pntxta"] = {Word::PnText, u'a'};
        w["pntxtb"] = {Word::PnText, u'b'};
        // Each \pn property carries a PnCode: body or bullet level, level number, number style and
        // start value.
        w["pnlvlbody"] = {Word::PnProp, PnBody};
        w["pnlvlblt"] = {Word::PnProp, PnBullet};
        w["pnlvl"] = {Word::PnProp, PnLevel};
        w["pndec"] = {Word::PnProp, PnDec};
        w["pnucltr"] = {Word::PnProp, PnUcLtr};
        w["pnlcltr"] = {Word::PnProp, PnLcLtr};
        w["pnucrm"] = {Word::PnProp, PnUcRm};
        w["pnlcrm"] = {Word::PnProp, PnLcRm};
        w["pnstart"] = {Word::PnProp, PnStart};
        // The number or bullet a paragraph shows.
        w["pntext"] = {Word::ListText};
        // The older \pntext and the list-table \listtext both give the label as it was written.
        w["listtext"] = {Word::ListText};
        // \lin and \rin share codes with \li and \ri, so either spelling sets the same indent.
        w["fi"] = {Word::ParaProp, ParaFirst};
        w["li"] = {Word::ParaProp, ParaLeft};
        w["lin"] = {Word::ParaProp, ParaLeft};
        w["ri"] = {Word::ParaProp, ParaRight};
        w["rin"] = {Word::ParaProp, ParaRight};
        w["sb"] = {Word::ParaProp, ParaBefore};
        w["sa"] = {Word::ParaProp, ParaAfter};
        // Table words: \intbl marks a paragraph as a cell, \trowd resets row defaults and \cellx
        // gives a cell's right edge.
        w["intbl"] = {Word::InTable};
        w["ilvl"] = {Word::ListLevel};
        w["ls"] = {Word::ListOverride};
        w["trowd"] = {Word::RowDefaults};
        w["cellx"] = {Word::CellRight};
        // Superscript, subscript and raised or lowered text all feed VertAlign.
        w["super"] = {Word::Super};
        w["sub"] = {Word::Sub};
        w["nosupersub"] = {Word::NoSuperSub};
        w["up"] = {Word::Up};
        w["dn"] = {Word::Down};
        // \upr holds an ANSI and a Unicode (\*\ud) version of the same tables; both are read, and
        // the Unicode one, coming second, wins.
        w["upr"] = {Word::TextDest};
        w["ud"] = {Word::TextDest};
        // The document's character set and code page decide how bytes above 0x7F become
        // characters.
        w["ansi"] = {Word::Ansi};
        w["mac"] = {Word::Mac};
        w["pc"] = {Word::Pc};
        w["pca"] = {Word::Pca};
        w["ansicpg"] = {Word::AnsiCodePage};
        w["deff"] = {Word::DefaultFont};
        w["uc"] = {Word::Uc};
        w["b"] = {Word::Bold};
        w["i"] = {Word::Italic};
        for (const char* name :
             {"ul", "uld", "uldb", "uldash", "uldashd", "uldashdd", "ulhwave", "ulldash", "ulth", "ulthd",
              "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw", "ulwave"})
            w[name] = {Word::Underline};
        w["ulnone"] = {Word::UnderlineNone};
        w["strike"] = {Word::Strike};
        // Single and double strike both become Strike, since CharFormat holds one flag.
        w["striked"] = {Word::Strike};
        w["f"] = {Word::Font};
        w["fs"] = {Word::FontSize};
        w["cf"] = {Word::Colour};
        // Three spellings of a background or highlight colour share one word.
        w["cb"] = {Word::Background};
        w["highlight"] = {Word::Background};
        w["chcbpat"] = {Word::Background};
        w["plain"] = {Word::Plain};
        w["v"] = {Word::Hidden};
        // \fcharset belongs to font table entries, and red, green and blue to colour table
        // entries.
        w["fcharset"] = {Word::Charset};
        w["red"] = {Word::Red};
        w["green"] = {Word::Green};
        w["blue"] = {Word::Blue};
        w["pard"] = {Word::ParagraphDefault};
        w["ql"] = {Word::AlignLeft};
        w["qc"] = {Word::AlignCenter};
        w["qr"] = {Word::AlignRight};
        w["qj"] = {Word::AlignJustify};
        // Distributed alignment (\qd) is taken as justified.
        w["qd"] = {Word::AlignJustify};
        // Section and page breaks end a paragraph as \par does.
        w["par"] = {Word::Par};
        w["sect"] = {Word::Par};
        w["page"] = {Word::Par};
        w["line"] = {Word::Line};
        w["tab"] = {Word::Tab};
        // Cell and row ends of nested tables count as ordinary ones.
        w["cell"] = {Word::Cell};
        w["nestcell"] = {Word::Cell};
        w["row"] = {Word::Row};
        w["nestrow"] = {Word::Row};
        // Word::Char entries carry in ch the UTF-16 code unit they stand for: typographic quotes,
        // dashes, a bullet, spaces of set width, joiners and direction marks.
        w["lquote"] = {Word::Char, 0x2018};
        w["rquote"] = {Word::Char, 0x2019};
        w["ldblquote"] = {Word::Char, 0x201C};
        w["rdblquote"] = {Word::Char, 0x201D};
        w["endash"] = {Word::Char, 0x2013};
        w["emdash"] = {Word::Char, 0x2014};
        w["bullet"] = {Word::Char, 0x2022};
        w["enspace"] = {Word::Char, 0x2002};
        w["emspace"] = {Word::Char, 0x2003};
        w["qmspace"] = {Word::Char, 0x2005};
        w["zwj"] = {Word::Char, 0x200D};
        w["zwnj"] = {Word::Char, 0x200C};
        w["ltrmark"] = {Word::Char, 0x200E};
        w["rtlmark"] = {Word::Char, 0x200F};
        return w;
    }();
    return words;
}

} // namespace

// Any name not entered in Words() gives nullptr. The parser cuts a long name at kMaxWordLetters +
// 1 letters, so such a name matches no entry.
const WordInfo* FindWord(std::string_view name) {
    return Words().Find(name);
}

// For example, `HYPERLINK \l "sec2"` gives the arguments HYPERLINK, \l and sec2, so kind is
// "HYPERLINK" and, with no plain argument, target is "#sec2".
FieldInstruction ParseFieldInstruction(const std::u16string& s) {
    std::vector<std::u16string> args;
    std::size_t i = 0;
    while (i < s.size()) {
        // Only spaces separate arguments; a tab or other whitespace stays inside an argument.
        while (i < s.size() && s[i] == u' ')
            ++i;
        if (i >= s.size())
            break;
        std::u16string arg;
        // A quoted argument may hold spaces. With no closing quote it runs to the end, and the
        // step past the quote leaves i beyond the size, which ends the outer loop.
        if (s[i] == u'"') {
            ++i;
            while (i < s.size() && s[i] != u'"')
                arg.push_back(s[i++]);
            ++i;
        } else {
            while (i < s.size() && s[i] != u' ')
                arg.push_back(s[i++]);
        }
        // An empty pair of quotes adds an empty argument.
        args.push_back(std::move(arg));
    }
    FieldInstruction field;
    if (args.empty())
        return field;
    field.kind = args[0];
    // Only ASCII lower-case letters are raised, so "hyperlink" in any case still compares equal to
    // "HYPERLINK".
    for (auto& ch : field.kind)
        if (ch >= u'a' && ch <= u'z')
            ch = static_cast<char16_t>(ch - u'a' + u'A');
    // Every other kind returns with an empty target.
    if (field.kind != u"HYPERLINK")
        return field;
    std::u16string anchor;
    for (std::size_t k = 1; k < args.size(); ++k) {
        const std::u16string& a = args[k];
        // \l takes the next argument as the anchor, while \o and \t consume theirs unused. Any
        // other switch, or one of those three as the last argument, is dropped. The first
        // remaining argument becomes the target and later ones are ignored.
        if (a == u"\\l" && k + 1 < args.size()) {
            anchor = args[++k];
        } else if ((a == u"\\o" || a == u"\\t") && k + 1 < args.size()) {
            ++k;
        } else if (!a.empty() && a[0] == u'\\') {
            continue;
        } else if (field.target.empty()) {
            field.target = a;
        }
    }
    // A plain target wins over an anchor: `HYPERLINK "x" \l "y"` gives "x".
    if (field.target.empty() && !anchor.empty())
        field.target = u"#" + anchor;
    return field;
}

} // namespace hl::rtf
