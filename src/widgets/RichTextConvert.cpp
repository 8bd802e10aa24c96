#include "widgets/RichTextConvert.h"

#include <QColor>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

namespace hl {

namespace {

Qt::Alignment ToQtAlign(ParaAlign a) {
    switch (a) {
    case ParaAlign::Center:
        return Qt::AlignHCenter;
    case ParaAlign::Right:
        return Qt::AlignRight;
    case ParaAlign::Justify:
        return Qt::AlignJustify;
    case ParaAlign::Left:
        break;
    }
    return Qt::AlignLeft;
}

ParaAlign FromQtAlign(Qt::Alignment a) {
    if (a & Qt::AlignHCenter)
        return ParaAlign::Center;
    if (a & (Qt::AlignRight | Qt::AlignTrailing))
        return ParaAlign::Right;
    if (a & Qt::AlignJustify)
        return ParaAlign::Justify;
    return ParaAlign::Left;
}

// Paragraph ends inside a run would split it into blocks; they stay line breaks.
QString RunText(const std::u16string& text) {
    QString s = QString::fromStdU16String(text);
    for (QChar& c : s)
        if (c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator)
            c = QChar(kLineBreak);
    return s;
}

} // namespace

QColor ToQColor(ColourRef c) {
    return QColor(static_cast<int>(RedOf(c)), static_cast<int>(GreenOf(c)), static_cast<int>(BlueOf(c)));
}

ColourRef FromBrush(const QTextCharFormat& f, QTextFormat::Property property) {
    if (!f.hasProperty(property))
        return kAutoColour;
    const QBrush brush = f.brushProperty(property);
    if (brush.style() == Qt::NoBrush)
        return kAutoColour;
    const QColor c = brush.color();
    return MakeColour(static_cast<unsigned>(c.red()), static_cast<unsigned>(c.green()),
                      static_cast<unsigned>(c.blue()));
}

QTextCharFormat ToQtFormat(const CharFormat& format) {
    QTextCharFormat f;
    if (!format.face.empty())
        f.setFontFamilies({QString::fromStdU16String(format.face)});
    f.setFontPointSize(format.halfPoints / 2.0);
    f.setFontWeight(format.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(format.italic);
    f.setFontUnderline(format.underline);
    f.setFontStrikeOut(format.strike);
    if (format.colour != kAutoColour)
        f.setForeground(ToQColor(format.colour));
    if (format.background != kAutoColour)
        f.setBackground(ToQColor(format.background));
    if (!format.link.empty()) {
        f.setAnchor(true);
        f.setAnchorHref(QString::fromStdU16String(format.link));
    }
    return f;
}

CharFormat FromQtFormat(const QTextCharFormat& f, const QFont& defaultFont) {
    CharFormat out;
    QString face;
    if (f.hasProperty(QTextFormat::FontFamilies))
        face = f.fontFamilies().toStringList().value(0);
    if (face.isEmpty())
        face = defaultFont.family();
    out.face = face.toStdU16String();
    const double points =
        f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : defaultFont.pointSizeF();
    out.halfPoints = std::max(1, static_cast<int>(std::lround(points * 2)));
    const int weight = f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() : defaultFont.weight();
    out.bold = weight >= QFont::DemiBold;
    out.italic = f.hasProperty(QTextFormat::FontItalic) ? f.fontItalic() : defaultFont.italic();
    out.underline = f.fontUnderline();
    out.strike = f.fontStrikeOut();
    out.colour = FromBrush(f, QTextFormat::ForegroundBrush);
    out.background = FromBrush(f, QTextFormat::BackgroundBrush);
    if (f.isAnchor() && !f.anchorHref().isEmpty())
        out.link = f.anchorHref().toStdU16String();
    return out;
}

void DocumentToQt(const RtfDocument& doc, QTextDocument* target) {
    target->clear();
    QTextCursor cursor(target);
    cursor.beginEditBlock();
    bool first = true;
    for (const Paragraph& p : doc.paragraphs) {
        QTextBlockFormat block;
        block.setAlignment(ToQtAlign(p.align));
        // An empty paragraph keeps the format of its first run, so it shows at the right height.
        const QTextCharFormat paraFormat = p.runs.empty() ? QTextCharFormat() : ToQtFormat(p.runs[0].format);
        if (first) {
            cursor.setBlockFormat(block);
            cursor.setBlockCharFormat(paraFormat);
            first = false;
        } else {
            cursor.insertBlock(block, paraFormat);
        }
        for (const TextRun& run : p.runs)
            cursor.insertText(RunText(run.text), ToQtFormat(run.format));
    }
    cursor.endEditBlock();
}

RtfDocument QtToDocument(const QTextDocument* source) {
    RtfDocument doc;
    const QFont defaultFont = source->defaultFont();
    for (QTextBlock block = source->begin(); block.isValid(); block = block.next()) {
        Paragraph p;
        p.align = FromQtAlign(block.blockFormat().alignment());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            std::u16string text;
            for (const QChar c : fragment.text()) {
                // Objects (images) and table frame marks have no text of their own.
                if (c == QChar::ObjectReplacementCharacter || c.unicode() == 0xFDD0 || c.unicode() == 0xFDD1)
                    continue;
                text.push_back(c.unicode());
            }
            if (text.empty())
                continue;
            CharFormat format = FromQtFormat(fragment.charFormat(), defaultFont);
            if (!p.runs.empty() && p.runs.back().format == format)
                p.runs.back().text += text;
            else
                p.runs.push_back({std::move(text), std::move(format)});
        }
        doc.paragraphs.push_back(std::move(p));
    }
    if (doc.paragraphs.empty())
        doc.paragraphs.emplace_back();
    return doc;
}

RtfDocument PlainToDocument(const std::u16string& text, const CharFormat& format) {
    RtfDocument doc;
    Paragraph p;
    std::u16string line;
    auto endLine = [&] {
        if (!line.empty())
            p.runs.push_back({std::move(line), format});
        line.clear();
        doc.paragraphs.push_back(std::move(p));
        p = Paragraph{};
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\r') {
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            endLine();
        } else if (c == u'\n' || c == 0x2029) {
            endLine();
        } else {
            line.push_back(c);
        }
    }
    endLine();
    return doc;
}

} // namespace hl
