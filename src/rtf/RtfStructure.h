#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "RtfDocument.h"

// What the RTF reader keeps of a document's structure beyond its text: paragraph properties,
// paragraph numbering and pictures. Internal to the reader.
namespace hl::rtf {

// Paragraph properties beyond the alignment, as the group sets them.
struct ParaState {
    // Kept small: every group copies it. Indents are clamped to +-22 inches, which 16 bits hold.
    std::int16_t firstIndent = 0;
    std::int16_t leftIndent = 0;
    std::int16_t rightIndent = 0;
    std::int16_t spaceBefore = 0;
    std::int16_t spaceAfter = 0;
    bool inTable = false;
    std::int8_t ilvl = 0;
    int ls = 0;  // list override (\ls), 0 none
    int pn = -1; // index of the paragraph's \pn numbering, -1 none
};

// Legacy paragraph numbering (\pn).
struct PnDef {
    ListKind kind = ListKind::None;
    bool bullet = false;
    int level = 0; // 0: from \ilvl
    int start = 1;
    std::u16string before;
    std::u16string after;
};

// A picture being read: its control words, then its hex digits or binary bytes.
class PictureReader {
public:
    void Word(char16_t code, int value);
    void Hex(int digit) {
        if (m_pic.kind == Picture::Kind::Opaque)
            return; // kept as its RTF text
        if (m_nibble < 0) {
            m_nibble = digit;
        } else {
            m_pic.data.push_back(static_cast<char>(m_nibble * 16 + digit));
            m_nibble = -1;
        }
    }
    void Byte(char b) {
        if (m_pic.kind != Picture::Kind::Opaque)
            m_pic.data.push_back(b);
    }
    bool IsOpaque() const { return m_pic.kind == Picture::Kind::Opaque; }
    // The picture read, given the RTF text of its group.
    std::shared_ptr<Picture> Finish(std::string source);

private:
    Picture m_pic{Picture::Kind::Opaque};
    bool m_known = false;
    int m_nibble = -1;
    int m_scaleX = 100;
    int m_scaleY = 100;
};

// A \pn... word into the numbering being read.
void PnWord(PnDef& pn, char16_t code, bool hasParam, int value);

// The kind of list a label such as "3.", "b)", "iv." or a bullet belongs to.
ListKind KindOfLabel(const std::u16string& label);

// The numbering of a paragraph, from its \pn or from its \ls and label.
ListFormat ListOf(const ParaState& para, const std::vector<PnDef>& pnDefs, const std::u16string& label);

// The label paragraph numbering shows for item `number`: "1.\t", "(iv)\t", a bullet and a tab.
std::u16string PnLabel(const PnDef& pn, ListKind kind, int number);

// The properties of a paragraph, as a paragraph without runs.
hl::Paragraph ParagraphProps(ParaAlign align, const ParaState& para, CellEnd end);

} // namespace hl::rtf
