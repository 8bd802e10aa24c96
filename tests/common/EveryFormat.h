#pragma once

#include <string>

#include "rtf/RtfDocument.h"

namespace hl::test {

// A run in the editor's default format (Tahoma, 10 points), changed by `change` if given.
inline TextRun Run(std::u16string text, void (*change)(CharFormat&) = nullptr) {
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

} // namespace hl::test
