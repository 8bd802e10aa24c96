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

// Hidden text (\v) in the editor: shown, and marked with this property so it is written back hidden.
inline constexpr int kHiddenTextProperty = QTextFormat::UserProperty + 1;

// Between the codec's documents and Qt's: character formats, paragraph indents and spacing, lists
// (QTextList), tables (QTextTable) and pictures (images carrying their original bytes; a picture
// Qt cannot draw shows as a placeholder and is written back as it came).
QTextCharFormat ToQtFormat(const CharFormat& format);
CharFormat FromQtFormat(const QTextCharFormat& format, const QFont& defaultFont);

// Replaces the whole content of `target`.
void DocumentToQt(const RtfDocument& doc, QTextDocument* target);
RtfDocument QtToDocument(const QTextDocument* source);

// A plain body as a document of the default format: one paragraph per line.
RtfDocument PlainToDocument(const std::u16string& text, const CharFormat& format);

} // namespace hl
