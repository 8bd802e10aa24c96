// What our writer makes must open in LibreOffice with the same text and formats. LibreOffice is
// large and optional: without `soffice` on the PATH the test is skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "EveryFormat.h"
#include "rtf/RtfReader.h"
#include "rtf/RtfWriter.h"

namespace {

namespace fs = std::filesystem;
using hl::CharFormat;
using hl::MakeColour;
using hl::ParaAlign;

std::string Load(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool HaveSoffice() {
    return std::system("command -v soffice > /dev/null 2>&1") == 0;
}

// Converts `input` with LibreOffice to `format` in `dir`; the profile stays in `dir` too.
fs::path Convert(const fs::path& dir, const fs::path& input, const std::string& format) {
    const std::string command = "cd '" + dir.string() + "' && HOME='" + dir.string() +
                                "' soffice -env:UserInstallation=file://" + (dir / "profile").string() +
                                " --headless --convert-to " + format + " --outdir '" +
                                (dir / format).string() + "' '" + input.string() + "' > /dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return dir / format / (input.stem().string() + "." + format);
}

TEST(LibreOffice, OpensWhatWeWriteWithTheSameTextAndFormats) {
    if (!HaveSoffice())
        GTEST_SKIP() << "soffice is not installed";
    using hl::test::Run;
    hl::RtfDocument doc = hl::test::EveryFormat();
    doc.paragraphs.push_back({ParaAlign::Right, {Run(u"right "), Run(u"link", [](CharFormat& f) {
                                                     f.link = u"https://example.com/x";
                                                 })}});
    doc.paragraphs.push_back({ParaAlign::Justify, {Run(u"justified")}});

    const fs::path dir = fs::temp_directory_path() / ("hl-lo-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path ours = dir / "ours.rtf";
    std::ofstream(ours, std::ios::binary) << hl::WriteRtf(doc);

    // LibreOffice's own document keeps the exact background colour.
    const std::string flat = Load(Convert(dir, ours, "fodt"));
    EXPECT_NE(flat.find("fo:background-color=\"#ffd700\""), std::string::npos);
    EXPECT_NE(flat.find("fo:color=\"#ff0000\""), std::string::npos);

    // Saved back as RTF it reads to the same document, except that LibreOffice's RTF export moves a
    // background to the nearest of the sixteen highlight colours (gold becomes yellow).
    hl::RtfDocument back = hl::ReadRtf(Load(Convert(dir, ours, "rtf")));
    hl::RtfDocument want = doc;
    want.paragraphs[1].runs[1].format.background = MakeColour(255, 255, 0);
    EXPECT_EQ(back, want);
    fs::remove_all(dir);
}

TEST(LibreOffice, OpensOurListsTablesIndentsAndPictures) {
    if (!HaveSoffice())
        GTEST_SKIP() << "soffice is not installed";
    hl::RtfDocument doc = hl::test::EveryStructure();
    // The opaque picture is a stand-in, not a real metafile: LibreOffice would rightly refuse it.
    doc.paragraphs.back().runs.pop_back();
    const fs::path dir = fs::temp_directory_path() / ("hl-lo-structure-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path ours = dir / "ours.rtf";
    std::ofstream(ours, std::ios::binary) << hl::WriteRtf(doc);

    // LibreOffice's own document has a list, a table, an indented paragraph and an image.
    const std::string flat = Load(Convert(dir, ours, "fodt"));
    for (const char* part : {"<text:list ", "<table:table ", "<draw:image", "fo:margin-left=\"1in\"",
                             "fo:margin-right=\"0.5in\"", "fo:text-indent=\"0.25in\""})
        EXPECT_NE(flat.find(part), std::string::npos) << part;

    // Saved back as RTF it has the same text and structure.
    const hl::RtfDocument back = hl::ReadRtf(Load(Convert(dir, ours, "rtf")));
    std::vector<const hl::Paragraph*> paras;
    for (const hl::Paragraph& p : back.paragraphs)
        if (!p.runs.empty() || p.inTable)
            paras.push_back(&p);
    ASSERT_GE(paras.size(), doc.paragraphs.size());
    auto text = [](const hl::Paragraph& p) {
        std::u16string t;
        for (const hl::TextRun& r : p.runs)
            if (!r.format.hidden)
                t += r.text;
        return t;
    };
    for (std::size_t i = 0; i < doc.paragraphs.size(); ++i) {
        const hl::Paragraph& want = doc.paragraphs[i];
        const hl::Paragraph& got = *paras[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(text(got), text(want));
        EXPECT_EQ(got.list.kind, want.list.kind);
        EXPECT_EQ(got.inTable, want.inTable);
        EXPECT_EQ(got.cellEnd, want.cellEnd);
        if (want.list.kind == hl::ListKind::None && !want.inTable) {
            EXPECT_EQ(got.leftIndent, want.leftIndent);
            EXPECT_EQ(got.firstIndent, want.firstIndent);
            EXPECT_EQ(got.rightIndent, want.rightIndent);
        }
    }
    EXPECT_EQ(paras[2]->listText, u"2.\t");
    const auto& last = *paras[doc.paragraphs.size() - 1];
    ASSERT_FALSE(last.runs.empty());
    ASSERT_TRUE(last.runs[0].picture);
    EXPECT_NE(last.runs[0].picture->kind, hl::Picture::Kind::Opaque);
    fs::remove_all(dir);
}

} // namespace
