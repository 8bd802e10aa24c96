#pragma once

#include <string>

#include "RtfDocument.h"

namespace hl {

// Standard RTF that other programs read: {\rtf1\ansi\ansicpg1252\deff0, a font table (font 0 is
// defaultFace), a colour table, \uc1 with \uN? for every character outside printable ASCII and
// one \par per paragraph. The result is pure ASCII.
std::string WriteRtf(const RtfDocument& doc, const std::u16string& defaultFace = u"Tahoma");

// The same as a body string (one character per byte).
std::u16string WriteRtfBody(const RtfDocument& doc, const std::u16string& defaultFace = u"Tahoma");

} // namespace hl
