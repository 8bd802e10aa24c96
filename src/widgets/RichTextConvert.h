#pragma once

#include <QColor>
#include <QFont>
#include <QTextCharFormat>

#include "rtf/RtfDocument.h"

class QTextDocument;

namespace hl {

// A colour of the codec as Qt's, and back from a format's brush property (kAutoColour when the
// format sets none).
QColor ToQColor(ColourRef colour);
ColourRef FromBrush(const QTextCharFormat& format, QTextFormat::Property property);

// Between the codec's documents and Qt's. Formats the codec does not know (images, tables, lists)
// are flattened to their text when read back.
QTextCharFormat ToQtFormat(const CharFormat& format);
CharFormat FromQtFormat(const QTextCharFormat& format, const QFont& defaultFont);

// Replaces the whole content of `target`.
void DocumentToQt(const RtfDocument& doc, QTextDocument* target);
RtfDocument QtToDocument(const QTextDocument* source);

// A plain body as a document of the default format: one paragraph per line.
RtfDocument PlainToDocument(const std::u16string& text, const CharFormat& format);

} // namespace hl
