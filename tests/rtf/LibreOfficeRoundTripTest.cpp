// What our writer makes must open in LibreOffice with the same text and formats. LibreOffice is
// large and optional: without `soffice` on the PATH the test is skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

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

} // namespace
