#include "RtfControlWords.h"

#include <vector>

namespace hl::rtf {

namespace {

// Control words by name: an open-addressing table with a cheap hash, since a look-up happens for
// nearly every control word of a document.
class WordTable {
public:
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
    const WordInfo* Find(std::string_view name) const {
        for (std::size_t i = Hash(name);; i = (i + 1) % kSlots) {
            if (m_slots[i].name.empty())
                return nullptr;
            if (Same(m_slots[i].name, name))
                return &m_slots[i].info;
        }
    }

private:
    static constexpr std::size_t kSlots = 1024; // well over twice the words it holds
    // Names are short: a plain loop beats a call to memcmp.
    static bool Same(std::string_view a, std::string_view b) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i])
                return false;
        return true;
    }
    static std::size_t Hash(std::string_view name) {
        std::uint32_t h = 2166136261u;
        for (char c : name)
            h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
        return h % kSlots;
    }
    struct Slot {
        std::string_view name;
        WordInfo info{Word::Char};
    };
    std::vector<Slot> m_slots = std::vector<Slot>(kSlots);
};

const WordTable& Words() {
    static const WordTable words = [] {
        WordTable w;
        w["fonttbl"] = {Word::FontTable};
        w["colortbl"] = {Word::ColourTable};
        w["fldinst"] = {Word::FieldInst};
        w["fldrslt"] = {Word::FieldResult};
        w["field"] = {Word::Field};
        // Groups whose content is not text of the document.
        for (const char* name : {"stylesheet",
                                 "info",
                                 "pict",
                                 "object",
                                 "listtable",
                                 "listoverridetable",
                                 "header",
                                 "headerl",
                                 "headerr",
                                 "headerf",
                                 "footer",
                                 "footerl",
                                 "footerr",
                                 "footerf",
                                 "footnote",
                                 "annotation",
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
                                 "shp",
                                 "shpinst",
                                 "shppict",
                                 "nonshppict",
                                 "do",
                                 "xe",
                                 "tc",
                                 "tcn",
                                 "template",
                                 "userprops",
                                 "bkmkstart",
                                 "bkmkend",
                                 "pn",
                                 "pntxta",
                                 "pntxtb",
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
        // List numbering text and the text of a fallback result are shown.
        w["pntext"] = {Word::TextDest};
        w["listtext"] = {Word::TextDest};
        // \upr holds an ANSI and a Unicode (\*\ud) version of the same tables; both are read, and
        // the Unicode one, coming second, wins.
        w["upr"] = {Word::TextDest};
        w["ud"] = {Word::TextDest};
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
        w["striked"] = {Word::Strike};
        w["f"] = {Word::Font};
        w["fs"] = {Word::FontSize};
        w["cf"] = {Word::Colour};
        w["cb"] = {Word::Background};
        w["highlight"] = {Word::Background};
        w["chcbpat"] = {Word::Background};
        w["plain"] = {Word::Plain};
        w["v"] = {Word::Hidden};
        w["fcharset"] = {Word::Charset};
        w["red"] = {Word::Red};
        w["green"] = {Word::Green};
        w["blue"] = {Word::Blue};
        w["pard"] = {Word::ParagraphDefault};
        w["ql"] = {Word::AlignLeft};
        w["qc"] = {Word::AlignCenter};
        w["qr"] = {Word::AlignRight};
        w["qj"] = {Word::AlignJustify};
        w["qd"] = {Word::AlignJustify};
        w["par"] = {Word::Par};
        w["sect"] = {Word::Par};
        w["page"] = {Word::Par};
        w["line"] = {Word::Line};
        w["tab"] = {Word::Tab};
        w["cell"] = {Word::Cell};
        w["nestcell"] = {Word::Cell};
        w["row"] = {Word::Row};
        w["nestrow"] = {Word::Row};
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

const WordInfo* FindWord(std::string_view name) {
    return Words().Find(name);
}

} // namespace hl::rtf
