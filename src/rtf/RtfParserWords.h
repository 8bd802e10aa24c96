#pragma once

// What each control word does to the parser's state. Internal to the reader.
#include "RtfParser.h"

namespace hl::rtf {
namespace { // as in RtfParser.h

template <class Ch, class Builder>
inline void Parser<Ch, Builder>::ControlWord(std::string_view name, bool hasParam, int param) {
    // Cleared on every control word, including \bin and words dropped as fallback.
    m_lead = -1;
    if (name == "bin") {
        // Binary data is never text, and counts as one fallback character after \u.
        if constexpr (Builder::kWantsFormat) {
            if (!m_stack.empty() && Top().dest == Dest::Picture && m_pendingSkip == 0) {
                const auto left = static_cast<std::size_t>(m_end - m_p);
                const auto n =
                    std::min<std::size_t>(static_cast<std::size_t>(std::max(hasParam ? param : 0, 0)), left);
                for (std::size_t k = 0; k < n; ++k)
                    m_pict.Byte(static_cast<char>(m_p[k]));
            }
        }
        // The data is passed over whether or not it was copied.
        SkipBin(hasParam ? param : 0);
        if (m_pendingSkip > 0)
            --m_pendingSkip;
        return;
    }
    if (m_pendingSkip > 0) {
        --m_pendingSkip;
        return;
    }
    // Words outside any group have no state to change.
    if (m_stack.empty())
        return;
    if (name.size() == 1 && name[0] == 'u' && !m_starPending) {
        // The commonest word in text outside ASCII, so it is handled here and is not in the table.
        if (hasParam) {
            Emit(static_cast<char16_t>(static_cast<std::uint16_t>(static_cast<unsigned>(param))));
            m_pendingSkip = Top().uc;
            // The usual single fallback character is passed over here rather than by Text().
            if (m_pendingSkip == 1 && m_p < m_end && IsPlainAscii(*m_p)) {
                ++m_p;
                m_pendingSkip = 0;
            }
        }
        return;
    }
    const WordInfo* found = FindWord(name);
    const bool star = m_starPending;
    // The star applies only to the word that follows it and is used up here, whether or not that
    // word is known.
    m_starPending = false;
    // An unknown word is ignored, but after \* its whole group is skipped.
    if (!found) {
        if (star)
            EnterSkip();
        return;
    }
    const WordInfo info = *found;
    // Only these words are acted on after \*; any other known starred word skips its group.
    if (star && info.word != Word::FieldInst && info.word != Word::FontTable &&
        info.word != Word::ColourTable && info.word != Word::TextDest && info.word != Word::FieldResult &&
        info.word != Word::Transparent && info.word != Word::PnDef && info.word != Word::PnText &&
        info.word != Word::Unkept) {
        EnterSkip();
        return;
    }
    GroupState& st = Top();
    // Only picture properties are read inside a picture group.
    if (st.dest == Dest::Picture && info.word != Word::PictProp) {
        // Inside a picture the plain text skips everything; so does the document path.
        EnterSkip();
        return;
    }
    // A bare word or a nonzero parameter turns a flag on; \b0 turns it off.
    const bool on = !hasParam || param != 0;
    switch (info.word) {
    case Word::FontTable:
        st.dest = Dest::FontTable;
        // Starts a fresh pending font entry for the new table.
        m_defFont = INT_MIN;
        m_fontName.clear();
        break;
    case Word::ColourTable:
        st.dest = Dest::ColourTable;
        m_red = m_green = m_blue = 0;
        m_anyComponent = false;
        break;
    case Word::FieldInst:
        // A second \fldinst in the same group keeps the instruction text collected so far.
        if (st.dest != Dest::FieldInst)
            m_fieldInst.clear();
        st.dest = Dest::FieldInst;
        break;
    case Word::FieldResult:
        st.dest = Dest::Text;
        // A link recorded for this field is carried over to its result text.
        if (st.fieldLink >= 0)
            st.link = st.fieldLink;
        m_formatDirty = true;
        break;
    case Word::Field:
        // Each new field starts with no link.
        st.fieldLink = -1;
        break;
    case Word::SkipDest:
        EnterSkip();
        break;
    case Word::TextDest:
        break;
    case Word::Ansi:
        m_codePage = 1252;
        break;
    case Word::Mac:
        m_codePage = 10000;
        break;
    case Word::Pc:
        m_codePage = 437;
        break;
    case Word::Pca:
        m_codePage = 850;
        break;
    case Word::AnsiCodePage:
        if (hasParam)
            m_codePage = param;
        break;
    case Word::DefaultFont:
        if (hasParam)
            m_defaultFont = param;
        m_formatDirty = true;
        break;
    case Word::Uc:
        st.uc = hasParam ? std::clamp(param, 0, 0xFFFF) : 1;
        break;
    case Word::Bold:
        SetFlag(st.bold, on);
        break;
    case Word::Italic:
        SetFlag(st.italic, on);
        break;
    case Word::Underline:
        SetFlag(st.underline, on);
        break;
    case Word::UnderlineNone:
        SetFlag(st.underline, false);
        break;
    case Word::Strike:
        SetFlag(st.strike, on);
        break;
    case Word::Hidden:
        SetFlag(st.hidden, on);
        break;
    case Word::Font:
        // Inside the font table \fN begins a new entry, and the previous entry is committed first.
        if (st.dest == Dest::FontTable) {
            CommitFont();
            m_defFont = hasParam ? param : 0;
            m_defCharset = -1;
        } else if (hasParam) {
            st.font = param;
            m_formatDirty = true;
        }
        break;
    case Word::FontSize:
        // A missing or non-positive size falls back to 24 half-points; larger values are capped at
        // 3276.
        st.halfPoints = hasParam && param > 0 ? std::min(param, 3276) : 24;
        m_formatDirty = true;
        break;
    case Word::Colour:
        // -1 marks the absence of a colour index.
        st.colour = hasParam ? param : -1;
        m_formatDirty = true;
        break;
    case Word::Background:
        st.background = hasParam ? param : -1;
        m_formatDirty = true;
        break;
    case Word::Plain:
        // Resets character formatting only; paragraph state stays as it is.
        st.bold = st.italic = st.underline = st.strike = st.hidden = false;
        st.vertical = VertAlign::Normal;
        st.font = -1;
        st.halfPoints = 24;
        st.colour = st.background = -1;
        m_formatDirty = true;
        break;
    case Word::Charset:
        if (st.dest == Dest::FontTable)
            m_defCharset = hasParam ? param : -1;
        break;
    case Word::Red:
        // A bare colour component counts as 0, and every value is clamped to 0..255.
        m_red = std::clamp(hasParam ? param : 0, 0, 255);
        m_anyComponent = true;
        break;
    case Word::Green:
        m_green = std::clamp(hasParam ? param : 0, 0, 255);
        m_anyComponent = true;
        break;
    case Word::Blue:
        m_blue = std::clamp(hasParam ? param : 0, 0, 255);
        m_anyComponent = true;
        break;
    case Word::ParagraphDefault:
        // Resets both the paragraph properties and the alignment.
        st.para = ParaState{};
        st.align = ParaAlign::Left;
        break;
    case Word::AlignLeft:
        st.align = ParaAlign::Left;
        break;
    case Word::AlignCenter:
        st.align = ParaAlign::Center;
        break;
    case Word::AlignRight:
        st.align = ParaAlign::Right;
        break;
    case Word::AlignJustify:
        st.align = ParaAlign::Justify;
        break;
    case Word::Par:
        Paragraph();
        break;
    case Word::Line:
        Emit(kLineBreak);
        break;
    case Word::Tab:
        Emit(u'\t');
        break;
    case Word::Cell:
        // A cell ends a paragraph only in body text.
        if (st.dest == Dest::Text) {
            st.para.inTable = true;
            EndParagraph(CellEnd::Cell);
        }
        break;
    case Word::Row:
        if (st.dest == Dest::Text) {
            // A row always ends a paragraph: what is open, or an empty last cell.
            if (m_paraOpen || m_lastEnd != CellEnd::Cell)
                EndParagraph(CellEnd::Cell);
            if constexpr (Builder::kWantsFormat) {
                m_builder.EndRow(m_cellRights);
            } else {
                // In plain output a row becomes an empty paragraph, and no cell tab is left
                // pending.
                m_pendingCellTabs = 0; // a row ends without a tab
                m_builder.EndParagraph(hl::Paragraph{});
            }
            // Recorded so that a following \row can tell whether its last cell is already closed.
            m_lastEnd = CellEnd::Row;
        }
        break;
    case Word::Char:
        Emit(info.ch);
        break;
    default:
        KeptWord(info, st, hasParam, param);
        break;
    }
}

// The words that keep pictures, numbering, indents, tables and vertical position.
template <class Ch, class Builder>
inline void Parser<Ch, Builder>::KeptWord(const WordInfo& info, GroupState& st, bool hasParam, int param) {
    // A missing parameter counts as 0.
    const int value = hasParam ? param : 0;
    switch (info.word) {
    case Word::Picture:
        // A picture outside the text (in a numbering definition, say) shows nothing, and its
        // group goes with it in both readings.
        if (st.dest != Dest::Text) {
            EnterSkip();
            break;
        }
        // A picture opens its paragraph and is part of it, though it has no text.
        if (!m_paraOpen)
            BeginParagraph();
        // Plain output gets a placeholder picture, and the picture's group is then skipped.
        if constexpr (!Builder::kWantsFormat) {
            m_builder.Picture(nullptr, CharFormat{});
            EnterSkip();
        } else {
            m_pictOpen = true;
            st.dest = Dest::Picture;
            m_pict = rtf::PictureReader{};
            // The position where the \pict word began is kept along with the fresh reader.
            m_pictStart = m_wordStart;
        }
        break;
    case Word::PictProp:
        // Picture properties found outside a picture are ignored.
        if (st.dest == Dest::Picture)
            m_pict.Word(info.ch, value);
        break;
    case Word::Transparent:
        break;
    case Word::Unkept:
        m_unkept = true;
        EnterSkip();
        break;
    case Word::PnDef:
        // A new numbering definition is started unless this group is already in one.
        if (st.dest != Dest::PnDef)
            m_pn = PnDef{};
        st.dest = Dest::PnDef;
        break;
    case Word::PnText:
        // Numbering text is valid only inside a numbering definition or its text; anywhere else
        // its group is skipped.
        if (st.dest == Dest::PnDef || st.dest == Dest::PnText) {
            st.dest = Dest::PnText;
            st.pnText = info.ch;
        } else {
            EnterSkip();
        }
        break;
    case Word::PnProp:
        rtf::PnWord(m_pn, info.ch, hasParam, value);
        break;
    case Word::ListText:
        st.dest = Dest::ListText;
        m_listText.clear();
        break;
    case Word::ParaProp: {
        // Indents and spacing are clamped to ±31680 twips (22 inches), which fits in int16_t.
        const int twips = std::clamp(value, -31680, 31680);
        std::int16_t* field[] = {&st.para.firstIndent, &st.para.leftIndent, &st.para.rightIndent,
                                 &st.para.spaceBefore, &st.para.spaceAfter};
        // info.ch indexes the five fields; values above ParaAfter are ignored.
        if (info.ch <= rtf::ParaAfter)
            *field[info.ch] = static_cast<std::int16_t>(twips);
        break;
    }
    case Word::InTable:
        st.para.inTable = true;
        break;
    case Word::ListLevel:
        // List level is limited to 0..8 so it fits its int8_t field.
        st.para.ilvl = static_cast<std::int8_t>(std::clamp(value, 0, 8));
        break;
    case Word::ListOverride:
        st.para.ls = std::max(value, 0);
        break;
    case Word::RowDefaults:
        m_cellRights.clear();
        break;
    case Word::CellRight:
        // At most kMaxCells boundaries are kept for each row, and further ones are dropped.
        if (m_cellRights.size() < kMaxCells)
            m_cellRights.push_back(std::clamp(value, -31680, 31680));
        break;
    case Word::Super:
        st.vertical = VertAlign::Super;
        m_formatDirty = true;
        break;
    case Word::Sub:
        st.vertical = VertAlign::Sub;
        m_formatDirty = true;
        break;
    case Word::NoSuperSub:
        st.vertical = VertAlign::Normal;
        m_formatDirty = true;
        break;
    case Word::Up:
    case Word::Down:
        st.vertical = !hasParam || param != 0 ? (info.word == Word::Up ? VertAlign::Super : VertAlign::Sub)
                                              : VertAlign::Normal;
        m_formatDirty = true;
        break;
    default:
        break;
    }
}

} // namespace
} // namespace hl::rtf
