// hushledger-bench rtf: RTF to plain text over generated note bodies, and against unrtf on one
// large document built from the same paragraphs.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "Bench.h"
#include "rtf/RichToPlain.h"
#include "rtf/RtfReader.h"
#include "rtf/RtfWriter.h"

namespace {

// Words in several scripts, including an emoji that takes a surrogate pair in UTF-16, so the
// converters meet non-ASCII text.
const char16_t* const kWords[] = {u"note",  u"password", u"account", u"bank", u"Привет", u"café",  u"naïve",
                                  u"über",  u"ΑΒΓ",      u"日本語",  u"😀",    u"login:", u"12345", u"server",
                                  u"email", u"the",      u"and",     u"ftp",  u"Zürich", u"Łódź",  u"card"};

// Each paragraph gets a random alignment and 1 to 5 runs. A run uses Tahoma two times in three,
// else Courier New, at 16, 20 or 24 half-points, and is coloured one time in four.
hl::Paragraph MakeParagraph(std::mt19937& rng) {
    hl::Paragraph p;
    p.align = static_cast<hl::ParaAlign>(rng() % 4);
    const int runs = 1 + static_cast<int>(rng() % 5);
    for (int r = 0; r < runs; ++r) {
        hl::TextRun run;
        run.format.face = rng() % 3 ? u"Tahoma" : u"Courier New";
        run.format.halfPoints = 16 + 4 * static_cast<int>(rng() % 3);
        run.format.bold = rng() % 4 == 0;
        run.format.italic = rng() % 5 == 0;
        run.format.underline = rng() % 6 == 0;
        run.format.colour = rng() % 4 ? hl::kAutoColour : hl::MakeColour(rng() % 256, 0, 128);
        // Each run has 3 to 14 words separated by spaces, with a tab after the last word.
        const int words = 3 + static_cast<int>(rng() % 12);
        for (int w = 0; w < words; ++w) {
            run.text += kWords[rng() % std::size(kWords)];
            run.text.push_back(w + 1 < words ? u' ' : u'\t');
        }
        p.runs.push_back(std::move(run));
    }
    return p;
}

// Bodies of about 1 KB, as a note stores them: our writer's output, and one in four in the style of
// other producers (code-page bytes instead of \u escapes, destinations to skip).
std::vector<std::u16string> MakeBodies(std::vector<hl::Paragraph>& paragraphs, std::size_t totalBytes) {
    // A fixed seed keeps the bodies and paragraphs the same from run to run.
    std::mt19937 rng(20261213);
    std::vector<std::u16string> bodies;
    std::size_t total = 0;
    while (total < totalBytes) {
        hl::RtfDocument doc;
        std::u16string body;
        // Paragraphs are added until the written body reaches 1000 code units, and the whole body
        // is rewritten each time. Every paragraph is also kept in paragraphs for the large
        // document.
        while (body.size() < 1000) {
            doc.paragraphs.push_back(MakeParagraph(rng));
            paragraphs.push_back(doc.paragraphs.back());
            body = hl::WriteRtfBody(doc);
        }
        // Bodies at indexes 3, 7, 11 and so on are replaced by the foreign form, while their
        // paragraphs stay in paragraphs.
        if (bodies.size() % 4 == 3) {
            std::string foreign =
                "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fnil\\fcharset204 Tahoma;}}"
                "{\\*\\generator Riched20}{\\info{\\title t}}\\viewkind4\\uc1\\pard\\f0\\fs20 ";
            while (foreign.size() < 1000)
                foreign += "\\'cf\\'f0\\'e8\\'e2\\'e5\\'f2, \\b \\'ec\\'e8\\'f0\\b0 ! {\\*\\bkmkstart "
                           "x}text\\par\r\n";
            foreign += "}";
            // The foreign text is all ASCII, so copying it char by char into char16_t leaves it
            // unchanged.
            body.assign(foreign.begin(), foreign.end());
        }
        // total counts UTF-16 code units, so a totalBytes of 16 MiB means about 16.8 million
        // units.
        total += body.size();
        bodies.push_back(std::move(body));
    }
    return bodies;
}

int RunRtf(const std::vector<std::string>&) {
    std::vector<hl::Paragraph> paragraphs;
    const std::vector<std::u16string> bodies = MakeBodies(paragraphs, 16u << 20);
    std::size_t bodyBytes = 0;
    for (const auto& b : bodies)
        bodyBytes += b.size();
    // Every conversion adds its length to sink, and a zero sink makes the command fail at the end.
    std::size_t sink = 0;
    const double perBodies = bench::BestOf(3, [&] {
        for (const auto& b : bodies)
            sink += hl::RichToPlain(b).size();
    });
    bench::Print("rtf_bodies", static_cast<double>(bodies.size()));
    bench::Print("rtf_to_plain_mb_s", static_cast<double>(bodyBytes) / perBodies / 1e6);

    // One large document of the same paragraphs, about 20 MB.
    hl::RtfDocument large;
    std::size_t next = 0;
    std::string rtf;
    // Adds 2000 paragraphs at a time, cycling through the saved ones, and rewrites the whole
    // document until it reaches 20 MiB (20971520 bytes).
    while (true) {
        for (int i = 0; i < 2000; ++i)
            large.paragraphs.push_back(paragraphs[next++ % paragraphs.size()]);
        rtf = hl::WriteRtf(large);
        if (rtf.size() >= (20u << 20))
            break;
    }
    char path[] = "/tmp/hl-bench-rtf-XXXXXX";
    // mkstemp creates the file and replaces the XXXXXX in path. The descriptor is closed, and the
    // file is written again through ofstream by path.
    const int fd = mkstemp(path);
    if (fd < 0) {
        std::perror("mkstemp");
        return 1;
    }
    close(fd);
    std::ofstream(path, std::ios::binary) << rtf;
    bench::Print("rtf_large_mb", static_cast<double>(rtf.size()) / 1e6);

    // Ours: read the file and turn it into plain text.
    const double ours = bench::BestOf(3, [&] {
        // Opened at the end so tellg gives the size, then rewound. Reading the file is part of the
        // timing so the figure compares with unrtf, which reads it too.
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        std::string data(static_cast<std::size_t>(in.tellg()), '\0');
        in.seekg(0);
        in.read(data.data(), static_cast<std::streamsize>(data.size()));
        sink += hl::RtfToPlain(data).size();
    });
    bench::Print("rtf_large_ours_s", ours);
    const double inMemory = bench::BestOf(3, [&] { sink += hl::RtfToPlain(rtf).size(); });
    bench::Print("rtf_large_in_memory_mb_s", static_cast<double>(rtf.size()) / inMemory / 1e6);

    const std::string command = std::string("unrtf --text ") + path + " > /dev/null 2>&1";
    int rc = 0;
    // unrtf runs once, through the shell, with its output discarded.
    const double unrtf = bench::BestOf(1, [&] { rc = std::system(command.c_str()); });
    // The file is removed before rc is checked, so a failed unrtf leaves nothing behind.
    std::remove(path);
    if (rc != 0) {
        std::fprintf(stderr, "unrtf failed (%d); is it installed?\n", rc);
        return 1;
    }
    bench::Print("rtf_large_unrtf_s", unrtf);
    // unrtf's time over ours, so a value above 1 means ours was faster.
    bench::Print("rtf_speedup_vs_unrtf", unrtf / ours);
    return sink == 0 ? 1 : 0;
}

const bench::Register kRegister("rtf", RunRtf);

} // namespace
