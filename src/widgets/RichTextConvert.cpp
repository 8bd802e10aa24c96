/*
 * Converts note bodies between the RtfDocument model and Qt's QTextDocument, in both directions.
 * ToQtFormat and FromQtFormat map character formats, and ToQtBlock maps paragraph indents and
 * spacing. QtWriter walks the paragraphs once with a single cursor, building lists and turning
 * runs of table paragraphs into QTextTables. QtToDocument reads the blocks back into paragraphs
 * and then passes the result to LabelLists. Data Qt has no field for, such as a picture's own
 * bytes, a list's start number or the filler blocks around tables, travels in user properties of
 * the formats so that it survives the round trip.
 */
#include "widgets/RichTextConvert.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <array>
#include <cmath>

#include "rtf/ListNumbers.h"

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

// Centre is tested before right, so a mask that holds both counts as centred. Anything not matched
// falls to Left.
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
    // A missing property and a brush with no style both mean the automatic colour, so they read
    // back the same.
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
    // An empty face sets no family, which leaves the document's default font to decide.
    if (!format.face.empty())
        f.setFontFamilies({QString::fromStdU16String(format.face)});
    // Half points become points, so 21 gives 10.5.
    f.setFontPointSize(format.halfPoints / 2.0);
    f.setFontWeight(format.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(format.italic);
    f.setFontUnderline(format.underline);
    f.setFontStrikeOut(format.strike);
    // The automatic colour sets no brush, and that is how FromBrush and the highlighter recognise
    // it.
    if (format.colour != kAutoColour)
        f.setForeground(ToQColor(format.colour));
    if (format.background != kAutoColour)
        f.setBackground(ToQColor(format.background));
    if (!format.link.empty()) {
        f.setAnchor(true);
        f.setAnchorHref(QString::fromStdU16String(format.link));
    }
    if (format.vertical != VertAlign::Normal)
        f.setVerticalAlignment(format.vertical == VertAlign::Super ? QTextCharFormat::AlignSuperScript
                                                                   : QTextCharFormat::AlignSubScript);
    if (format.hidden) {
        // The editor shows hidden text, marked with a dotted underline, so that it can be edited.
        f.setProperty(kHiddenTextProperty, true);
        // The dotted style is set only on text that is not already underlined. Qt's fontUnderline
        // reports true only for a single underline, so the dotted mark reads back as no underline.
        if (!format.underline)
            f.setUnderlineStyle(QTextCharFormat::DotLine);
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
    // At least 1 half point. 10.5 points gives 21, and a size that rounds to 0 still gives 1.
    out.halfPoints = std::max(1, static_cast<int>(std::lround(points * 2)));
    const int weight = f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() : defaultFont.weight();
    // DemiBold and heavier weights count as bold.
    out.bold = weight >= QFont::DemiBold;
    // Italic falls back to the default font when the format has no value of its own; underline and
    // strike-out do not fall back.
    out.italic = f.hasProperty(QTextFormat::FontItalic) ? f.fontItalic() : defaultFont.italic();
    out.underline = f.fontUnderline();
    out.strike = f.fontStrikeOut();
    out.colour = FromBrush(f, QTextFormat::ForegroundBrush);
    out.background = FromBrush(f, QTextFormat::BackgroundBrush);
    if (f.isAnchor() && !f.anchorHref().isEmpty())
        out.link = f.anchorHref().toStdU16String();
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        out.vertical = VertAlign::Super;
    else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        out.vertical = VertAlign::Sub;
    out.hidden = f.boolProperty(kHiddenTextProperty);
    return out;
}

namespace {

constexpr double kTwipsPerPixel = 15.0; // 1440 twips an inch, 96 pixels an inch
// These property numbers carry data that Qt keeps in the formats but never draws; the reader looks
// the data up under the same numbers.
constexpr int kPictureKindProperty = QTextFormat::UserProperty + 2;
constexpr int kPictureDataProperty = QTextFormat::UserProperty + 3;
constexpr int kPicturePixelsProperty = QTextFormat::UserProperty + 4;
constexpr int kListStartProperty = QTextFormat::UserProperty + 5;
constexpr int kOpaqueSizeProperty = QTextFormat::UserProperty + 6;
// Qt keeps a block before a table that starts the document and after one that ends it; such a block
// is no paragraph of the body while it stays empty.
constexpr int kFillerBlockProperty = QTextFormat::UserProperty + 7;

double ToPixels(int twips) {
    // 720 twips give 48 pixels.
    return twips / kTwipsPerPixel;
}

int ToTwips(double pixels) {
    // Rounded to whole twips, so 48 pixels give 720.
    return static_cast<int>(std::lround(pixels * kTwipsPerPixel));
}

QTextListFormat::Style ToQtListStyle(const ListFormat& list) {
    switch (list.kind) {
    case ListKind::Decimal:
        return QTextListFormat::ListDecimal;
    case ListKind::UpperLetter:
        return QTextListFormat::ListUpperAlpha;
    case ListKind::LowerLetter:
        return QTextListFormat::ListLowerAlpha;
    case ListKind::UpperRoman:
        return QTextListFormat::ListUpperRoman;
    case ListKind::LowerRoman:
        return QTextListFormat::ListLowerRoman;
    case ListKind::Bullet:
    case ListKind::None:
        break;
    }
    static constexpr QTextListFormat::Style kBullets[] = {QTextListFormat::ListDisc, QTextListFormat::ListCircle,
                                                          QTextListFormat::ListSquare};
    // Bullets cycle by level: level 1 gets a disc, 2 a circle, 3 a square and 4 a disc again. A
    // level below 1 counts as 1.
    return kBullets[static_cast<std::size_t>(std::max(list.level - 1, 0)) % 3];
}

ListKind FromQtListStyle(QTextListFormat::Style style) {
    switch (style) {
    case QTextListFormat::ListDecimal:
        return ListKind::Decimal;
    case QTextListFormat::ListUpperAlpha:
        return ListKind::UpperLetter;
    case QTextListFormat::ListLowerAlpha:
        return ListKind::LowerLetter;
    case QTextListFormat::ListUpperRoman:
        return ListKind::UpperRoman;
    case QTextListFormat::ListLowerRoman:
        return ListKind::LowerRoman;
    // Every other Qt style reads back as a bullet, whichever glyph it showed; on writing, the
    // level picks the glyph again.
    default:
        return ListKind::Bullet;
    }
}

// A stand-in for a picture the editor cannot draw (a metafile, a bitmap): a framed grey square.
QImage PlaceholderImage() {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(QColor(0xE0, 0xE0, 0xE0));
    QPainter painter(&image);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawRect(0, 0, 31, 31);
    painter.drawLine(0, 0, 31, 31);
    painter.drawLine(0, 31, 31, 0);
    return image;
}

void InsertPicture(QTextCursor& cursor, const Picture& pic, const QTextCharFormat& around) {
    QTextDocument* doc = cursor.document();
    // The counter is shared by every call in the process, so each picture gets a resource name of
    // its own (hlpicture:1, hlpicture:2 and so on), even across documents.
    static int pictures = 0;
    const QUrl name(QStringLiteral("hlpicture:%1").arg(++pictures));
    QImage image;
    // Opaque pictures are never decoded. Data that Qt cannot decode also ends up shown as the
    // placeholder.
    if (pic.kind != Picture::Kind::Opaque)
        image.loadFromData(reinterpret_cast<const uchar*>(pic.data.data()), static_cast<int>(pic.data.size()));
    if (image.isNull())
        image = PlaceholderImage();
    doc->addResource(QTextDocument::ImageResource, name, image);
    QTextImageFormat f;
    // The picture takes the run's character format, so that format reads back with it.
    f.merge(around);
    f.setName(name.toString());
    // The shown size comes from the twips: 1440 by 720 twips gives 96 by 48 pixels. An opaque
    // picture gets no size, so its placeholder keeps its 32 pixels, and its own size goes into
    // kOpaqueSizeProperty.
    if (pic.width > 0 && pic.height > 0 && pic.kind != Picture::Kind::Opaque) {
        f.setWidth(ToPixels(pic.width));
        f.setHeight(ToPixels(pic.height));
    }
    // The picture's own bytes travel with the character, so they are written back unchanged.
    f.setProperty(kPictureKindProperty, static_cast<int>(pic.kind));
    f.setProperty(kPictureDataProperty, QByteArray(pic.data.data(), static_cast<qsizetype>(pic.data.size())));
    f.setProperty(kPicturePixelsProperty, QSize(pic.pixelWidth, pic.pixelHeight));
    if (pic.kind == Picture::Kind::Opaque)
        f.setProperty(kOpaqueSizeProperty, QSize(pic.width, pic.height));
    cursor.insertImage(f);
}

std::shared_ptr<Picture> PictureOf(const QTextImageFormat& f, const QTextDocument* doc) {
    // Pictures inserted by InsertPicture give back their stored kind and bytes unchanged; any
    // other picture is re-encoded as PNG. Returns nullptr when no image can be found.
    auto pic = std::make_shared<Picture>();
    if (f.hasProperty(kPictureDataProperty)) {
        pic->kind = static_cast<Picture::Kind>(f.intProperty(kPictureKindProperty));
        const QByteArray data = f.property(kPictureDataProperty).toByteArray();
        pic->data.assign(data.constData(), static_cast<std::size_t>(data.size()));
        const QSize pixels = f.property(kPicturePixelsProperty).toSize();
        pic->pixelWidth = pixels.width();
        pic->pixelHeight = pixels.height();
        // An opaque picture returns with the size stored at insertion, not the placeholder's shown
        // size.
        if (pic->kind == Picture::Kind::Opaque) {
            const QSize shown = f.property(kOpaqueSizeProperty).toSize();
            pic->width = shown.width();
            pic->height = shown.height();
            return pic;
        }
    } else {
        // A picture that came in another way (pasted): stored as PNG.
        const QVariant res = doc->resource(QTextDocument::ImageResource, QUrl(f.name()));
        // The resource may be held as a QImage or as encoded bytes, so both are tried.
        QImage image = res.value<QImage>();
        if (image.isNull())
            image.loadFromData(res.toByteArray());
        if (image.isNull())
            return nullptr;
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        pic->kind = Picture::Kind::Png;
        pic->data.assign(png.constData(), static_cast<std::size_t>(png.size()));
        pic->pixelWidth = image.width();
        pic->pixelHeight = image.height();
    }
    // A shown size in pixels becomes twips, so 96 by 48 gives 1440 by 720. Without a shown size,
    // the Picture keeps its default size.
    if (f.width() > 0 && f.height() > 0) {
        pic->width = ToTwips(f.width());
        pic->height = ToTwips(f.height());
    }
    return pic;
}

QTextBlockFormat ToQtBlock(const Paragraph& p) {
    QTextBlockFormat block;
    block.setAlignment(ToQtAlign(p.align));
    // A list indents its items itself.
    if (p.list.kind == ListKind::None) {
        block.setLeftMargin(ToPixels(p.leftIndent));
        block.setTextIndent(ToPixels(p.firstIndent));
    }
    // Right indent and spacing apply to list items too.
    block.setRightMargin(ToPixels(p.rightIndent));
    block.setTopMargin(ToPixels(p.spaceBefore));
    block.setBottomMargin(ToPixels(p.spaceAfter));
    return block;
}

// Fills the paragraph that `cursor` stands in (made with `insertBlock` unless `reuse`).
class QtWriter {
public:
    // A cleared document still has one empty block, and the cursor starts in it.
    explicit QtWriter(QTextDocument* target) : m_cursor(target) {}

    // One edit block surrounds the whole load. Table paragraphs go to Table together, which
    // returns the index where ordinary paragraphs resume.
    void Run(const RtfDocument& doc) {
        m_cursor.beginEditBlock();
        for (std::size_t i = 0; i < doc.paragraphs.size();) {
            if (doc.paragraphs[i].inTable) {
                i = Table(doc, i);
                continue;
            }
            Para(doc.paragraphs[i++], true);
        }
        m_cursor.endEditBlock();
    }

private:
    // listsAllowed is false inside table cells, so paragraphs there never join or start a list.
    void Para(const Paragraph& p, bool listsAllowed) {
        const QTextBlockFormat block = ToQtBlock(p);
        // An empty paragraph keeps the format of its first run, so it shows at the right height.
        const QTextCharFormat paraFormat = p.runs.empty() ? QTextCharFormat() : ToQtFormat(p.runs[0].format);
        // A reused block (the document's first block, a table cell's, or the one after a table)
        // takes this paragraph's formats instead of a new block being inserted.
        if (m_reuse) {
            m_cursor.setBlockFormat(block);
            m_cursor.setBlockCharFormat(paraFormat);
            m_reuse = false;
        } else {
            m_cursor.insertBlock(block, paraFormat);
        }
        if (listsAllowed)
            List(p.list);
        for (const TextRun& run : p.runs) {
            if (run.picture)
                InsertPicture(m_cursor, *run.picture, ToQtFormat(run.format));
            else
                m_cursor.insertText(RunText(run.text), ToQtFormat(run.format));
        }
    }

    // Joins the current block to the list of its kind and level, or starts one.
    void List(const ListFormat& list) {
        // A paragraph outside a list forgets every open list, so a later list starts afresh
        // instead of continuing one.
        if (list.kind == ListKind::None) {
            m_lists.fill(nullptr);
            return;
        }
        const auto level = static_cast<std::size_t>(std::clamp(list.level, 1, 9) - 1);
        // Levels deeper than this one are forgotten, so after items at levels 1, 2, 1, 2 the
        // second level-2 item starts a new sublist.
        std::fill(m_lists.begin() + static_cast<std::ptrdiff_t>(level) + 1, m_lists.end(), nullptr);
        QTextList*& current = m_lists[level];
        // The same level with the same style joins the open list; a different style at that level
        // starts a new one.
        if (current && current->format().style() == ToQtListStyle(list)) {
            current->add(m_cursor.block());
            return;
        }
        QTextListFormat f;
        f.setStyle(ToQtListStyle(list));
        // The indent equals the clamped level, 1 to 9, which QtToDocument reads back as the level.
        f.setIndent(static_cast<int>(level) + 1);
        f.setProperty(kListStartProperty, list.start);
        current = m_cursor.createList(f);
    }

    // A run of table paragraphs as one table; returns the index after it.
    std::size_t Table(const RtfDocument& doc, std::size_t first) {
        // Paragraphs are grouped into rows of cells of paragraphs. CellEnd::None continues the
        // cell, Cell closes it, and Row closes both the cell and the row. A, B(Cell), C(Row),
        // D(Cell), E(Row) give the rows [[A,B],[C]] and [[D],[E]].
        std::vector<std::vector<std::vector<const Paragraph*>>> rows(1);
        std::vector<const Paragraph*> cell;
        std::vector<int> rights;
        std::size_t i = first;
        for (; i < doc.paragraphs.size() && doc.paragraphs[i].inTable; ++i) {
            const Paragraph& p = doc.paragraphs[i];
            cell.push_back(&p);
            if (p.cellEnd == CellEnd::None)
                continue;
            rows.back().push_back(std::move(cell));
            cell.clear();
            if (p.cellEnd == CellEnd::Row) {
                // The right edges come from the first row end only; the values of later rows are
                // not looked at.
                if (rights.empty())
                    rights = p.cellRights;
                rows.emplace_back();
            }
        }
        // A final cell with no end mark still goes into the last row, and the empty row opened
        // after the last row end is dropped.
        if (!cell.empty())
            rows.back().push_back(std::move(cell));
        if (rows.back().empty())
            rows.pop_back();
        // The table is as wide as its longest row, with at least one column; shorter rows leave
        // their last cells empty.
        std::size_t columns = 1;
        for (const auto& row : rows)
            columns = std::max(columns, row.size());

        QTextTableFormat format;
        format.setBorder(1);
        format.setCellPadding(2);
        format.setCellSpacing(0);
        format.setBorderCollapse(true);
        // Fixed widths are set only when there is one right edge per column. Edges at 1440 and
        // 4320 twips give columns of 96 and 192 pixels; an edge not past the previous one still
        // gives 1 twip.
        if (rights.size() == columns) {
            QList<QTextLength> widths;
            int left = 0;
            for (int r : rights) {
                widths.push_back(QTextLength(QTextLength::FixedLength, ToPixels(std::max(r - left, 1))));
                left = r;
            }
            format.setColumnWidthConstraints(widths);
        }
        // The table goes after the current paragraph (or first in the document).
        if (m_reuse) {
            // The unused block before the table is marked as filler, so it is skipped on reading
            // as long as it stays empty.
            QTextBlockFormat filler;
            filler.setProperty(kFillerBlockProperty, true);
            m_cursor.setBlockFormat(filler);
        }
        m_reuse = false;
        QTextTable* table =
            m_cursor.insertTable(static_cast<int>(rows.size()), static_cast<int>(columns), format);
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size(); ++c) {
                // Each cell already has an empty block, which its first paragraph reuses, and
                // lists never run from one cell into the next.
                m_cursor = table->cellAt(static_cast<int>(r), static_cast<int>(c)).firstCursorPosition();
                m_reuse = true;
                m_lists.fill(nullptr);
                for (const Paragraph* p : rows[r][c])
                    Para(*p, false);
            }
        // The block Qt keeps after a table takes the next paragraph.
        m_cursor = table->lastCursorPosition();
        m_cursor.movePosition(QTextCursor::NextBlock);
        // Marked as filler, so if no paragraph follows the table, this empty block is skipped on
        // reading.
        QTextBlockFormat filler;
        filler.setProperty(kFillerBlockProperty, true);
        m_cursor.setBlockFormat(filler);
        m_reuse = true;
        m_lists.fill(nullptr);
        return i;
    }

    QTextCursor m_cursor;
    bool m_reuse = true; // the document's first block is there already
    std::array<QTextList*, 9> m_lists{};
};

} // namespace

void DocumentToQt(const RtfDocument& doc, QTextDocument* target) {
    // Clears the target first, so the writer starts from its single empty block.
    target->clear();
    QtWriter(target).Run(doc);
}

RtfDocument QtToDocument(const QTextDocument* source) {
    RtfDocument doc;
    const QFont defaultFont = source->defaultFont();
    // Each block gives one paragraph, except an empty filler block.
    for (QTextBlock block = source->begin(); block.isValid(); block = block.next()) {
        Paragraph p;
        const QTextBlockFormat bf = block.blockFormat();
        p.align = FromQtAlign(bf.alignment());
        p.leftIndent = ToTwips(bf.leftMargin());
        p.firstIndent = ToTwips(bf.textIndent());
        p.rightIndent = ToTwips(bf.rightMargin());
        p.spaceBefore = ToTwips(bf.topMargin());
        p.spaceAfter = ToTwips(bf.bottomMargin());
        // List items store fixed indents rather than the block's margins: level 1 gives 720 twips
        // left and -360 for the first line, and level 2 gives 1080 left.
        if (const QTextList* list = block.textList()) {
            const QTextListFormat lf = list->format();
            p.list.kind = FromQtListStyle(lf.style());
            p.list.level = std::clamp(lf.indent(), 1, 9);
            // A list made some other way, without the start property, starts at 1.
            p.list.start = lf.hasProperty(kListStartProperty) ? lf.intProperty(kListStartProperty) : 1;
            p.leftIndent = 360 * (p.list.level + 1);
            p.firstIndent = -360;
        }
        const QTextCursor at(block);
        if (const QTextTable* table = at.currentTable()) {
            p.inTable = true;
            const QTextTableCell cell = table->cellAt(block.position());
            // Only the last block of a cell carries the end mark; earlier blocks in the cell keep
            // CellEnd::None.
            if (cell.isValid() && cell.lastCursorPosition().block() == block) {
                // A cell whose column plus span reaches the column count ends the row; in a
                // 3-column table, a cell at column 1 with span 2 does.
                const bool rowEnd = cell.column() + cell.columnSpan() >= table->columns();
                p.cellEnd = rowEnd ? CellEnd::Row : CellEnd::Cell;
                const QList<QTextLength> widths = table->format().columnWidthConstraints();
                // The right edges are running sums of the fixed widths, so 96 and 192 pixels give
                // 1440 and 4320 twips. Any width that is not fixed clears them all.
                if (rowEnd && widths.size() == table->columns()) {
                    int right = 0;
                    for (const QTextLength& w : widths) {
                        if (w.type() != QTextLength::FixedLength) {
                            p.cellRights.clear();
                            break;
                        }
                        right += ToTwips(w.rawValue());
                        p.cellRights.push_back(right);
                    }
                }
            }
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat cf = fragment.charFormat();
            CharFormat format = FromQtFormat(cf, defaultFont);
            if (cf.isImageFormat()) {
                // Consecutive images with the same format form one fragment, and each of its
                // characters becomes a run of its own with kObjectChar. A picture whose image
                // cannot be found gives no run.
                for (int k = 0; k < fragment.length(); ++k)
                    if (auto pic = PictureOf(cf.toImageFormat(), source))
                        p.runs.push_back({std::u16string(1, kObjectChar), format, std::move(pic)});
                continue;
            }
            std::u16string text;
            for (const QChar c : fragment.text()) {
                // Objects and table frame marks have no text of their own.
                if (c == QChar::ObjectReplacementCharacter || c.unicode() == 0xFDD0 || c.unicode() == 0xFDD1)
                    continue;
                text.push_back(c.unicode());
            }
            if (text.empty())
                continue;
            // Adjacent text with an equal format joins the last run, unless that run is a picture.
            if (!p.runs.empty() && p.runs.back().format == format && !p.runs.back().picture)
                p.runs.back().text += text;
            else
                p.runs.push_back({std::move(text), std::move(format)});
        }
        // A filler block that has gained text is a real paragraph and is kept.
        if (p.runs.empty() && bf.boolProperty(kFillerBlockProperty))
            continue;
        doc.paragraphs.push_back(std::move(p));
    }
    // An empty document still yields one empty paragraph.
    if (doc.paragraphs.empty())
        doc.paragraphs.emplace_back();
    LabelLists(doc);
    return doc;
}

RtfDocument PlainToDocument(const std::u16string& text, const CharFormat& format) {
    RtfDocument doc;
    Paragraph p;
    std::u16string line;
    auto endLine = [&] {
        // An empty line gives a paragraph with no runs.
        if (!line.empty())
            p.runs.push_back({std::move(line), format});
        line.clear();
        doc.paragraphs.push_back(std::move(p));
        p = Paragraph{};
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // CR LF counts as one paragraph end; a lone CR, an LF and U+2029 each end one too.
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
    // The last line always ends a paragraph, so empty text gives one empty paragraph, and
    // "a\r\nb\n" gives "a", "b" and an empty third paragraph.
    endLine();
    return doc;
}

} // namespace hl
