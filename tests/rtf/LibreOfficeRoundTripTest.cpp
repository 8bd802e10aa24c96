// What our writer makes must open in LibreOffice with the same text and formats. LibreOffice is
// large and optional: without `soffice` on the PATH the test is skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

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
    auto run = [](std::u16string text, auto change) {
        CharFormat f;
        f.face = u"Tahoma";
        f.halfPoints = 20;
        change(f);
        return hl::TextRun{std::move(text), f};
    };
    auto none = [](CharFormat&) {};
    hl::RtfDocument doc;
    doc.paragraphs.push_back({ParaAlign::Left,
                              {run(u"plain ", none), run(u"bold", [](CharFormat& f) { f.bold = true; }),
                               run(u" italic", [](CharFormat& f) { f.italic = true; }),
                               run(u" under", [](CharFormat& f) { f.underline = true; }),
                               run(u" 8pt", [](CharFormat& f) { f.halfPoints = 16; }),
                               run(u" 12pt", [](CharFormat& f) { f.halfPoints = 24; }),
                               run(u" struck", [](CharFormat& f) { f.strike = true; })}});
    doc.paragraphs.push_back(
        {ParaAlign::Center,
         {run(u"red", [](CharFormat& f) { f.colour = MakeColour(255, 0, 0); }),
          run(u" on gold", [](CharFormat& f) { f.background = MakeColour(255, 215, 0); }),
          run(u" Привет 😀\ttab\u2028line", [](CharFormat& f) { f.face = u"Courier New"; })}});
    doc.paragraphs.push_back({ParaAlign::Right, {run(u"right ", none), run(u"link", [](CharFormat& f) {
                                                     f.link = u"https://example.com/x";
                                                 })}});
    doc.paragraphs.push_back({ParaAlign::Justify, {run(u"justified", none)}});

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

} // namespace
