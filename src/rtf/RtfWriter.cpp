/*
 * Serialises an RtfDocument as ASCII RTF in two passes. The Writer constructor walks every run
 * once to register fonts and colours. Write then builds the body, tracking the last emitted
 * character format in m_state so that each run writes only the control words that differ, and
 * finally puts the header with both tables in front. Each table row gets a \trowd definition
 * before its first paragraph, and linked runs become HYPERLINK fields. Numbered paragraphs carry a
 * \pntext label and, when they have a mark, a \pn definition.
 */
#include "RtfWriter.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "ListNumbers.h"

namespace hl {

namespace {

// Plain ASCII goes out as it is; everything else as \uN? (N signed 16-bit, '?' the fallback).
void AppendText(std::string& out, const std::u16string& text, bool inTable) {
    for (char16_t c : text) {
        // Backslash and braces are escaped in every context.
        if (c == u'\\' || c == u'{' || c == u'}') {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
        } else if (inTable && c == u';') {
            out += "\\'3b";
        } else if (c == u'\t' && !inTable) {
            out += "\\tab ";
        } else if (c == kLineBreak && !inTable) {
            out += "\\line ";
        } else if (c >= 0x20 && c < 0x7F) {
            out.push_back(static_cast<char>(c));
        } else {
            out += "\\u";
            out += std::to_string(static_cast<int>(static_cast<std::int16_t>(c)));
            out.push_back('?');
        }
    }
}

class Writer {
public:
    Writer(const RtfDocument& doc, const std::u16string& defaultFace) {
        // Registering the default face first pins it at index 0 whatever the runs use.
        m_fonts.push_back(defaultFace);
        m_fontIndex.emplace(defaultFace, 0);
        for (const Paragraph& p : doc.paragraphs)
            for (const TextRun& r : p.runs) {
                // Every face and colour is registered here, before Write, because both tables must
                // precede the body; later look-ups in WriteRun find existing entries.
                FontIndex(r.format.face);
                ColourIndex(r.format.colour);
                ColourIndex(r.format.background);
            }
    }

    std::string Write(const RtfDocument& doc) {
        std::string body;
        // m_state mirrors the \f0\fs20 reset written next, so the first run writes only what
        // differs from font 0 at 20 half-points.
        m_state = CharFormat{};
        m_state.face = m_fonts[0];
        m_state.halfPoints = 20;
        body += "\\viewkind4\\uc1\\pard\\f0\\fs20 ";
        // Next is called once per paragraph, in document order, and its number feeds the label.
        ListCounter counter;
        for (std::size_t pi = 0; pi < doc.paragraphs.size(); ++pi) {
            const Paragraph& p = doc.paragraphs[pi];
            // A row definition goes before a table paragraph that starts the document, follows a
            // non-table paragraph or follows a row end, which is the start of each row.
            if (p.inTable && (pi == 0 || !doc.paragraphs[pi - 1].inTable ||
                              doc.paragraphs[pi - 1].cellEnd == CellEnd::Row))
                WriteRowStart(body, doc, pi);
            // \pard resets the paragraph properties, so every paragraph restates its own.
            body += "\\pard";
            if (p.inTable)
                body += "\\intbl";
            switch (p.align) {
            case ParaAlign::Left:
                break;
            case ParaAlign::Center:
                body += "\\qc";
                break;
            case ParaAlign::Right:
                body += "\\qr";
                break;
            case ParaAlign::Justify:
                body += "\\qj";
                break;
            }
            WriteIndents(body, p);
            // The space ends the last control word before the label or text.
            body.push_back(' ');
            WriteNumbering(body, p, counter.Next(p.list));
            for (std::size_t i = 0; i < p.runs.size();) {
                const std::u16string& link = p.runs[i].format.link;
                if (link.empty()) {
                    WriteRun(body, p.runs[i++]);
                    continue;
                }
                // Consecutive runs with the same target make one field; its formats stay inside it.
                body += "{\\field{\\*\\fldinst{HYPERLINK \"";
                AppendFieldArgument(body, link);
                body += "\"}}{\\fldrslt{";
                const CharFormat outside = m_state;
                // Runs join the field while their link equals the first run's link exactly; a
                // different link starts a new field.
                for (; i < p.runs.size() && p.runs[i].format.link == link; ++i)
                    WriteRun(body, p.runs[i]);
                body += "}}}";
                m_state = outside;
            }
            switch (p.cellEnd) {
            case CellEnd::None:
                // CR LF after each end mark only splits lines; RTF readers ignore it.
                body += "\\par\r\n";
                break;
            case CellEnd::Cell:
                body += "\\cell\r\n";
                break;
            case CellEnd::Row:
                // A row's last paragraph closes both its cell and the row.
                body += "\\cell\\row\r\n";
                break;
            }
        }

        // The header and tables are assembled here, after the body, and the body is appended to
        // them.
        std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
        for (std::size_t i = 0; i < m_fonts.size(); ++i) {
            out += "{\\f" + std::to_string(i) + "\\fnil\\fcharset0 ";
            // Face names use table mode so that a ';' in a name cannot end its entry.
            AppendText(out, m_fonts[i], true);
            out += ";}";
        }
        // The colour table opens with an empty entry, index 0, the automatic colour, so
        // m_colours[k] is index k+1.
        out += "}\r\n{\\colortbl ;";
        for (ColourRef c : m_colours)
            out += "\\red" + std::to_string(RedOf(c)) + "\\green" + std::to_string(GreenOf(c)) + "\\blue" +
                   std::to_string(BlueOf(c)) + ";";
        out += "}\r\n";
        out += body;
        out += "}\r\n";
        return out;
    }

private:
    std::size_t FontIndex(const std::u16string& face) {
        // An empty face means the default font 0.
        if (face.empty())
            return 0;
        // emplace inserts only a new face, mapped to the next index; a face seen before keeps its
        // first index.
        const auto [it, added] = m_fontIndex.emplace(face, m_fonts.size());
        if (added)
            m_fonts.push_back(face);
        return it->second;
    }

    // Index in the colour table; 0 is the automatic colour.
    std::size_t ColourIndex(ColourRef c) {
        if (c == kAutoColour)
            return 0;
        // kAutoColour is tested before masking, and only the low 24 bits are kept, so values that
        // differ only in the top byte share one entry.
        c &= 0xFFFFFFu;
        // The first colour registered gets index 1, after the automatic entry.
        const auto [it, added] = m_colourIndex.emplace(c, m_colours.size() + 1);
        if (added)
            m_colours.push_back(c);
        return it->second;
    }

    // Writes only what changed since the previous run, then the text.
    void WriteRun(std::string& out, const TextRun& run) {
        const CharFormat& f = run.format;
        std::string words;
        // A run with no face uses the default, and m_state stores the resolved face, so an empty
        // face and the default face never trigger a \f change.
        const std::u16string face = f.face.empty() ? m_fonts[0] : f.face;
        if (face != m_state.face)
            words += "\\f" + std::to_string(FontIndex(face));
        if (f.halfPoints != m_state.halfPoints)
            words += "\\fs" + std::to_string(f.halfPoints);
        if (f.bold != m_state.bold)
            words += f.bold ? "\\b" : "\\b0";
        if (f.italic != m_state.italic)
            words += f.italic ? "\\i" : "\\i0";
        if (f.underline != m_state.underline)
            words += f.underline ? "\\ul" : "\\ulnone";
        if (f.strike != m_state.strike)
            words += f.strike ? "\\strike" : "\\strike0";
        if (f.colour != m_state.colour)
            words += "\\cf" + std::to_string(ColourIndex(f.colour));
        if (f.background != m_state.background)
            words += "\\highlight" + std::to_string(ColourIndex(f.background));
        if (f.vertical != m_state.vertical)
            words += f.vertical == VertAlign::Super ? "\\super" : f.vertical == VertAlign::Sub ? "\\sub" : "\\nosupersub";
        if (f.hidden != m_state.hidden)
            words += f.hidden ? "\\v" : "\\v0";
        // Nothing is written when no format changed; otherwise a space separates the words from
        // the text.
        if (!words.empty()) {
            out += words;
            out.push_back(' ');
        }
        // After this, m_state matches the format in effect for the text that follows.
        m_state = f;
        m_state.face = face;
        // A picture run writes its picture in place of its text.
        if (run.picture)
            WritePicture(out, *run.picture);
        else
            AppendText(out, run.text, false);
    }

    static void WritePicture(std::string& out, const Picture& pic) {
        if (pic.kind == Picture::Kind::Opaque) {
            out += pic.data; // the group as it was read
            return;
        }
        out += pic.kind == Picture::Kind::Png ? "{\\pict\\pngblip" : "{\\pict\\jpegblip";
        out += "\\picw" + std::to_string(pic.pixelWidth) + "\\pich" + std::to_string(pic.pixelHeight);
        // Goal sizes are written only when both are positive.
        if (pic.width > 0 && pic.height > 0)
            out += "\\picwgoal" + std::to_string(pic.width) + "\\pichgoal" + std::to_string(pic.height);
        static constexpr char kHex[] = "0123456789abcdef";
        for (std::size_t i = 0; i < pic.data.size(); ++i) {
            // A CR LF goes before every 64 bytes of data, that is 128 hex digits.
            if (i % 64 == 0)
                out += "\r\n";
            const auto b = static_cast<unsigned char>(pic.data[i]);
            // Each byte becomes two lowercase hex digits, high nibble first.
            out.push_back(kHex[b >> 4]);
            out.push_back(kHex[b & 15]);
        }
        out += "}";
    }

    static void WriteIndents(std::string& out, const Paragraph& p) {
        const std::pair<const char*, int> values[] = {{"\\fi", p.firstIndent}, {"\\li", p.leftIndent},
                                                      {"\\ri", p.rightIndent}, {"\\sb", p.spaceBefore},
                                                      {"\\sa", p.spaceAfter}};
        for (const auto& [word, value] : values)
            if (value != 0)
                out += word + std::to_string(value);
    }

    // The label as text every reader shows (\pntext) and the numbering behind it (\pn).
    static void WriteNumbering(std::string& out, const Paragraph& p, int number) {
        // A paragraph with neither a list kind nor label text writes nothing.
        if (p.list.kind == ListKind::None && p.listText.empty())
            return;
        // Stored label text wins; otherwise DefaultListLabel builds a label from the kind and the
        // counter's number.
        const std::u16string label = p.listText.empty() ? DefaultListLabel(p.list.kind, number) : p.listText;
        out += "{\\pntext\\f0 ";
        AppendText(out, label, false);
        out += "}";
        std::u16string mark = label;
        // Trailing tabs and spaces are stripped so that the mark is the visible part: "3.\t" gives
        // "3.".
        while (!mark.empty() && (mark.back() == u'\t' || mark.back() == u' '))
            mark.pop_back();
        // A label without a mark would be numbered anew by the reader: it stays text only.
        if (p.list.kind == ListKind::None || mark.find_first_not_of(u" \t") == std::u16string::npos)
            return;
        // A bullet stores its mark as the text before the number.
        if (p.list.kind == ListKind::Bullet) {
            out += "{\\*\\pn\\pnlvlblt\\pnf0\\pnindent0{\\pntxtb ";
            AppendText(out, mark.empty() ? u"\u2022" : mark, false);
            out += "}}";
        } else {
            // kKinds is indexed by the integer value of ListKind, so its order must follow the
            // enum's order.
            static constexpr const char* kKinds[] = {"", "", "\\pndec", "\\pnucltr", "\\pnlcltr", "\\pnucrm", "\\pnlcrm"};
            // The text around the number, so that a reader that numbers by itself writes "(1)" too.
            const std::u16string digits = ListNumberText(p.list.kind, number);
            // The number's text is looked up in the mark to split it: "(3)" with digits "3" gives
            // before "(" and after ")". When the number is not found, before is empty and after
            // becomes ".".
            const std::size_t at = mark.find(digits);
            const std::u16string before = at == std::u16string::npos ? u"" : mark.substr(0, at);
            const std::u16string after = at == std::u16string::npos ? u"." : mark.substr(at + digits.size());
            // \pnstart carries the list's start value.
            out += "{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart" + std::to_string(p.list.start) +
                   kKinds[static_cast<int>(p.list.kind)];
            // Empty before and after texts are left out.
            if (!before.empty()) {
                out += "{\\pntxtb ";
                AppendText(out, before, false);
                out += "}";
            }
            if (!after.empty()) {
                out += "{\\pntxta ";
                AppendText(out, after, false);
                out += "}";
            }
            out += "}";
        }
        // No \\ilvl: without a list table other readers take it for a new list. The level is
        // told by the indent, as the editor writes it.
    }

    // A row's definition: the right edge of each of its cells, as read or spread evenly.
    static void WriteRowStart(std::string& out, const RtfDocument& doc, std::size_t first) {
        // Counts the cells of the row that starts at first. Each table paragraph with a cell or
        // row end is one cell, and the count stops at the row end or at the first paragraph
        // outside the table.
        std::size_t cells = 0;
        std::size_t last = first;
        for (; last < doc.paragraphs.size() && doc.paragraphs[last].inTable; ++last) {
            if (doc.paragraphs[last].cellEnd != CellEnd::None)
                ++cells;
            if (doc.paragraphs[last].cellEnd == CellEnd::Row)
                break;
        }
        std::vector<int> rights;
        // The stored edges come from the row's last paragraph.
        if (last < doc.paragraphs.size())
            rights = doc.paragraphs[last].cellRights;
        // When the row ran off the end of the document, the edge count differs from the cell
        // count, or there are no cells, the edges are spread evenly instead.
        if (rights.size() != cells || cells == 0) {
            rights.clear();
            const std::size_t n = std::max<std::size_t>(cells, 1);
            // The even spread covers 9000 twips: three cells give 3000, 6000 and 9000, and zero
            // cells are treated as one cell at 9000.
            for (std::size_t k = 1; k <= n; ++k)
                rights.push_back(static_cast<int>(k * 9000 / n));
        }
        // Every row is written with the same cell gap, 108.
        out += "\\trowd\\trgaph108";
        for (int r : rights)
            out += "\\cellx" + std::to_string(r);
        out += "\r\n";
    }

    static void AppendFieldArgument(std::string& out, const std::u16string& link) {
        // Double quotes are dropped because the target sits inside a quoted HYPERLINK argument;
        // the rest is escaped as text.
        std::u16string safe;
        for (char16_t c : link)
            if (c != u'"')
                safe.push_back(c);
        AppendText(out, safe, false);
    }

    std::vector<std::u16string> m_fonts;
    std::vector<ColourRef> m_colours;
    // Look-ups by value, so a document with many fonts or colours is not quadratic to write.
    std::unordered_map<std::u16string, std::size_t> m_fontIndex;
    std::unordered_map<ColourRef, std::size_t> m_colourIndex;
    CharFormat m_state;
};

} // namespace

std::string WriteRtf(const RtfDocument& doc, const std::u16string& defaultFace) {
    // Each call uses a fresh Writer, whose tables come from this document alone.
    return Writer(doc, defaultFace).Write(doc);
}

std::u16string WriteRtfBody(const RtfDocument& doc, const std::u16string& defaultFace) {
    const std::string rtf = WriteRtf(doc, defaultFace);
    // Each byte of the result widens to one char16_t.
    return std::u16string(rtf.begin(), rtf.end());
}

} // namespace hl
