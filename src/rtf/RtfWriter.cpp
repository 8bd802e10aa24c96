#include "RtfWriter.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace hl {

namespace {

// Plain ASCII goes out as it is; everything else as \uN? (N signed 16-bit, '?' the fallback).
void AppendText(std::string& out, const std::u16string& text, bool inTable) {
    for (char16_t c : text) {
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
        m_fonts.push_back(defaultFace);
        m_fontIndex.emplace(defaultFace, 0);
        for (const Paragraph& p : doc.paragraphs)
            for (const TextRun& r : p.runs) {
                FontIndex(r.format.face);
                ColourIndex(r.format.colour);
                ColourIndex(r.format.background);
            }
    }

    std::string Write(const RtfDocument& doc) {
        std::string body;
        m_state = CharFormat{};
        m_state.face = m_fonts[0];
        m_state.halfPoints = 20;
        body += "\\viewkind4\\uc1\\pard\\f0\\fs20 ";
        for (const Paragraph& p : doc.paragraphs) {
            body += "\\pard";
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
            body.push_back(' ');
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
                for (; i < p.runs.size() && p.runs[i].format.link == link; ++i)
                    WriteRun(body, p.runs[i]);
                body += "}}}";
                m_state = outside;
            }
            body += "\\par\r\n";
        }

        std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
        for (std::size_t i = 0; i < m_fonts.size(); ++i) {
            out += "{\\f" + std::to_string(i) + "\\fnil\\fcharset0 ";
            AppendText(out, m_fonts[i], true);
            out += ";}";
        }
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
        if (face.empty())
            return 0;
        const auto [it, added] = m_fontIndex.emplace(face, m_fonts.size());
        if (added)
            m_fonts.push_back(face);
        return it->second;
    }

    // Index in the colour table; 0 is the automatic colour.
    std::size_t ColourIndex(ColourRef c) {
        if (c == kAutoColour)
            return 0;
        c &= 0xFFFFFFu;
        const auto [it, added] = m_colourIndex.emplace(c, m_colours.size() + 1);
        if (added)
            m_colours.push_back(c);
        return it->second;
    }

    // Writes only what changed since the previous run, then the text.
    void WriteRun(std::string& out, const TextRun& run) {
        const CharFormat& f = run.format;
        std::string words;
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
        if (!words.empty()) {
            out += words;
            out.push_back(' ');
        }
        m_state = f;
        m_state.face = face;
        AppendText(out, run.text, false);
    }

    static void AppendFieldArgument(std::string& out, const std::u16string& link) {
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
    return Writer(doc, defaultFace).Write(doc);
}

std::u16string WriteRtfBody(const RtfDocument& doc, const std::u16string& defaultFace) {
    const std::string rtf = WriteRtf(doc, defaultFace);
    return std::u16string(rtf.begin(), rtf.end());
}

} // namespace hl
