/*
 * Builds sample documents that cover each character format and structure the editor keeps, for
 * tests to compare, and teaches GoogleTest to print a document when an assertion fails. PrintTo
 * lives in hl beside RtfDocument, so argument-dependent lookup finds it. Run gives a run in the
 * default format, and EveryFormat and EveryStructure build their paragraphs from it. TinyPng
 * supplies the bytes of the one real picture.
 */
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "rtf/RtfDocument.h"

namespace hl {

// Shows a document in test failures: one line per paragraph, its properties and its runs.
inline void PrintTo(const RtfDocument& doc, std::ostream* os) {
    // Printable ASCII is written as is, anything else as hex code units in angle brackets. A tab
    // gives "<9>", U+2028 gives "<2028>", and the emoji gives two surrogate units. std::dec
    // restores decimal for the numbers that follow.
    auto text = [os](const std::u16string& t) {
        for (char16_t c : t) {
            if (c >= 0x20 && c < 0x7F)
                *os << static_cast<char>(c);
            else
                *os << "<" << std::hex << static_cast<int>(c) << std::dec << ">";
        }
    };
    // Each paragraph starts on its own indented line, so the dump begins below the assertion's
    // message.
    for (const Paragraph& p : doc.paragraphs) {
        *os << "\n  [align " << int(p.align) << " fi " << p.firstIndent << " li " << p.leftIndent << " ri "
            << p.rightIndent << " sb " << p.spaceBefore << " sa " << p.spaceAfter << " list " << int(p.list.kind)
            << "/" << p.list.level << "/" << p.list.start << " label '";
        text(p.listText);
        *os << "' table " << p.inTable << " end " << int(p.cellEnd) << " cells " << p.cellRights.size() << "]";
        for (const TextRun& r : p.runs) {
            *os << " {";
            text(r.text);
            const CharFormat& f = r.format;
            *os << " |";
            text(f.face);
            *os << " " << f.halfPoints << (f.bold ? " b" : "") << (f.italic ? " i" : "") << (f.underline ? " u" : "")
                << (f.strike ? " s" : "") << " c" << f.colour << " bg" << f.background << " v" << int(f.vertical)
                << (f.hidden ? " hidden" : "");
            // Only picture runs carry a picture; the pointer is null for plain text.
            if (r.picture)
                *os << " pict " << int(r.picture->kind) << " " << r.picture->data.size() << "B "
                    << r.picture->pixelWidth << "x" << r.picture->pixelHeight << " " << r.picture->width << "x"
                    << r.picture->height;
            *os << "}";
        }
    }
}

} // namespace hl

namespace hl::test {

// A run in the editor's default format (Tahoma, 10 points), changed by `change` if given.
inline TextRun Run(std::u16string text, void (*change)(CharFormat&) = nullptr) {
    // halfPoints counts half points, so 20 is 10 points. change is a plain function pointer, which
    // is why every lambda passed here captures nothing.
    CharFormat f;
    f.face = u"Tahoma";
    f.halfPoints = 20;
    if (change)
        change(f);
    return {std::move(text), f};
}

// Every character format the editor offers, two alignments, text outside ASCII and the
// Basic Multilingual Plane, a tab and a line break.
inline RtfDocument EveryFormat() {
    // The braces fill Paragraph's first two members in order, alignment then runs; the rest keep
    // their defaults.
    RtfDocument doc;
    doc.paragraphs.push_back({ParaAlign::Left,
                              {Run(u"plain "), Run(u"bold", [](CharFormat& f) { f.bold = true; }),
                               Run(u" italic", [](CharFormat& f) { f.italic = true; }),
                               Run(u" under", [](CharFormat& f) { f.underline = true; }),
                               Run(u" 8pt", [](CharFormat& f) { f.halfPoints = 16; }),
                               Run(u" 12pt", [](CharFormat& f) { f.halfPoints = 24; }),
                               Run(u" struck", [](CharFormat& f) { f.strike = true; })}});
    doc.paragraphs.push_back(
        {ParaAlign::Center,
         {Run(u"red", [](CharFormat& f) { f.colour = MakeColour(255, 0, 0); }),
          Run(u" on gold", [](CharFormat& f) { f.background = MakeColour(255, 215, 0); }),
          Run(u" Привет 😀\ttab\u2028line", [](CharFormat& f) { f.face = u"Courier New"; })}});
    return doc;
}


// A 2 x 2 red PNG.
inline std::string TinyPng() {
    static const char bytes[] = "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x02\x08\x02"
                          "\x00\x00\x00\xfd\xd4\x9a\x73\x00\x00\x00\x10\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\x00\x44\x0c"
                          "\x10\x0a\x00\x1f\xee\x03\xfd\x8b\x5f\x14\xd4\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";
    // sizeof counts the literal's closing null, hence the -1. The length-taking constructor keeps
    // the embedded zero bytes that a plain char pointer would stop at.
    return std::string(bytes, sizeof bytes - 1);
}

// What the editor keeps beyond character formats: a numbered list with a nested bullet, indents and
// spacing, super- and subscript, hidden text, a 2 x 2 table, a PNG and an opaque picture.
inline RtfDocument EveryStructure() {
    RtfDocument doc;
    // Appends a paragraph and returns it. The reference holds only until the next append, so each
    // one below is filled before para is called again.
    auto para = [&doc](std::vector<TextRun> runs) -> Paragraph& {
        doc.paragraphs.emplace_back();
        doc.paragraphs.back().runs = std::move(runs);
        return doc.paragraphs.back();
    };
    // Level 1 gives a left indent of 720 and level 2 gives 1080. The first indent of -360 lets the
    // label hang to the left of the text.
    auto item = [&](const char16_t* text, ListKind kind, int level, const char16_t* label) {
        Paragraph& p = para({Run(text)});
        // Kind, level, then start number, the order PrintTo shows them.
        p.list = {kind, level, 1};
        p.listText = label;
        p.leftIndent = 360 * (level + 1);
        p.firstIndent = -360;
    };
    item(u"first", ListKind::Decimal, 1, u"1.\t");
    item(u"nested", ListKind::Bullet, 2, u"\u2022\t");
    item(u"second", ListKind::Decimal, 1, u"2.\t");
    Paragraph& indented = para({Run(u"indented")});
    indented.firstIndent = 360;
    indented.leftIndent = 1440;
    indented.rightIndent = 720;
    indented.spaceBefore = 120;
    indented.spaceAfter = 240;
    para({Run(u"E=mc"), Run(u"2", [](CharFormat& f) { f.vertical = VertAlign::Super; }), Run(u" H"),
          Run(u"2", [](CharFormat& f) { f.vertical = VertAlign::Sub; }), Run(u"O"),
          Run(u" secret", [](CharFormat& f) { f.hidden = true; })});
    // Four cell paragraphs in the order a1, b1, a2, b2. Column a ends a cell, and column b ends
    // the row and alone carries the right edges 2000 and 4000.
    for (const char16_t* row : {u"1", u"2"}) {
        for (const char16_t* column : {u"a", u"b"}) {
            Paragraph& cell = para({Run(std::u16string(column) + row)});
            cell.inTable = true;
            cell.cellEnd = column[0] == u'a' ? CellEnd::Cell : CellEnd::Row;
            if (cell.cellEnd == CellEnd::Row)
                cell.cellRights = {2000, 4000};
        }
    }
    auto png = std::make_shared<Picture>();
    png->data = TinyPng();
    png->pixelWidth = png->pixelHeight = 2;
    png->width = png->height = 300;
    auto opaque = std::make_shared<Picture>();
    // The opaque picture keeps its raw RTF group as its data.
    opaque->kind = Picture::Kind::Opaque;
    opaque->data = "{\\pict\\wmetafile8\\picw10\\pich10 0100ff}";
    opaque->pixelWidth = opaque->pixelHeight = 10;
    // A picture run's text is the single object character; the picture itself hangs on the run's
    // pointer.
    TextRun pngRun = Run(std::u16string(1, kObjectChar));
    pngRun.picture = png;
    TextRun opaqueRun = Run(std::u16string(1, kObjectChar));
    opaqueRun.picture = opaque;
    para({pngRun, Run(u" pictures "), opaqueRun});
    return doc;
}

} // namespace hl::test
