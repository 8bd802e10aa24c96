#pragma once

// The RTF reader's parser: groups, destinations, text and the state they carry, over a builder
// that makes plain text or a document. Its control words are in RtfParserWords.h. Internal to the
// reader.
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>


#include "CodePages.h"
#include "ListNumbers.h"
#include "PlainAscii.h"
#include "RtfBuilders.h"
#include "RtfControlWords.h"
#include "RtfReader.h"
#include "RtfStructure.h"

namespace hl::rtf {
// Unnamed: only RtfReader.cpp includes this, and internal linkage lets the compiler specialise and
// inline the parser as it would in one file.
namespace {

// Deeper groups are still counted (so braces stay balanced) but share their parent's state; this
// keeps the state stack, and so memory, bounded whatever the input nests.
inline constexpr std::size_t kMaxDepth = 1024;
inline constexpr std::size_t kMaxFontName = 256;
inline constexpr std::size_t kMaxFieldInst = 4096;
inline constexpr std::size_t kMaxWordLetters = 32;

enum class Dest : std::uint8_t { Text, FontTable, ColourTable, FieldInst, Picture, PnDef, PnText, ListText };

inline constexpr std::size_t kMaxListText = 64; // the text before or after a \pn number
// A label read as text holds at least what paragraph numbering makes: both texts, a number, a tab.
inline constexpr std::size_t kMaxLabel = 2 * kMaxListText + 32;
inline constexpr std::size_t kMaxCells = 64;

struct GroupState {
    Dest dest = Dest::Text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
    ParaAlign align = ParaAlign::Left;
    VertAlign vertical = VertAlign::Normal;
    int font = -1; // -1: the document's default font
    int halfPoints = 24;
    int colour = -1; // colour table index; -1 none
    int background = -1;
    int uc = 1;
    int link = -1;       // index into the links of the hyperlink this text belongs to
    int fieldLink = -1;  // link of the enclosing field, taken by its \fldrslt
    char16_t pnText = 0; // in a \pntxta or \pntxtb: 'a' or 'b'
    ParaState para;
};

inline int ClampInt(long long v, int lo, int hi) {
    return static_cast<int>(std::clamp<long long>(v, lo, hi));
}

template <class Ch, class Builder> class Parser {
public:
    Parser(const Ch* begin, const Ch* end, Builder& builder) : m_p(begin), m_end(end), m_builder(builder) {
        m_stack.reserve(16); // most documents nest no deeper
    }

    void Run(RtfReadStatus& status) {
        // Anything before the first group is not part of the document.
        while (m_p < m_end && *m_p != Ch('{'))
            ++m_p;
        if (m_p == m_end)
            status.notRtf = true;
        while (m_p < m_end && !m_done) {
            if (m_skipDepth > 0) {
                SkipScan();
                continue;
            }
            const Ch c = *m_p;
            if (c == Ch('{')) {
                ++m_p;
                OpenGroup();
            } else if (c == Ch('}')) {
                ++m_p;
                CloseGroup();
            } else if (c == Ch('\\')) {
                ++m_p;
                Control();
            } else if (c == Ch('\r') || c == Ch('\n')) {
                ++m_p;
            } else {
                Text();
            }
        }
        if (!m_done && !status.notRtf)
            status.unbalanced = true;
        if (m_tooDeep)
            status.tooDeep = true;
        if (m_unkept)
            status.unkept = true;
        if constexpr (Builder::kWantsFormat) {
            // A picture cut off by the end of the input still belongs to its paragraph.
            if (m_pictOpen && !m_stack.empty()) {
                // Its RTF is unfinished, so an opaque one keeps none, lest it unbalance what we write.
                if (m_pict.IsOpaque())
                    m_pict = rtf::PictureReader{};
                FinishPicture(true);
            }
        }
        if constexpr (Builder::kWantsFormat) {
            m_builder.Finish(rtf::ParagraphProps(m_lastAlign, m_lastPara, CellEnd::None));
        } else {
            // A paragraph left open at the end ends the cells before it, as a paragraph mark does;
            // hidden text or a picture in it shows nothing but still makes it one.
            if (m_paraOpen)
                FlushCellTabs();
            m_builder.Finish(hl::Paragraph{});
        }
    }

private:
    GroupState& Top() { return m_stack.back(); }
    const GroupState& Top() const { return m_stack.back(); }

    void OpenGroup() {
        m_pendingSkip = 0;
        m_lead = -1;
        if (m_stack.empty()) {
            m_stack.emplace_back();
            return;
        }
        if (m_stack.size() >= kMaxDepth) {
            ++m_overflow;
            m_tooDeep = true;
            return;
        }
        m_stack.push_back(Top());
        m_starPending = false;
    }

    void CloseGroup() {
        m_pendingSkip = 0;
        m_starPending = false;
        m_lead = -1;
        if (m_overflow > 0) {
            --m_overflow;
            return;
        }
        const GroupState closed = Top();
        if constexpr (Builder::kWantsFormat) {
            // A picture in the outermost group is finished while that group's state is still there.
            if (closed.dest == Dest::Picture && m_stack.size() == 1)
                FinishPicture();
        }
        m_stack.pop_back();
        if (closed.dest == Dest::FontTable)
            CommitFont();
        if (m_stack.empty()) {
            m_done = true;
            return;
        }
        if (closed.dest == Dest::FieldInst && Top().dest != Dest::FieldInst)
            Top().fieldLink = FinishFieldInst();
        if (closed.dest == Dest::PnDef && Top().dest != Dest::PnDef && m_pnDefs.size() < INT_MAX) {
            m_pnDefs.push_back(std::move(m_pn));
            Top().para.pn = static_cast<int>(m_pnDefs.size() - 1);
        }
        if constexpr (Builder::kWantsFormat) {
            if (closed.dest == Dest::Picture && Top().dest != Dest::Picture)
                FinishPicture();
        }
        m_formatDirty = true;
    }

    // Scans over a skipped destination: only braces and \bin data matter there.
    void SkipScan() {
        while (m_p < m_end) {
            const Ch c = *m_p++;
            if (c == Ch('{')) {
                ++m_skipDepth;
            } else if (c == Ch('}')) {
                if (--m_skipDepth == 0) {
                    CloseGroup();
                    return;
                }
            } else if (c == Ch('\\') && m_p < m_end) {
                if (IsLetter(*m_p)) {
                    bool hasParam = false;
                    int param = 0;
                    if (ReadWord(hasParam, param) == "bin")
                        SkipBin(hasParam ? param : 0);
                } else {
                    ++m_p;
                }
            }
        }
    }

    void EnterSkip() {
        m_skipDepth = 1;
        m_pendingSkip = 0;
    }

    static bool IsLetter(Ch c) { return (c >= Ch('a') && c <= Ch('z')) || (c >= Ch('A') && c <= Ch('Z')); }
    static bool IsDigit(Ch c) { return c >= Ch('0') && c <= Ch('9'); }

    // Reads a control word's letters and parameter and the space that may end it.
    // A name longer than kMaxWordLetters is kept one letter too long, so it matches no known word.
    // Inlined into the main loop: it runs for every control word.
    [[gnu::always_inline]] std::string_view ReadWord(bool& hasParam, int& param) {
        // Local copies: the stores into m_word could otherwise alias m_p and m_end.
        const Ch* p = m_p;
        const Ch* const end = m_end;
        std::size_t length = 0;
        while (p < end && IsLetter(*p)) {
            if (length <= kMaxWordLetters)
                m_word[length++] = static_cast<char>(*p);
            ++p;
        }
        m_p = p;
        ReadParam(hasParam, param);
        return std::string_view(m_word, length);
    }

    // A control word's numeric parameter, if any, and the space that may end the word.
    [[gnu::always_inline]] void ReadParam(bool& hasParam, int& param) {
        bool negative = false;
        if (m_p + 1 < m_end && *m_p == Ch('-') && IsDigit(m_p[1])) {
            negative = true;
            ++m_p;
        }
        long long value = 0;
        const Ch* p = m_p;
        // Ten digits stay below the cap, so they are read without checking it.
        const Ch* const capFree = m_end - p > 10 ? p + 10 : m_end;
        for (; p < capFree; ++p) {
            const auto digit = static_cast<std::uint32_t>(*p) - '0';
            if (digit > 9)
                break;
            value = value * 10 + digit;
        }
        if (p == capFree) {
            for (; p < m_end; ++p) {
                const auto digit = static_cast<std::uint32_t>(*p) - '0';
                if (digit > 9)
                    break;
                if (value < (1LL << 40))
                    value = value * 10 + digit;
            }
        }
        hasParam = p != m_p;
        m_p = p;
        if (m_p < m_end && *m_p == Ch(' '))
            ++m_p;
        if (negative)
            value = -value;
        param = ClampInt(value, INT_MIN, INT_MAX);
    }

    void SkipBin(int n) {
        const auto left = static_cast<std::size_t>(m_end - m_p);
        m_p += std::min<std::size_t>(static_cast<std::size_t>(std::max(n, 0)), left);
    }

    void Control() {
        if (m_p >= m_end)
            return;
        if (*m_p == Ch('u') && CanRunText() && AtUnicode(m_p - 1)) {
            --m_p;
            TextRun();
            return;
        }
        if (IsLetter(*m_p)) {
            bool hasParam = false;
            int param = 0;
            m_wordStart = m_p - 1;
            const std::string_view name = ReadWord(hasParam, param);
            ControlWord(name, hasParam, param);
        } else {
            ControlSymbol(*m_p++);
        }
    }

    void ControlSymbol(Ch c) {
        if (c == Ch('\'')) {
            int value = 0;
            int digits = 0;
            while (digits < 2 && m_p < m_end) {
                const int d = HexValue(*m_p);
                if (d < 0)
                    break;
                value = value * 16 + d;
                ++digits;
                ++m_p;
            }
            if (m_pendingSkip > 0) {
                --m_pendingSkip;
                return;
            }
            if (digits == 2)
                Byte(static_cast<unsigned>(value));
            return;
        }
        if (m_pendingSkip > 0) {
            --m_pendingSkip;
            return;
        }
        switch (static_cast<char32_t>(c)) {
        case '\\':
        case '{':
        case '}':
            Emit(static_cast<char16_t>(c));
            break;
        case '~':
            Emit(0x00A0);
            break;
        case '-':
            Emit(0x00AD);
            break;
        case '_':
            Emit(0x2011);
            break;
        case '*':
            m_starPending = true;
            break;
        case '\r':
        case '\n':
            Paragraph();
            break;
        default:
            break;
        }
    }

    static int HexValue(Ch c) {
        if (c >= Ch('0') && c <= Ch('9'))
            return static_cast<int>(c - Ch('0'));
        if (c >= Ch('a') && c <= Ch('f'))
            return static_cast<int>(c - Ch('a')) + 10;
        if (c >= Ch('A') && c <= Ch('F'))
            return static_cast<int>(c - Ch('A')) + 10;
        return -1;
    }

    // What a control word does, by its name (RtfParserWords.h).
    void ControlWord(std::string_view name, bool hasParam, int param);

    // The words that keep pictures, numbering, indents, tables and vertical position.
    void KeptWord(const WordInfo& info, GroupState& st, bool hasParam, int param);

    // A picture's group has closed: PNG and JPEG keep their bytes, anything else its RTF text.
    void FinishPicture(bool cutOff = false) {
        // An opaque picture keeps its RTF as a group of its own, from \pict to the group's end.
        std::string source;
        if (m_pict.IsOpaque()) {
            source.push_back('{');
            if (cutOff)
                source += "\\pict}";
            for (const Ch* q = m_pictStart; !cutOff && q && q < m_p; ++q)
                source.push_back(static_cast<char>(*q));
        }
        m_pictOpen = false;
        auto picture = m_pict.Finish(std::move(source));
        Flush();
        m_builder.Picture(std::move(picture), Resolve());
    }

    // The numbering of the paragraph in the current group, from its \pn or its \ls and label.
    ListFormat CurrentList() const { return rtf::ListOf(Top().para, m_pnDefs, m_listText); }

    // The first text of a paragraph: its number or bullet goes first, read or generated.
    void BeginParagraph() {
        m_paraOpen = true;
        m_paraList = CurrentList();
        const int number = m_counter.Next(m_paraList);
        std::u16string label;
        const bool visible = m_listText.find_first_not_of(u" \t") != std::u16string::npos;
        if (visible || (!m_listText.empty() && Top().para.pn < 0)) {
            label = std::move(m_listText);
        } else if (Top().para.pn >= 0) {
            label = rtf::PnLabel(m_pnDefs[static_cast<std::size_t>(Top().para.pn)], m_paraList.kind, number);
        }
        m_listText.clear();
        if (!label.empty()) {
            FlushCellTabs();
            m_builder.ListText(label);
        }
    }

    void EndParagraph(CellEnd end) {
        if (!m_paraOpen)
            BeginParagraph();
        if (end == CellEnd::None)
            FlushCellTabs();
        m_lastEnd = end;
        if constexpr (!Builder::kWantsFormat) {
            if (end == CellEnd::Cell) {
                // In plain text a cell's end is a tab, and only when something follows in its row.
                ++m_pendingCellTabs;
                m_builder.Invisible(); // the cell is a paragraph of the document
                m_paraOpen = false;
                m_listText.clear();
                return;
            }
        }
        hl::Paragraph props;
        if constexpr (Builder::kWantsFormat)
            props = rtf::ParagraphProps(Top().align, Top().para, end);
        props.list = m_paraList;
        m_lastAlign = Top().align;
        m_lastPara = Top().para;
        m_builder.EndParagraph(props);
        m_paraOpen = false;
        m_listText.clear();
    }

    void SetFlag(bool& flag, bool on) {
        flag = on;
        m_formatDirty = true;
    }

    void Paragraph() {
        if (m_stack.empty() || Top().dest != Dest::Text)
            return;
        EndParagraph(CellEnd::None);
    }

    void FlushCellTabs() {
        for (; m_pendingCellTabs > 0; --m_pendingCellTabs)
            m_builder.Char(u'\t');
    }

    // Text characters up to the next brace, backslash or line end.
    void Text() {
        if (m_stack.empty()) {
            ++m_p;
            return;
        }
        if (m_pendingSkip > 0) {
            --m_pendingSkip;
            ++m_p;
            return;
        }
        if (m_lead >= 0) {
            // The second byte of a double-byte character may be plain ASCII.
            const auto v = static_cast<std::uint32_t>(*m_p++);
            if (v >= 0x20 && v < 0x100)
                Byte(v);
            m_lead = -1;
            return;
        }
        const GroupState& st = Top();
        if constexpr (Builder::kWantsFormat) {
            if (st.dest == Dest::Picture) {
                PictureHex();
                return;
            }
        }
        if (IsPlainAscii(*m_p) && CanRunText()) {
            TextRun();
            return;
        }
        const Ch c = *m_p++;
        if (c == Ch(';') && st.dest == Dest::FontTable) {
            CommitFont();
            return;
        }
        if (c == Ch(';') && st.dest == Dest::ColourTable) {
            m_colours.push_back(m_anyComponent
                                    ? std::optional<ColourRef>(MakeColour(static_cast<unsigned>(m_red),
                                                                          static_cast<unsigned>(m_green),
                                                                          static_cast<unsigned>(m_blue)))
                                    : std::nullopt);
            m_red = m_green = m_blue = 0;
            m_anyComponent = false;
            return;
        }
        const auto value = static_cast<std::uint32_t>(c);
        if (value == '\t')
            Emit(u'\t');
        else if (value < 0x20 || value == 0x7F)
            return; // stray control characters are not text
        else if (value >= 0x80 && value <= 0xFF)
            Byte(value); // a byte of the code page
        else
            Emit(static_cast<char16_t>(value));
    }

    // Whether the text that follows may be read by TextRun: the state that plain characters and
    // \uN leave as it is, and that decides what they do.
    bool CanRunText() const {
        if (m_stack.empty() || m_pendingSkip > 0 || m_lead >= 0 || m_starPending)
            return false;
        const GroupState& st = Top();
        return st.dest == Dest::Text && (!st.hidden || Builder::kWantsFormat);
    }

    // Whether p starts "\u" and a number: the word \u with its parameter.
    bool AtUnicode(const Ch* p) const {
        return m_end - p >= 3 && p[0] == Ch('\\') && p[1] == Ch('u') &&
               (IsDigit(p[2]) || (p[2] == Ch('-') && m_end - p >= 4 && IsDigit(p[3])));
    }

    // Plain characters, \uN and line ends, the bulk of most documents, read in one loop; it reads
    // them as Text() and ControlWord() would, one by one. Called where CanRunText() holds and the
    // next thing is a plain character or \uN, so the run always shows something.
    void TextRun() {
        Flush();
        const int uc = Top().uc;
        while (m_p < m_end) {
            const Ch c = *m_p;
            if (IsPlainAscii(c)) {
                if constexpr (Builder::kWantsFormat) {
                    const Ch* q = m_p + 1;
                    while (q < m_end && IsPlainAscii(*q))
                        ++q;
                    m_builder.Ascii(m_p, static_cast<std::size_t>(q - m_p));
                    m_p = q;
                } else {
                    m_p = m_builder.TextFrom(m_p, m_end, [](Ch ch) { return IsPlainAscii(ch); },
                                             CopyPlainAsciiBlocks<Ch>);
                }
            } else if (c == Ch('\r') || c == Ch('\n')) {
                ++m_p;
            } else if (AtUnicode(m_p)) {
                m_p += 2;
                bool hasParam = false;
                int param = 0;
                ReadParam(hasParam, param);
                m_builder.Char(
                    static_cast<char16_t>(static_cast<std::uint16_t>(static_cast<unsigned>(param))));
                // The usual single fallback character is passed over here; anything else is left
                // to the main loop.
                if (uc == 1 && m_p < m_end && IsPlainAscii(*m_p)) {
                    ++m_p;
                } else if (uc > 0) {
                    m_pendingSkip = uc;
                    return;
                }
            } else {
                return;
            }
        }
    }

    // Hex digits of a picture's data.
    void PictureHex() {
        while (m_p < m_end) {
            const int d = HexValue(*m_p);
            if (d < 0) {
                if (*m_p == Ch('{') || *m_p == Ch('}') || *m_p == Ch('\\'))
                    return;
                ++m_p;
                continue;
            }
            ++m_p;
            m_pict.Hex(d);
        }
    }

    void Byte(unsigned byte) {
        if (m_lead >= 0) {
            const auto lead = static_cast<unsigned>(m_lead);
            m_lead = -1;
            if (m_dbcs) {
                Emit(m_dbcs->Pair(lead, byte));
                return;
            }
        }
        if (byte < 0x80) {
            Emit(static_cast<char16_t>(byte));
            return;
        }
        const bool inFontTable = !m_stack.empty() && Top().dest == Dest::FontTable;
        const char16_t* table = CodeTable(inFontTable);
        if (m_dbcs) {
            if (m_dbcs->IsLead(byte))
                m_lead = static_cast<int>(byte);
            else
                Emit(m_dbcs->Single(byte));
            return;
        }
        Emit(table[byte - 0x80]);
    }

    // The table of the current font's charset, or of the document's code page; m_dbcs is set
    // when that code page is a double-byte one.
    const char16_t* CodeTable(bool inFontTable) {
        int cp = 0;
        if (inFontTable) {
            cp = CodePageOfCharset(m_defCharset);
        } else {
            // Text in one font comes in many bytes: the font's table is kept for the next one.
            const int font = Top().font >= 0 ? Top().font : m_defaultFont;
            if (m_table && m_tableFont && *m_tableFont == font && m_tableDocCodePage == m_codePage)
                return m_table;
            const auto it = m_fonts.find(font);
            if (it != m_fonts.end())
                cp = it->second.codePage;
            m_tableFont = font;
        }
        if (inFontTable)
            m_tableFont.reset();
        m_tableDocCodePage = m_codePage;
        if (cp == 0)
            cp = m_codePage;
        if (!m_table || cp != m_tableCodePage) {
            m_dbcs = DoubleByteCodePage(cp);
            m_table = CodePageTable(cp);
            if (!m_table)
                m_table = CodePageTable(1252);
            m_tableCodePage = cp;
        }
        return m_table;
    }

    void Emit(char16_t c) {
        if (m_stack.empty())
            return;
        GroupState& st = Top();
        switch (st.dest) {
        case Dest::Text:
            if constexpr (!Builder::kWantsFormat) {
                if (st.hidden) {
                    // Hidden text opens its paragraph and belongs to it, as in the document path.
                    if (!m_paraOpen)
                        BeginParagraph();
                    m_builder.Invisible();
                    return;
                }
            }
            Flush();
            m_builder.Char(c);
            break;
        case Dest::ListText:
            if (m_listText.size() < kMaxLabel)
                m_listText.push_back(c);
            break;
        case Dest::PnText: {
            std::u16string& text = st.pnText == u'a' ? m_pn.after : m_pn.before;
            if (text.size() < kMaxListText)
                text.push_back(c);
            break;
        }
        case Dest::FontTable:
            if (m_fontName.size() < kMaxFontName)
                m_fontName.push_back(c);
            break;
        case Dest::FieldInst:
            if (m_fieldInst.size() < kMaxFieldInst)
                m_fieldInst.push_back(c);
            break;
        case Dest::ColourTable:
        case Dest::Picture:
        case Dest::PnDef:
            break;
        }
    }

    // Hands the builder what must precede the next character: a changed format, a held cell tab.
    void Flush() {
        if constexpr (Builder::kWantsFormat) {
            if (m_formatDirty) {
                m_builder.Format(Resolve());
                m_formatDirty = false;
            }
        }
        FlushCellTabs();
        if (!m_paraOpen)
            BeginParagraph();
        m_lastAlign = Top().align;
        if constexpr (Builder::kWantsFormat)
            m_lastPara = Top().para;
    }

    CharFormat Resolve() const {
        const GroupState& st = m_stack.back();
        CharFormat f;
        const auto font = m_fonts.find(st.font >= 0 ? st.font : m_defaultFont);
        if (font != m_fonts.end())
            f.face = font->second.name;
        f.halfPoints = st.halfPoints;
        f.bold = st.bold;
        f.italic = st.italic;
        f.underline = st.underline;
        f.strike = st.strike;
        f.colour = ColourAt(st.colour);
        f.background = ColourAt(st.background);
        f.vertical = st.vertical;
        f.hidden = st.hidden;
        if (st.link >= 0)
            f.link = m_links[static_cast<std::size_t>(st.link)];
        return f;
    }

    ColourRef ColourAt(int index) const {
        if (index < 0 || static_cast<std::size_t>(index) >= m_colours.size() ||
            !m_colours[static_cast<std::size_t>(index)])
            return kAutoColour;
        return *m_colours[static_cast<std::size_t>(index)];
    }

    void CommitFont() {
        if (m_defFont != INT_MIN && !m_fontName.empty()) {
            Font& font = m_fonts[m_defFont];
            font.name = m_fontName;
            font.codePage = CodePageOfCharset(m_defCharset);
            m_table = nullptr;
        }
        m_fontName.clear();
    }

    // A hyperlink's target joins the links; any other field's result is shown, but the field
    // itself is not kept.
    int FinishFieldInst() {
        rtf::FieldInstruction field = rtf::ParseFieldInstruction(m_fieldInst);
        m_fieldInst.clear();
        if (field.kind.empty())
            return -1;
        if (field.kind != u"HYPERLINK") {
            m_unkept = true;
            return -1;
        }
        if (field.target.empty())
            return -1;
        m_links.push_back(std::move(field.target));
        return static_cast<int>(m_links.size() - 1);
    }

    struct Font {
        std::u16string name;
        int codePage = 0;
    };

    const Ch* m_p;
    const Ch* m_end;
    char m_word[kMaxWordLetters + 1] = {};
    Builder& m_builder;
    std::vector<GroupState> m_stack;
    std::size_t m_overflow = 0;
    bool m_tooDeep = false;
    std::size_t m_skipDepth = 0;
    int m_pendingSkip = 0;
    bool m_starPending = false;
    bool m_done = false;
    bool m_formatDirty = true;
    std::size_t m_pendingCellTabs = 0; // plain text: cell ends whose tab waits for what follows
    CellEnd m_lastEnd = CellEnd::None;
    ParaAlign m_lastAlign = ParaAlign::Left;
    ParaState m_lastPara;
    const Ch* m_wordStart = nullptr; // the backslash of the control word being read
    int m_lead = -1;                 // a double-byte character's first byte, waiting for its second
    const DoubleByteTable* m_dbcs = nullptr;
    bool m_unkept = false;

    bool m_paraOpen = false;
    ListFormat m_paraList;
    ListCounter m_counter;
    std::u16string m_listText;
    std::vector<PnDef> m_pnDefs;
    PnDef m_pn;
    std::vector<int> m_cellRights;

    rtf::PictureReader m_pict;
    const Ch* m_pictStart = nullptr;
    bool m_pictOpen = false; // a picture's group is being read

    int m_codePage = 1252;
    int m_defaultFont = 0;
    std::unordered_map<int, Font> m_fonts;
    int m_defFont = INT_MIN;
    int m_defCharset = -1;
    std::u16string m_fontName;
    const char16_t* m_table = nullptr;
    int m_tableCodePage = -1;
    std::optional<int> m_tableFont; // the font m_table was chosen for, none in the font table
    int m_tableDocCodePage = 0;     // and the document's code page then

    std::vector<std::optional<ColourRef>> m_colours;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_anyComponent = false;

    std::u16string m_fieldInst;
    std::vector<std::u16string> m_links;
};

} // namespace
} // namespace hl::rtf
