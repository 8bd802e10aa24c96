/*
 * Helpers the RTF reader calls while it walks groups. PictureReader gathers a picture group's
 * control words and data and turns them into a shared Picture at the group's end. PnWord folds
 * each \pn word into a PnDef. ListOf, KindOfLabel and PnLabel turn a paragraph's numbering into a
 * ListFormat and its visible label, and ParagraphProps copies a group's ParaState into a paragraph
 * without runs. DocumentToPlain flattens a finished document into the plain text the reader's
 * plain form gives.
 */
#include "RtfStructure.h"

#include <algorithm>

#include "ListNumbers.h"
#include "RtfControlWords.h"
#include "RtfReader.h"

namespace hl::rtf {

void PictureReader::Word(char16_t code, int value) {
    switch (code) {
    case PictPng:
    case PictJpeg:
        // Whichever of png and jpeg comes first sets the kind and a later one does not change it,
        // while the opaque word overrides the kind every time.
        if (!m_known)
            m_pic.kind = code == PictPng ? Picture::Kind::Png : Picture::Kind::Jpeg;
        m_known = true;
        break;
    case PictOther:
        m_pic.kind = Picture::Kind::Opaque;
        m_known = true;
        break;
    case PictW:
        // Pixel sizes clamp to 0..2^20 and goal sizes to 0..2^22. Finish multiplies a goal size by
        // at most 10000 and divides by 100, so 2^22 * 100 still fits an int.
        m_pic.pixelWidth = std::clamp(value, 0, 1 << 20);
        break;
    case PictH:
        m_pic.pixelHeight = std::clamp(value, 0, 1 << 20);
        break;
    case PictWGoal:
        m_pic.width = std::clamp(value, 0, 1 << 22);
        break;
    case PictHGoal:
        m_pic.height = std::clamp(value, 0, 1 << 22);
        break;
    case PictScaleX:
        // Scales are percents kept to 1..10000, and 100 means unscaled.
        m_scaleX = std::clamp(value, 1, 10000);
        break;
    case PictScaleY:
        m_scaleY = std::clamp(value, 1, 10000);
        break;
    default:
        break;
    }
}

void PnWord(PnDef& m_pn, char16_t code, bool hasParam, int value) {
    switch (code) {
    case PnBody:
        m_pn.level = 0;
        break;
    case PnBullet:
        m_pn.bullet = true;
        m_pn.level = 0;
        break;
    case PnLevel:
        // A bare \pnlvl gives level 0, which ListOf reads as "take the level from \ilvl or the
        // indent"; a level with a number is clamped to 1..9.
        m_pn.level = hasParam ? std::clamp(value, 1, 9) : 0;
        break;
    case PnDec:
        m_pn.kind = ListKind::Decimal;
        break;
    case PnUcLtr:
        m_pn.kind = ListKind::UpperLetter;
        break;
    case PnLcLtr:
        m_pn.kind = ListKind::LowerLetter;
        break;
    case PnUcRm:
        m_pn.kind = ListKind::UpperRoman;
        break;
    case PnLcRm:
        m_pn.kind = ListKind::LowerRoman;
        break;
    case PnStart:
        // The start is clamped to 0..32767.
        m_pn.start = std::clamp(value, 0, 32767);
        break;
    default:
        break;
    }
}

std::shared_ptr<Picture> PictureReader::Finish(std::string source) {
    // The picture is moved out and the member is reset to an empty opaque Picture.
    auto picture = std::make_shared<Picture>(std::move(m_pic));
    m_pic = Picture{Picture::Kind::Opaque};
    // Goal sizes are scaled by percent in 64 bits: a width of 1440 at a scale of 50 gives 720.
    picture->width = static_cast<int>(static_cast<long long>(picture->width) * m_scaleX / 100);
    picture->height = static_cast<int>(static_cast<long long>(picture->height) * m_scaleY / 100);
    // Only an opaque picture keeps the group's RTF text. Png and jpeg pictures carry the bytes
    // that Hex and Byte decoded.
    if (picture->kind == Picture::Kind::Opaque)
        picture->data = std::move(source);
    return picture;
}

// The kind of list a label such as "3.", "b)", "iv." or a bullet belongs to.
ListKind KindOfLabel(const std::u16string& label) {
    // Only ASCII letters and digits count, so "(iv)" reduces to "iv" and a bullet character
    // reduces to nothing.
    std::u16string core;
    for (char16_t c : label)
        if ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))
            core.push_back(c);
    if (core.empty())
        return ListKind::Bullet;
    if (core.find_first_not_of(u"0123456789") == std::u16string::npos)
        return ListKind::Decimal;
    // A core made only of Roman digits counts as Roman, except a lone "c" or "d", which falls
    // through to the letter kinds; "i", "v" and "x" alone are Roman.
    if (core.find_first_not_of(u"ivxlcdm") == std::u16string::npos && core != u"c" && core != u"d")
        return ListKind::LowerRoman;
    if (core.find_first_not_of(u"IVXLCDM") == std::u16string::npos && core != u"C" && core != u"D")
        return ListKind::UpperRoman;
    // Otherwise the case of the first character decides: "B." gives UpperLetter, and a mixed core
    // such as "1a" also gives UpperLetter because '1' sorts below 'a'.
    return core[0] >= u'a' ? ListKind::LowerLetter : ListKind::UpperLetter;
}

ListFormat ListOf(const ParaState& para, const std::vector<PnDef>& pnDefs, const std::u16string& label) {
    ListFormat list;
    // A non-negative pn must index pnDefs; only the -1 case is tested here.
    if (para.pn >= 0) {
        const PnDef& pn = pnDefs[static_cast<std::size_t>(para.pn)];
        // The bullet flag wins over the kind, and a \pn with no kind word counts as decimal. For
        // the level below, a \pnlvl value wins, then ilvl 2 gives 3, and otherwise the left indent
        // decides: 1440 gives 1440/360-1 = 3, and 0 gives -1, clamped to 1.
        list.kind = pn.bullet ? ListKind::Bullet : pn.kind == ListKind::None ? ListKind::Decimal : pn.kind;
        // Paragraph numbering has no levels of its own beside outlines: a nested item is told by
        // its indent (a level a half inch deeper than the one before).
        list.level = pn.level > 0    ? pn.level
                     : para.ilvl > 0 ? para.ilvl + 1
                                     : std::clamp(para.leftIndent / 360 - 1, 1, 9);
        list.start = pn.start;
    } else if (para.ls > 0 && !label.empty()) {
        // An \ls paragraph takes its kind from the label text and its level from \ilvl plus one. A
        // paragraph with neither \pn nor \ls, or with an empty label, keeps the default
        // ListFormat.
        list.kind = KindOfLabel(label);
        list.level = para.ilvl + 1;
    }
    return list;
}

std::u16string PnLabel(const PnDef& pn, ListKind kind, int number) {
    // A bullet shows the \pn text-before as its symbol, or U+2022 when that text is empty. A
    // number is wrapped in the before and after texts: before "(" and after ")" put
    // ListNumberText's text between parentheses.
    if (kind == ListKind::Bullet)
        return (pn.before.empty() ? std::u16string(1, u'\u2022') : pn.before) + u"\t";
    return pn.before + ListNumberText(kind, number) + pn.after + u"\t";
}

// The properties of a paragraph as a run-less paragraph for the builder.
hl::Paragraph ParagraphProps(ParaAlign align, const ParaState& para, CellEnd end) {
    hl::Paragraph p;
    p.align = align;
    p.firstIndent = para.firstIndent;
    p.leftIndent = para.leftIndent;
    p.rightIndent = para.rightIndent;
    p.spaceBefore = para.spaceBefore;
    p.spaceAfter = para.spaceAfter;
    // A paragraph that ends a cell or a row counts as in a table even when the group never set
    // \intbl.
    p.inTable = para.inTable || end != CellEnd::None;
    p.cellEnd = end;
    return p;
}

} // namespace hl::rtf

namespace hl {

std::u16string DocumentToPlain(const RtfDocument& doc) {
    // As the reader's plain text: a cell's end is a tab when more follows in its row or its
    // paragraph ends, and a row ends like a paragraph.
    std::u16string out;
    // Cell tabs are held back and written only before the next character or at a plain paragraph
    // end. For example, "a" ending a cell followed by an empty paragraph ending the row gives
    // "a\n", with no trailing tab.
    std::size_t pendingTabs = 0;
    auto put = [&](char16_t c) {
        out.append(pendingTabs, u'\t');
        pendingTabs = 0;
        // kLineBreak becomes '\n', as in the reader's plain text.
        out.push_back(c == kLineBreak ? u'\n' : c);
    };
    for (std::size_t i = 0; i < doc.paragraphs.size(); ++i) {
        const Paragraph& p = doc.paragraphs[i];
        // The list label comes first because it is visible text.
        for (char16_t c : p.listText)
            put(c);
        // Hidden runs and picture runs add nothing.
        for (const TextRun& run : p.runs)
            if (!run.format.hidden && !run.picture)
                for (char16_t c : run.text)
                    put(c);
        // The last paragraph adds no newline, so a one-paragraph document "x" gives "x".
        const bool last = i + 1 == doc.paragraphs.size();
        switch (p.cellEnd) {
        case CellEnd::Cell:
            ++pendingTabs;
            break;
        case CellEnd::Row:
            // A row end drops tabs still pending from its cells, so the row ends like a paragraph.
            pendingTabs = 0;
            if (!last)
                out.push_back(u'\n');
            break;
        case CellEnd::None:
            out.append(pendingTabs, u'\t');
            pendingTabs = 0;
            if (!last)
                out.push_back(u'\n');
            break;
        }
    }
    return out;
}

} // namespace hl
