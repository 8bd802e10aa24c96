/*
 * Tests the RTF reader through its two outputs. RtfToPlain gives the visible text, and ReadRtf
 * builds an RtfDocument of paragraphs and formatted runs that DocumentToPlain flattens again. The
 * parameterised PlainText suite sends every snippet through both paths and demands the same text,
 * so the two must agree on every rule of what is visible. The other tests check the document's
 * structure and formats and the RtfReadStatus flags for unkeepable or hostile input. They also
 * cover the block copy of long text runs and fixture files read from HL_TEST_DATA_DIR.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "rtf/RtfReader.h"

namespace {

using hl::CharFormat;
using hl::MakeColour;
using hl::ParaAlign;

// Reads a fixture as raw bytes; a missing file records a failure and gives an empty string, which
// the caller's checks then also fail on.
std::string ReadFixture(const char* name) {
    std::ifstream in(std::string(HL_TEST_DATA_DIR) + "/rtf/data/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Takes bytes, so it exercises the byte overload of RtfToPlain; the UTF-16 overload is called
// directly where a test needs it.
std::u16string Plain(std::string_view rtf) {
    return hl::RtfToPlain(rtf);
}

// The run of a document that holds `text`, to check its format.
const hl::TextRun* RunWith(const hl::RtfDocument& doc, std::u16string_view text) {
    // Returns the first run in document order whose text contains the given text, or null; a test
    // looking for a short text gets whichever run holds it first.
    for (const auto& p : doc.paragraphs)
        for (const auto& r : p.runs)
            if (r.text.find(text) != std::u16string::npos)
                return &r;
    return nullptr;
}

// One snippet with its expected visible text; name labels the generated test.
struct PlainCase {
    const char* name;
    const char* rtf;
    std::u16string plain;
};

class PlainText : public testing::TestWithParam<PlainCase> {};

// Each snippet must give its text both directly and through the document, so the plain reader and
// the document builder can never drift apart.
TEST_P(PlainText, ReadsVisibleText) {
    const PlainCase& c = GetParam();
    EXPECT_EQ(Plain(c.rtf), c.plain);
    // The document path sees exactly the same text.
    EXPECT_EQ(hl::DocumentToPlain(hl::ReadRtf(std::string_view(c.rtf))), c.plain);
}

INSTANTIATE_TEST_SUITE_P(
    Reader, PlainText,
    testing::Values(
        PlainCase{"paragraphs", R"({\rtf1 one\par two\par})", u"one\ntwo"},
        PlainCase{"emptyParagraphKept", R"({\rtf1 one\par\par})", u"one\n"},
        PlainCase{"noFinalPar", R"({\rtf1 one\par two})", u"one\ntwo"}, PlainCase{"empty", R"({\rtf1})", u""},
        PlainCase{"lineAndTab", R"({\rtf1 a\line b\tab c})", u"a\nb\tc"},
        PlainCase{"crLfIgnored", "{\\rtf1 a\r\nb\n}", u"ab"},
        PlainCase{"escapedBackslashNewlineIsPar", "{\\rtf1 a\\\nb}", u"a\nb"},
        PlainCase{"controlWordSpaceEaten", R"({\rtf1\b  bold})", u" bold"},
        PlainCase{"escapes", R"({\rtf1 \\ \{ \}})", u"\\ { }"},
        PlainCase{"specialCharacters",
                  R"({\rtf1 \lquote\rquote\ldblquote\rdblquote\endash\emdash\bullet\~\-\_})",
                  u"\u2018\u2019\u201C\u201D\u2013\u2014\u2022\u00A0\u00AD\u2011"},
        PlainCase{"defaultCodePage1252", R"({\rtf1\ansi caf\'e9 \'80})", u"café €"},
        PlainCase{"ansicpg1251", R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8\'e2\'e5\'f2})", u"Привет"},
        PlainCase{"ansicpg1250", R"({\rtf1\ansicpg1250 \'8a\'9e\'b9})", u"Šžą"},
        PlainCase{"ansicpg1253", R"({\rtf1\ansicpg1253 \'e1\'e2})", u"αβ"},
        PlainCase{"ansicpg1254", R"({\rtf1\ansicpg1254 \'f0})", u"ğ"},
        PlainCase{"ansicpg1255", R"({\rtf1\ansicpg1255 \'e0})", u"א"},
        PlainCase{"ansicpg1256", R"({\rtf1\ansicpg1256 \'c7})", u"ا"},
        PlainCase{"ansicpg1257", R"({\rtf1\ansicpg1257 \'e0})", u"ą"},
        PlainCase{"ansicpg1258", R"({\rtf1\ansicpg1258 \'c3})", u"Ă"},
        PlainCase{"ansicpg874", R"({\rtf1\ansicpg874 \'a1})", u"ก"},
        PlainCase{"unknownCodePageFallsBackTo1252", R"({\rtf1\ansicpg99999 \'e9})", u"é"},
        PlainCase{"negativeCodePageFallsBackTo1252", R"({\rtf1\ansicpg-1 \'e9})", u"é"},
        PlainCase{
            "fontCharsetOverridesCodePage",
            R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0 Arial;}{\f1\fcharset204 Arial Cyr;}}\f1\'e0\f0\'e0})",
            u"аà"},
        PlainCase{"rawHighBytesDecoded", "{\\rtf1\\ansicpg1251 \xcf\xf0}", u"Пр"},
        PlainCase{"unicodeSkipsFallback", R"({\rtf1 a\u8364?b})", u"a€b"},
        PlainCase{"negativeUnicode", R"({\rtf1 \u-3913?})", u"\uF0B7"},
        PlainCase{"surrogatePair", R"({\rtf1 \u-10179?\u-8704?!})", u"😀!"},
        PlainCase{"uc2SkipsTwo", R"({\rtf1\uc2 \u8364??x})", u"€x"},
        PlainCase{"ucSkipsHexAndControlWord", R"({\rtf1\uc2 \u8364\'80\par x})", u"€x"},
        PlainCase{"longParameters", R"({\rtf1 \u00000000000000065?x\u12345678901234567890?})", u"Ax\uFFFF"},
        PlainCase{"uc0SkipsNothing", R"({\rtf1\uc0 \u8364 x})", u"€x"},
        PlainCase{"ucIsScopedToGroup", R"({\rtf1{\uc2 \u8364??}\u8364?x})", u"€€x"},
        PlainCase{"fallbackStopsAtBrace", R"({\rtf1\uc3 \u8364?}x)", u"€"},
        PlainCase{"ignorableDestinationSkipped", R"({\rtf1 a{\*\unknown b{c}}d})", u"ad"},
        PlainCase{
            "knownDestinationsSkipped",
            R"({\rtf1{\info{\title T}}{\stylesheet{\s0 Normal;}}{\header H}{\footer F}{\*\listtable{\list x}}a{\pict 0123}{\object{\*\objdata 00}}b})",
            u"ab"},
        PlainCase{"binSkipsBracesInData", "{\\rtf1 a{\\pict\\bin3 }}{}b}c", u"ab"},
        PlainCase{"binInTextSkipped", "{\\rtf1 a\\bin2 xyb}", u"ab"},
        PlainCase{"fontAndColourTablesAreNoText",
                  R"({\rtf1{\fonttbl{\f0\fswiss Arial{\*\falt Helv};}}{\colortbl;\red1\green2\blue3;}x})",
                  u"x"},
        PlainCase{"hyperlinkFieldShowsResult",
                  R"({\rtf1{\field{\*\fldinst{HYPERLINK "http://a.example/"}}{\fldrslt{click}}} here})",
                  u"click here"},
        PlainCase{"otherFieldShowsResult", R"({\rtf1{\field{\*\fldinst PAGE}{\fldrslt 7}}})", u"7"},
        PlainCase{"table",
                  R"({\rtf1\trowd\cellx10\cellx20\intbl a\cell b\cell\row\intbl\cell d\cell\row after\par})",
                  u"a\tb\n\td\nafter"},
        PlainCase{"listText", R"({\rtf1{\pntext\'b7\tab}{\*\pn\pnlvlblt{\pntxtb\'b7}}item\par})", u"·\titem"},
        PlainCase{"hiddenText", R"({\rtf1 a{\v hidden}b})", u"ab"},
        PlainCase{"urtfAndPwd", R"({\urtf1 a}{\pwd b})", u"a"},
        PlainCase{"textAfterDocumentIgnored", R"({\rtf1 a}b)", u"a"},
        // A font's charset picks its code page, whatever the document's default.
        PlainCase{"westernFontInCyrillicDocument",
                  R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0\fcharset204 Arial;}{\f1\fcharset0 Arial;}}\f1 caf\'e9 \f0\'cf})",
                  u"café П"},
        PlainCase{"defaultCharsetFollowsDocument",
                  R"({\rtf1\ansicpg1251{\fonttbl{\f0\fcharset1 Arial;}{\f1 Tahoma;}}\f0\'cf\f1\'cf})", u"ПП"},
        PlainCase{"charsetTable",
                  R"({\rtf1\ansicpg1251{\fonttbl{\f0\fcharset77 M;}{\f1\fcharset161 G;}{\f2\fcharset162 T;}{\f3\fcharset163 V;})"
                  R"({\f4\fcharset177 H;}{\f5\fcharset178 A;}{\f6\fcharset186 B;}{\f7\fcharset222 Th;}{\f8\fcharset238 C;})"
                  R"({\f9\fcharset255 O;}{\f10\fcharset2 S;}}\f0\'8e\f1\'e1\f2\'f0\f3\'c3\f4\'e0\f5\'c7\f6\'e0\f7\'a1\f8\'b9)"
                  R"(\f9\'82\f10\'b7})",
                  u"éαğĂאاąกąé\uF0B7"},
        // Double-byte code pages: a lead byte and the next byte, escaped or not, make one character.
        PlainCase{"cp932", R"({\rtf1\ansi\ansicpg932 \'82\'a0\'83A\'b1!})", u"あアｱ!"},
        PlainCase{"cp936", R"({\rtf1\ansi\ansicpg936 \'c4\'e3\'ba\'c3})", u"你好"},
        PlainCase{"cp949", R"({\rtf1\ansi\ansicpg949 \'c7\'d1})", u"한"},
        PlainCase{"cp950", R"({\rtf1\ansi\ansicpg950 \'a4\'a4})", u"中"},
        PlainCase{"shiftJisFontInWesternDocument",
                  R"({\rtf1\ansi{\fonttbl{\f0 Arial;}{\f1\fcharset128 MS Mincho;}}\f1\'93\'fa\f0\'e9})", u"日é"},
        PlainCase{"leadByteAtGroupEndDropped", R"({\rtf1\ansicpg932 {\'82}x})", u"x"},
        // A hyperlink's result shows at any depth, also when the result is marked ignorable.
        PlainCase{"fieldResultInNestedGroups",
                  R"({\rtf1 Seeds from {\field{\*\fldinst{\rtlch\fcs1  HYPERLINK "http://seeds.example/"}{\rtlch{\*\datafield 00d0}}})"
                  R"({\*\fldrslt{\rtlch\fcs1 {\ul the }{\cf2 catalogue}}}}\par})",
                  u"Seeds from the catalogue"},
        // Paragraph numbering without a visible label gets one.
        PlainCase{"legacyNumbering",
                  R"({\rtf1{\*\pn\pnlvlbody\pndec\pnstart1{\pntxta .}}a\par{\listtext\tab}b\par\pard plain\par)"
                  R"({\*\pn\pnlvlbody\pnucrm\pnstart3{\pntxtb (}{\pntxta )}}c\par d\par)"
                  R"(\pard{\*\pn\pnlvlbody\pnlcltr{\pntxta .}}e\par\pard{\*\pn\pnlvlbody\pnlcrm{\pntxta .}}f\par)"
                  R"(\pard{\*\pn\pnlvlblt{\pntxtb\'b7}}g\par\pard{\*\pn\pnlvlblt}h})",
                  u"1.\ta\n2.\tb\nplain\n(III)\tc\n(IV)\td\na.\te\ni.\tf\n·\tg\n•\th"},
        PlainCase{"visibleLabelWins", R"({\rtf1{\pntext\f0 7)\tab}{\*\pn\pnlvlbody\pndec}x})", u"7)\tx"},
        // Cells, rows, pictures and labels read the same as text and as a document.
        PlainCase{"emptyCellsOneTabEach", R"({\rtf1 a\cell\cell b\cell\row})", u"a\t\tb"},
        PlainCase{"cellThenParagraph", R"({\rtf1 a\cell\par})", u"a\t"},
        PlainCase{"rowWithoutCell", R"({\rtf1 a\row b})", u"a\nb"},
        PlainCase{"labelAfterCell", R"({\rtf1\intbl\cell C\cell{\pntext\'b7\tab}{\*\pn\pnlvlblt{\pntxtb\'b7}}Item\par})",
                  u"\tC\t·\tItem"},
        PlainCase{"pictureAloneIsAParagraph", R"({\rtf1 a\par{\pict\wmetafile8 01}})", u"a\n"},
        PlainCase{"emptyCellAfterLastParagraph", R"({\rtf1 a\par\cell})", u"a\n"},
        PlainCase{"lineBreakInLabel", R"({\rtf1{\pntext a\line b\tab}x})", u"a\nb\tx"},
        PlainCase{"pictureInTheOutermostGroup", "{\\\n\\pict}", u"\n"},
        PlainCase{"hiddenAloneIsAParagraph", R"({\rtf1 a\par{\v h}})", u"a\n"},
        PlainCase{"pictureSkipsItsInnerDestinations", R"({\rtf1 a{\pict{\fldrslt x}}b})", u"ab"},
        PlainCase{"emptyNumberedParagraphShowsItsNumber", R"({\rtf1{\*\pn\pnlvlbody\pndec}\par x})", u"1\t\n2\tx"},
        // A picture outside the text shows nothing and leaves its destination as it was.
        PlainCase{"pictureInNumberingKeepsTheNumbering", R"({\rtf1{\*\pn\pnlvlblt{\pntxtb\'b7}\pict 00}x})",
                  u"\u00B7\tx"},
        PlainCase{"pictureInFontTableKeepsTheFont", R"({\rtf1\ansi{\fonttbl\f0\fcharset204 Arial\pict 00}\f0\'cf})",
                  u"\u041F"},
        // Hidden text or a picture in a cell shows nothing: the row's cells need no tab for it.
        PlainCase{"hiddenCellInRow", R"({\rtf1 a\cell{\v h}\cell\row})", u"a"},
        PlainCase{"pictureCellInRow", R"({\rtf1 a\cell{\pict\wmetafile8 01}\cell\row})", u"a"},
        PlainCase{"hiddenThenVisibleCell", R"({\rtf1 a\cell{\v h}\cell b\cell\row})", u"a\t\tb"}),
    [](const testing::TestParamInfo<PlainCase>& info) { return std::string(info.param.name); });

TEST(RtfReader, KeepsStructureOtherWordProcessorsWrite) {
    // Mimics markup other editors write: list labels as text, a picture offered both as PNG and as
    // a metafile, sub- and superscripts, hidden text and a table whose first cell holds two
    // paragraphs.
    const auto doc = hl::ReadRtf(std::string_view(
        R"({\rtf1\ansi{\fonttbl{\f0 Arial;}})"
        // A list of the current kind, its label as text; the kind comes from the label.
        R"({\listtext\pard\plain iii.\tab}\pard\ls1\ilvl1\fi-360\li1440 roman\par)"
        R"({\listtext\pard\plain \'b7\tab}\pard\ls2 dot\par)"
        // A picture offered twice, as PNG and as a metafile for older readers: one picture.
        R"(\pard\sb100\sa200\ri50 {\*\shppict{\pict{\*\picprop x}\pngblip\picw4\pich2\picwgoal600\pichgoal300\picscalex50\picscaley200 )"
        "89504E47\r\n0d0a}}{\\nonshppict{\\pict\\wmetafile8 0102}}"
        R"( x\up6 2\up0  y\dn4 i\dn0 {\v hid}\par)"
        R"(\trowd\cellx1000\cellx3000\pard\intbl one\par two\cell three\cell\trowd\cellx1000\cellx3000\row)"
        R"(\pard after{\pict\jpegblip\bin3 abc}})"));
    // Seven paragraphs: two list items, the one with the picture, three in the table (one, two
    // plus its cell end, three plus the row end) and the one after the table.
    ASSERT_EQ(doc.paragraphs.size(), 7u);
    const hl::Paragraph& roman = doc.paragraphs[0];
    // The list kind is derived from the label iii., since the document has no list table to take
    // it from.
    EXPECT_EQ(roman.list, (hl::ListFormat{hl::ListKind::LowerRoman, 2, 1}));
    EXPECT_EQ(roman.listText, u"iii.\t");
    EXPECT_EQ(roman.firstIndent, -360);
    EXPECT_EQ(roman.leftIndent, 1440);
    EXPECT_EQ(doc.paragraphs[1].list.kind, hl::ListKind::Bullet);

    const hl::Paragraph& mixed = doc.paragraphs[2];
    EXPECT_EQ(mixed.spaceBefore, 100);
    EXPECT_EQ(mixed.spaceAfter, 200);
    EXPECT_EQ(mixed.rightIndent, 50);
    ASSERT_GE(mixed.runs.size(), 6u);
    ASSERT_TRUE(mixed.runs[0].picture);
    EXPECT_EQ(mixed.runs[0].picture->kind, hl::Picture::Kind::Png);
    // The hex digits, split by a CR LF that the reader skips, give six bytes.
    EXPECT_EQ(mixed.runs[0].picture->data, std::string("\x89PNG\r\n", 6));
    // Both sizes are the goal sizes scaled: picwgoal 600 at picscalex 50 percent gives 300, and
    // pichgoal 300 at picscaley 200 percent gives 600.
    EXPECT_EQ(mixed.runs[0].picture->width, 300);
    EXPECT_EQ(mixed.runs[0].picture->height, 600);
    EXPECT_EQ(RunWith(doc, u"2")->format.vertical, hl::VertAlign::Super);
    EXPECT_EQ(RunWith(doc, u"i")->format.vertical, hl::VertAlign::Sub);
    EXPECT_TRUE(RunWith(doc, u"hid")->format.hidden);
    // Only the PNG from shppict appears; the metafile in nonshppict does not become a second
    // picture.
    for (const auto& run : mixed.runs)
        EXPECT_TRUE(!run.picture || run.picture->kind == hl::Picture::Kind::Png);

    // A cell of two paragraphs and a second cell that ends the row.
    EXPECT_TRUE(doc.paragraphs[3].inTable);
    // A paragraph mark inside a cell ends a paragraph but not the cell, so "one" has no cell end
    // while "two" ends the first cell.
    EXPECT_EQ(doc.paragraphs[3].cellEnd, hl::CellEnd::None);
    EXPECT_EQ(doc.paragraphs[4].cellEnd, hl::CellEnd::Cell);
    EXPECT_EQ(doc.paragraphs[5].cellEnd, hl::CellEnd::Row);
    // The right edges come from the row's \cellx values and are kept on the paragraph that ends
    // the row.
    EXPECT_EQ(doc.paragraphs[5].cellRights, (std::vector<int>{1000, 3000}));
    EXPECT_FALSE(doc.paragraphs[6].inTable);
    ASSERT_EQ(doc.paragraphs[6].runs.size(), 2u);
    EXPECT_EQ(doc.paragraphs[6].runs[1].picture->kind, hl::Picture::Kind::Jpeg);
    EXPECT_EQ(doc.paragraphs[6].runs[1].picture->data, "abc");
    // The flattened text shows each list label before its item, nothing for the picture, a tab
    // between cells and no hidden text.
    EXPECT_EQ(hl::DocumentToPlain(doc), u"iii.\troman\n·\tdot\n x2 yi\none\ntwo\tthree\nafter");
}

TEST(RtfReader, TellsWhatTheEditorCannotKeep) {
    // true marks content the editor would lose: fields other than hyperlinks, footnotes, drawing
    // objects, shapes, embedded objects and headers. Hyperlinks, bookmarks, pictures and tables
    // leave the flag false.
    const std::pair<const char*, bool> cases[] = {
        {R"({\rtf1 a{\field{\*\fldinst PAGE}{\fldrslt 1}}})", true},
        {R"({\rtf1 a{\footnote b}})", true},
        {R"({\rtf1 a{\*\do\dobxcolumn x}})", true},
        {R"({\rtf1 a{\shp{\*\shpinst x}}})", true},
        {R"({\rtf1 a{\object{\*\objdata 00}}})", true},
        {R"({\rtf1{\header h}a})", true},
        {R"({\rtf1 a{\field{\*\fldinst HYPERLINK "http://x.example/"}{\fldrslt x}}})", false},
        {R"({\rtf1{\*\bkmkstart b}a{\pict\wmetafile8 01}\trowd\cellx10 c\cell\row})", false},
    };
    for (const auto& [rtf, unkept] : cases) {
        // A fresh status per case, so no flag carries over from the previous snippet.
        hl::RtfReadStatus status;
        hl::ReadRtf(std::string_view(rtf), &status);
        EXPECT_EQ(status.unkept, unkept) << rtf;
    }
}

TEST(RtfReader, KeepsCharacterFormats) {
    const auto doc = hl::ReadRtf(
        std::string_view(R"({\rtf1\ansi\deff0{\fonttbl{\f0\fswiss Tahoma;}{\f1\froman Times New Roman;}})"
                         R"({\colortbl ;\red255\green0\blue0;\red0\green0\blue255;\red0\green128\blue0;})"
                         R"(\pard\f0\fs20 n \b b\b0  \i i\i0  \ul u\ulnone  \uldb w\ul0  \strike s\strike0 )"
                         R"(\cf1 cf\cf0  \highlight2 hl\highlight0  \cb3 cb\cb0  \chcbpat1 pat\chcbpat0 )"
                         R"(\f1\fs32 face\plain  plain})"));
    // base is what every run has unless changed: the \deff0 font at \fs20, which counts
    // half-points, so ten points.
    CharFormat base;
    base.face = u"Tahoma";
    base.halfPoints = 20;
    // Each expectation copies base, applies one change and compares the whole CharFormat, so an
    // attribute left switched on from an earlier run also fails.
    auto expect = [&](std::u16string_view text, auto change) {
        CharFormat want = base;
        change(want);
        const auto* run = RunWith(doc, text);
        ASSERT_NE(run, nullptr) << std::string(text.begin(), text.end());
        EXPECT_EQ(run->format, want) << std::string(text.begin(), text.end());
    };
    expect(u"n ", [](CharFormat&) {});
    expect(u"b", [](CharFormat& f) { f.bold = true; });
    expect(u"i", [](CharFormat& f) { f.italic = true; });
    expect(u"u", [](CharFormat& f) { f.underline = true; });
    // Double underline is kept as plain underline.
    expect(u"w", [](CharFormat& f) { f.underline = true; });
    expect(u"s", [](CharFormat& f) { f.strike = true; });
    expect(u"cf", [](CharFormat& f) { f.colour = MakeColour(255, 0, 0); });
    // \highlight and \cb index the colour table, whose first entry is empty, so index 1 is red, 2
    // blue and 3 green.
    expect(u"hl", [](CharFormat& f) { f.background = MakeColour(0, 0, 255); });
    expect(u"cb", [](CharFormat& f) { f.background = MakeColour(0, 128, 0); });
    expect(u"pat", [](CharFormat& f) { f.background = MakeColour(255, 0, 0); });
    expect(u"face", [](CharFormat& f) {
        f.face = u"Times New Roman";
        f.halfPoints = 32;
    });
    // \plain goes back to the default font at the default 12 points.
    expect(u" plain", [](CharFormat& f) { f.halfPoints = 24; });
}

// Closing a group restores the formats from before it, and a paragraph takes the alignment in
// force at its \par: g inside the group is centred, and "left" after the group is left aligned
// again.
TEST(RtfReader, GroupsRestoreFormatsAndParagraphsTakeTheirAlignment) {
    const auto doc = hl::ReadRtf(std::string_view(
        R"({\rtf1 {\b in}out\par\pard\qc c\par\pard\qr r\par\pard\qj j\par\pard{\qc g\par}left})"));
    ASSERT_EQ(doc.paragraphs.size(), 6u);
    EXPECT_TRUE(doc.paragraphs[0].runs[0].format.bold);
    EXPECT_FALSE(doc.paragraphs[0].runs[1].format.bold);
    const ParaAlign want[] = {ParaAlign::Left,    ParaAlign::Center, ParaAlign::Right,
                              ParaAlign::Justify, ParaAlign::Center, ParaAlign::Left};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(doc.paragraphs[i].align, want[i]) << i;
}

TEST(RtfReader, HyperlinkFieldKeepsItsTarget) {
    // Only the link target is kept: the \\o tip is dropped, and a \\l bookmark target becomes a #
    // anchor.
    const auto doc = hl::ReadRtf(std::string_view(
        R"({\rtf1{\field{\*\fldinst{HYPERLINK "https://ex.example/p?q=1" \\o "tip"}}{\fldrslt{\ul click}}} )"
        R"({\field{\*\fldinst HYPERLINK \\l "sect2"}{\fldrslt anchor}} plain})"));
    const auto* click = RunWith(doc, u"click");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->format.link, u"https://ex.example/p?q=1");
    EXPECT_TRUE(click->format.underline);
    const auto* anchor = RunWith(doc, u"anchor");
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(anchor->format.link, u"#sect2");
    // Text after a field carries no link.
    EXPECT_TRUE(RunWith(doc, u"plain")->format.link.empty());
}

TEST(RtfReader, UnicodeFontNamesFromUpr) {
    const auto doc = hl::ReadRtf(
        std::string_view(R"({\rtf1{\upr{\fonttbl{\f0 Ansi;}}{\*\ud{\fonttbl{\f0 Uni\u1046?;}}}}\f0 x})"));
    EXPECT_EQ(hl::DocumentToPlain(doc), u"x");
    EXPECT_EQ(doc.paragraphs[0].runs[0].format.face, u"UniЖ");
}

TEST(RtfReader, BodyStringReadsLikeItsBytes) {
    // A stored body holds the RTF's bytes as characters; characters above U+00FF are taken as text.
    const std::string bytes = "{\\rtf1\\ansicpg1251 \\'cf\xf0 x}";
    // Each byte becomes one UTF-16 unit, the way a stored body holds it, so the high bytes are
    // still read in the document's code page.
    std::u16string body;
    for (unsigned char c : bytes)
        body.push_back(c);
    EXPECT_EQ(hl::RtfToPlain(std::u16string_view(body)), u"Пр x");
    // A unit above U+00FF is not a byte and is kept as the character itself.
    EXPECT_EQ(hl::RtfToPlain(std::u16string_view(u"{\\rtf1 Ж}")), u"Ж");
}

// Long runs of text are copied in blocks: a byte that ends the run, at any place in or across a
// block, and a run longer than the output's first room, read as they would one by one.
TEST(RtfReader, TextRunsEndWhereverTheirEndingByteFalls) {
    struct Ending {
        const char* rtf;
        std::u16string plain;
    };
    // Each ending stops a plain run of letters: a control word, braces, a high byte, raw CR or LF
    // and the control bytes 0x7f and 0x1f, which all give nothing, and printable characters such
    // as ~ and space that belong to the text.
    const Ending endings[] = {{"\\tab ", u"\t"}, {"{}", u""},     {"\xe9", u"\u00e9"}, {"\n", u""},
                              {"\t", u"\t"},      {"\\{", u"{"}, {"\\}", u"}"},     {"\x7f", u""},
                              {"\x1f", u""},       {"~", u"~"},     {" ", u" "}};
    // Sliding the ending from offset 0 to 40 among 40 letters places it at every position of that
    // span, with the surrounding letters as text on both sides.
    for (const Ending& ending : endings)
        for (std::size_t before = 0; before <= 40; ++before) {
            const std::size_t after = 40 - before;
            const std::string rtf =
                "{\\rtf1 " + std::string(before, 'a') + ending.rtf + std::string(after, 'b') + "}";
            const std::u16string plain = std::u16string(before, u'a') + ending.plain + std::u16string(after, u'b');
            // Bytes take the block copy; the same RTF as UTF-16 is read one character at a time.
            EXPECT_EQ(Plain(rtf), plain) << rtf;
            std::u16string wide;
            for (unsigned char c : rtf)
                wide.push_back(c);
            EXPECT_EQ(hl::RtfToPlain(std::u16string_view(wide)), plain) << rtf;
        }
    // The 20000-letter run tests growth of the output; the second form repeats it with a paragraph
    // break between two such runs.
    std::string run;
    for (int i = 0; i < 20000; ++i)
        run.push_back(static_cast<char>('a' + i % 26));
    const std::u16string plain(run.begin(), run.end());
    EXPECT_EQ(Plain("{\\rtf1 " + run + "}"), plain);
    EXPECT_EQ(Plain("{\\rtf1 " + run + "\\par " + run + "}"), plain + u"\n" + plain);
}

TEST(RtfReader, HostileInputGivesBestEffort) {
    hl::RtfReadStatus status;
    // Far deeper nesting than the state stack keeps: braces still balance and the text survives.
    const std::string deep =
        "{\\rtf1 a" + std::string(200000, '{') + "\\b x" + std::string(200000, '}') + "b}";
    // Text in groups past the depth limit still comes out; tooDeep is set, yet the braces still
    // count as balanced.
    EXPECT_EQ(hl::RtfToPlain(deep, &status), u"axb");
    EXPECT_TRUE(status.tooDeep);
    EXPECT_FALSE(status.unbalanced);

    // Input that ends with groups still open keeps its text and sets unbalanced.
    EXPECT_EQ(hl::RtfToPlain(std::string_view("{\\rtf1 a{\\b b"), &status), u"ab");
    EXPECT_TRUE(status.unbalanced);

    // Input without an RTF header gives no text and sets notRtf.
    EXPECT_EQ(hl::RtfToPlain(std::string_view("no rtf here"), &status), u"");
    EXPECT_TRUE(status.notRtf);

    // Absurd numbers saturate instead of overflowing.
    const auto doc = hl::ReadRtf(std::string_view(
        R"({\rtf1\fs99999999999999999999 a\cf-99999999999 b\uc99999999999 \u-99999999999 c\bin99999999999 x})"));
    EXPECT_EQ(hl::DocumentToPlain(doc).substr(0, 2), u"ab");
    // \fs beyond its range saturates at 3276 half-points; the other oversized parameters must not
    // stop the text that follows from reading.
    EXPECT_EQ(doc.paragraphs[0].runs[0].format.halfPoints, 3276);

    // Random noise, with and without an RTF header, never breaks the reader.
    std::mt19937 rng(12345);
    // A fixed seed makes the 200 noise documents identical on every run; odd rounds start with an
    // RTF header.
    for (int round = 0; round < 200; ++round) {
        std::string noise = round % 2 ? "{\\rtf1 " : "";
        const std::size_t n = rng() % 4000;
        for (std::size_t i = 0; i < n; ++i)
            noise.push_back(static_cast<char>("{}\\'*abu0123456789 -;\x80\xff\n"[rng() % 22]));
        const auto noiseDoc = hl::ReadRtf(noise);
        // Both outputs must agree, and the document holds at least one paragraph even for noise
        // without a header.
        EXPECT_EQ(hl::DocumentToPlain(noiseDoc), hl::RtfToPlain(noise));
        EXPECT_FALSE(noiseDoc.paragraphs.empty());
    }
}

TEST(RtfReader, LibreOfficeFixture) {
    const std::string rtf = ReadFixture("libreoffice.rtf");
    // The whole visible text, including a surrogate-pair emoji and a two-by-two table whose rows
    // end in newlines and whose cells are split by tabs.
    EXPECT_EQ(hl::RtfToPlain(rtf), u"Plain start bold italic under struck red yellow\n"
                                   u"Центр — “quoted” café 😀\n"
                                   u"a link tail\n"
                                   u"c1\tc2\nc3\tc4\n"
                                   u"Last");
    const auto doc = hl::ReadRtf(rtf);
    // base is the fixture's default face at 20 half-points, the format of the unformatted opening
    // text.
    CharFormat base;
    base.face = u"DejaVu Sans";
    base.halfPoints = 20;
    // Copies base and applies one change, so each run is compared as a whole.
    auto with = [&](auto change) {
        CharFormat f = base;
        change(f);
        return f;
    };
    EXPECT_EQ(RunWith(doc, u"Plain start")->format, base);
    EXPECT_EQ(RunWith(doc, u"bold")->format, with([](CharFormat& f) { f.bold = true; }));
    EXPECT_EQ(RunWith(doc, u"italic")->format, with([](CharFormat& f) { f.italic = true; }));
    EXPECT_EQ(RunWith(doc, u"under")->format, with([](CharFormat& f) { f.underline = true; }));
    EXPECT_EQ(RunWith(doc, u"struck")->format, with([](CharFormat& f) { f.strike = true; }));
    EXPECT_EQ(RunWith(doc, u"red")->format, with([](CharFormat& f) { f.colour = MakeColour(255, 0, 0); }));
    EXPECT_EQ(RunWith(doc, u"yellow")->format,
              with([](CharFormat& f) { f.background = MakeColour(255, 255, 0); }));
    EXPECT_EQ(doc.paragraphs[1].align, ParaAlign::Center);
    EXPECT_EQ(doc.paragraphs[2].align, ParaAlign::Right);
    EXPECT_EQ(RunWith(doc, u"a link")->format.link, u"https://example.org/x?y=1");
}

TEST(RtfReader, PandocFixture) {
    const std::string rtf = ReadFixture("pandoc.rtf");
    // Each bullet item comes out as a bullet label and a tab before its text.
    EXPECT_EQ(hl::RtfToPlain(rtf), u"Pandoc bold and italic text with code and a link.\n"
                                   u"Second paragraph: naïve “quotes” — and 😀 emoji.\n"
                                   u"•\tbullet one\n"
                                   u"•\tbullet two");
    const auto doc = hl::ReadRtf(rtf);
    EXPECT_TRUE(RunWith(doc, u"bold")->format.bold);
    // Inline code keeps its own monospace face.
    EXPECT_EQ(RunWith(doc, u"code")->format.face, u"Courier");
    EXPECT_EQ(RunWith(doc, u"link")->format.link, u"https://pandoc.org/x");
    EXPECT_TRUE(RunWith(doc, u"link")->format.underline);
}

TEST(RtfReader, RichEditStyleFixtureWithCodePage1251) {
    const std::string rtf = ReadFixture("richedit-1251.rtf");
    // Cyrillic text from a code-page 1251 document, an emoji, a bullet item and a link whose shown
    // text differs from its target.
    EXPECT_EQ(hl::RtfToPlain(rtf), u"Привет, мир! colour\n😀 smile\n•\titem\nwww.example.com");
    const auto doc = hl::ReadRtf(rtf);
    EXPECT_TRUE(RunWith(doc, u"мир")->format.bold);
    EXPECT_EQ(RunWith(doc, u"мир")->format.face, u"Tahoma");
    EXPECT_EQ(RunWith(doc, u"мир")->format.halfPoints, 20);
    EXPECT_EQ(RunWith(doc, u"colour")->format.colour, MakeColour(255, 0, 0));
    // The background comes from the colour table, separate from the red text colour of the same
    // run.
    EXPECT_EQ(RunWith(doc, u"colour")->format.background, MakeColour(0, 176, 80));
    // The emoji keeps its own face and italic, separate from the surrounding text.
    EXPECT_EQ(RunWith(doc, u"😀")->format.face, u"Segoe UI Emoji");
    EXPECT_TRUE(RunWith(doc, u"😀")->format.italic);
    EXPECT_EQ(doc.paragraphs[1].align, ParaAlign::Center);
    EXPECT_EQ(RunWith(doc, u"www.example.com")->format.link, u"http://www.example.com");
}

} // namespace
