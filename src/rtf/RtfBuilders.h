#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "RtfDocument.h"

// What the RTF reader builds from the text it reads: plain text only, or a document of formatted
// runs. Internal to the reader.
namespace hl::rtf {

// Builds the visible text only. It writes into a buffer it grows itself, so that appending a
// character is a store and a compare, not a call.
class PlainBuilder {
public:
    static constexpr bool kWantsFormat = false;

    explicit PlainBuilder(std::size_t sizeHint) { m_out.reserve(sizeHint / 2); }
    void Format(const CharFormat&) {}
    // Copies the characters from p on while isText says they are text as they stand, and returns
    // where it stopped: scanning and copying in one pass. copyBlocks(p, stop, out) may first copy
    // whole blocks of text faster, leaving p and out after what it copied; it may write up to
    // (stop - p) characters at out, even past what it copies.
    template <class Ch, class IsText, class CopyBlocks>
    const Ch* TextFrom(const Ch* p, const Ch* end, IsText isText, CopyBlocks copyBlocks) {
        while (true) {
            const std::size_t room = m_out.size() - m_len;
            const Ch* stop = static_cast<std::size_t>(end - p) > room ? p + room : end;
            char16_t* const begin = m_out.data() + m_len;
            char16_t* out = begin;
            copyBlocks(p, stop, out);
            while (p < stop && isText(*p))
                *out++ = static_cast<char16_t>(*p++);
            m_len += static_cast<std::size_t>(out - begin);
            if (p != stop || p == end)
                break;
            Grow(1);
        }
        m_endedWithPar = false;
        return p;
    }
    void Char(char16_t c) {
        Put(c == kLineBreak ? u'\n' : c);
        m_endedWithPar = false;
    }
    void ListText(const std::u16string& label) {
        for (char16_t c : label)
            Put(c == kLineBreak ? u'\n' : c);
        m_endedWithPar = false;
    }
    // A picture or hidden text shows no text, but its paragraph is one.
    void Picture(std::shared_ptr<const hl::Picture>, const CharFormat&) { m_endedWithPar = false; }
    void Invisible() { m_endedWithPar = false; }
    void EndParagraph(const Paragraph&) {
        Put(u'\n');
        m_endedWithPar = true;
    }
    void EndRow(const std::vector<int>&) {}
    // The paragraph mark that closes the document opens no new paragraph.
    void Finish(const Paragraph&) {
        if (m_endedWithPar)
            --m_len;
    }
    std::u16string Take() {
        m_out.resize(m_len);
        return std::move(m_out);
    }

private:
    void Put(char16_t c) {
        if (m_len == m_out.size())
            Grow(1);
        m_out[m_len++] = c;
    }
    // The room is cleared a little at a time, just ahead of the writing, not all at once; the
    // string doubles its capacity when it runs out.
    [[gnu::noinline]] void Grow(std::size_t n) {
        m_out.resize(std::max(m_len + n, std::min(m_out.size() + kChunk, m_out.capacity())));
    }

    static constexpr std::size_t kChunk = 8192;

    std::u16string m_out; // m_len characters written, the rest room to write in
    std::size_t m_len = 0;
    bool m_endedWithPar = false;
};

// Builds paragraphs of formatted runs.
class DocBuilder {
public:
    static constexpr bool kWantsFormat = true;

    explicit DocBuilder(std::size_t) {}
    void Format(const CharFormat& f) {
        if (f == m_format)
            return;
        FlushRun();
        m_format = f;
    }
    template <class Ch> void Ascii(const Ch* s, std::size_t n) {
        m_buf.append(s, s + n);
        m_endedWithPar = false;
    }
    void Char(char16_t c) {
        m_buf.push_back(c);
        m_endedWithPar = false;
    }
    void ListText(const std::u16string& label) {
        m_para.listText = label;
        m_endedWithPar = false;
    }
    void Picture(std::shared_ptr<const hl::Picture> picture, const CharFormat& format) {
        FlushRun();
        m_para.runs.push_back(TextRun{std::u16string(1, kObjectChar), format, std::move(picture)});
        m_endedWithPar = false;
    }
    // `props` carries everything of the paragraph but its runs and label.
    void EndParagraph(const Paragraph& props) {
        FlushRun();
        Push(props);
        m_endedWithPar = true;
    }
    // Marks the last cell read as the end of its row.
    void EndRow(const std::vector<int>& cellRights) {
        if (m_doc.paragraphs.empty() || m_doc.paragraphs.back().cellEnd != CellEnd::Cell)
            return;
        m_doc.paragraphs.back().cellEnd = CellEnd::Row;
        m_doc.paragraphs.back().cellRights = cellRights;
    }
    void Finish(const Paragraph& props) {
        FlushRun();
        if (!m_endedWithPar)
            Push(props);
    }
    RtfDocument Take() { return std::move(m_doc); }

private:
    void Push(const Paragraph& props) {
        Paragraph p = props;
        p.runs = std::move(m_para.runs);
        p.listText = std::move(m_para.listText);
        m_doc.paragraphs.push_back(std::move(p));
        m_para = hl::Paragraph{};
    }

    void FlushRun() {
        if (m_buf.empty())
            return;
        if (!m_para.runs.empty() && m_para.runs.back().format == m_format && !m_para.runs.back().picture)
            m_para.runs.back().text += m_buf;
        else
            m_para.runs.push_back(TextRun{m_buf, m_format});
        m_buf.clear();
    }

    RtfDocument m_doc;
    Paragraph m_para;
    CharFormat m_format;
    std::u16string m_buf;
    bool m_endedWithPar = false;
};

} // namespace hl::rtf
