#include <gtest/gtest.h>

#include "EveryFormat.h"
#include "rtf/RtfReader.h"
#include "rtf/RtfWriter.h"

namespace {

using hl::CharFormat;
using hl::ParaAlign;

using hl::test::Run;

// The editor's formats, plus characters the writer must escape, an empty paragraph and a link over
// two runs of different formats.
hl::RtfDocument EveryFormat() {
    hl::RtfDocument doc = hl::test::EveryFormat();
    doc.paragraphs.push_back({ParaAlign::Left, {Run(u"Ünïcödé \\{}\ttab\u2028line")}});
    doc.paragraphs.push_back({ParaAlign::Right, {}});
    doc.paragraphs.push_back(
        {ParaAlign::Justify,
         {Run(u"see "), Run(u"site", [](CharFormat& f) { f.link = u"https://example.com/a b"; }),
          Run(u"!",
              [](CharFormat& f) {
                  f.link = u"https://example.com/a b";
                  f.bold = true;
              }),
          Run(u" after")}});
    return doc;
}

TEST(RtfWriter, WritesStandardHeaderAndAsciiOnly) {
    const std::string rtf = hl::WriteRtf(EveryFormat());
    EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Tahoma;}", 0), 0u);
    EXPECT_NE(rtf.find("{\\colortbl ;"), std::string::npos);
    EXPECT_NE(rtf.find("\\uc1"), std::string::npos);
    EXPECT_NE(rtf.find("\\u1055?"), std::string::npos);            // П
    EXPECT_NE(rtf.find("\\u-10179?\\u-8704?"), std::string::npos); // 😀 as a surrogate pair
    EXPECT_NE(rtf.find("\\\\\\{\\}\\tab tab\\line line"), std::string::npos);
    for (char c : rtf)
        EXPECT_TRUE(static_cast<unsigned char>(c) < 0x80) << int(c);
}

TEST(RtfWriter, RoundTripsTextAndFormats) {
    const hl::RtfDocument doc = EveryFormat();
    EXPECT_EQ(hl::ReadRtf(hl::WriteRtf(doc)), doc);
    // The same through a body string.
    EXPECT_EQ(hl::ReadRtf(std::u16string_view(hl::WriteRtfBody(doc))), doc);
}

TEST(RtfWriter, RoundTripsListsTablesIndentsAndPictures) {
    const hl::RtfDocument doc = hl::test::EveryStructure();
    const std::string rtf = hl::WriteRtf(doc);
    EXPECT_EQ(hl::ReadRtf(rtf), doc);
    // Numbering every reader understands: the label as text and the numbering behind it.
    EXPECT_NE(rtf.find("{\\pntext\\f0 2.\\tab }{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1\\pndec{\\pntxta .}}"),
              std::string::npos);
    EXPECT_NE(rtf.find("\\trowd\\trgaph108\\cellx2000\\cellx4000"), std::string::npos);
    EXPECT_NE(rtf.find("{\\pict\\pngblip\\picw2\\pich2\\picwgoal300\\pichgoal300\r\n89504e47"), std::string::npos);
    EXPECT_NE(rtf.find("{\\pict\\wmetafile8\\picw10\\pich10 0100ff}"), std::string::npos);
    // Labels are written even where the document carries none.
    hl::RtfDocument bare = doc;
    for (hl::Paragraph& p : bare.paragraphs)
        p.listText.clear();
    EXPECT_EQ(hl::ReadRtf(hl::WriteRtf(bare)), doc);
}

TEST(RtfWriter, EmptyDocumentAndTrailingEmptyParagraphs) {
    for (std::size_t n : {1u, 2u, 3u}) {
        hl::RtfDocument doc;
        doc.paragraphs.assign(n, hl::Paragraph{});
        EXPECT_EQ(hl::ReadRtf(hl::WriteRtf(doc)), doc) << n;
    }
}

} // namespace
