// hushledger-bench load [--notes N]: saves a generated database, then times Load against reading
// and deciphering the same file with our cipher alone, and the peak memory of the load.
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

#include "Bench.h"
#include "model/NotesMgr.h"
#include "storage/AesCipher.h"
#include "storage/DatabaseFile.h"

namespace {

constexpr const char16_t* kWords[] = {u"account",  u"bank",    u"café",   u"naïve",  u"résumé",
                                      u"password", u"meeting", u"Zürich", u"straße", u"note",
                                      u"remember", u"the",     u"card",   u"login",  u"ёлка",
                                      u"日本",     u"with",    u"and",    u"for",    u"PIN"};

// An RTF body of about 1 KB with mixed formats; characters outside ASCII as \uN? escapes.
std::u16string MakeBody(std::mt19937& rng) {
    std::u16string body = u"{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Tahoma;}}"
                          u"{\\colortbl ;\\red128\\green0\\blue0;}\\uc1\\pard\\f0\\fs20 ";
    std::uniform_int_distribution<int> word(0, std::size(kWords) - 1);
    std::uniform_int_distribution<int> style(0, 9);
    while (body.size() < 1000) {
        const int s = style(rng);
        if (s == 0)
            body += u"\\b ";
        else if (s == 1)
            body += u"\\i ";
        else if (s == 2)
            body += u"\\cf1 ";
        else if (s == 3)
            body += u"\\b0\\i0\\cf0 ";
        else if (s == 4)
            body += u"\\par ";
        for (char16_t c : std::u16string(kWords[word(rng)])) {
            if (c < 0x80) {
                body += c;
            } else {
                const std::string esc = "\\u" + std::to_string(static_cast<std::int16_t>(c)) + "?";
                body.append(esc.begin(), esc.end());
            }
        }
        body += u' ';
    }
    return body + u"\\par}";
}

// The reference: read the whole file into memory and decipher its body with our cipher alone.
std::size_t ReadAndDecipher(const std::filesystem::path& file, std::u16string_view password) {
    std::vector<std::uint8_t> image(std::filesystem::file_size(file));
    std::ifstream(file, std::ios::binary)
        .read(reinterpret_cast<char*>(image.data()), static_cast<std::streamsize>(image.size()));
    std::uint8_t key[32];
    const auto offset =
        static_cast<std::size_t>(hl::SelectKey(image.data(), image.size(), image.size(), password, key));
    hl::AesCipher cipher;
    cipher.Init(hl::AesCipher::Direction::Decrypt, key);
    cipher.DecryptIndependentBlocks(image.data() + offset, image.data() + offset,
                                    (image.size() - offset) / hl::AesCipher::BlockSize);
    return image.size();
}

long PeakRssKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmHWM:") {
            status >> value;
            return value;
        }
        status.ignore(1 << 16, '\n');
    }
    return -1;
}

void ResetPeakRss() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

int RunLoad(const std::vector<std::string>& args) {
    long notes = 100000;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--notes" && i + 1 < args.size())
            notes = std::atol(args[++i].c_str());
    }
    if (notes < 10) {
        std::fprintf(stderr, "--notes must be at least 10\n");
        return 64;
    }
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("hushledger-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "bench.hlx";
    const std::u16string password = u"bench password";

    {
        hl::NotesMgr db;
        db.NewDatabase();
        db.Password = password;
        std::mt19937 rng(42);
        const long folders = notes / 10;
        std::vector<std::int32_t> folderIds{0};
        std::uniform_int_distribution<int> pick(0, 1 << 30);
        const SYSTEMTIME now = hl::LocalNow();
        for (long f = 0; f < folders; ++f) {
            const std::int32_t parent = folderIds[static_cast<std::size_t>(pick(rng)) % folderIds.size()];
            folderIds.push_back(
                db.AddItem(parent, -1, true, u"Folder " + std::u16string(1, u'A' + f % 26), u"", u"", now));
        }
        // 64 MiB of attachments for 100000 notes, spread over every hundredth note.
        const std::size_t attachTotal = static_cast<std::size_t>(64.0 * 1024 * 1024 * notes / 100000);
        const long attached = std::max(1L, notes / 100);
        std::vector<std::uint8_t> blob(attachTotal / static_cast<std::size_t>(attached));
        for (auto& b : blob)
            b = static_cast<std::uint8_t>(rng());
        for (long n = 0; n < notes; ++n) {
            const std::int32_t parent = folderIds[1 + static_cast<std::size_t>(n % folders)];
            const std::int32_t id = db.AddItem(parent, -1, false, u"Note " + std::u16string(1, u'a' + n % 26),
                                               MakeBody(rng), u"", now);
            if (n % 100 == 0) {
                hl::NoteItem& item = *db.FindItem(id);
                item.AttachName = u"file.bin";
                item.AttachData = blob;
                item.AttachSize = static_cast<std::uint32_t>(blob.size());
            }
        }
        const double save = bench::BestOf(1, [&] { db.Save(file); });
        bench::Print("save_seconds", save);
    }
    ::malloc_trim(0);
    const double fileSize = static_cast<double>(std::filesystem::file_size(file));
    bench::Print("file_mb", fileSize / 1e6);

    const double decrypt = bench::BestOf(3, [&] {
        if (ReadAndDecipher(file, password) == 0)
            std::abort();
    });
    ::malloc_trim(0);

    double load = 1e300;
    long peakKb = 0;
    for (int run = 0; run < 3; ++run) {
        ::malloc_trim(0);
        ResetPeakRss();
        hl::NotesMgr db;
        db.Password = password;
        load = std::min(load, bench::BestOf(1, [&] { db.Load(file); }));
        peakKb = std::max(peakKb, PeakRssKb());
        if (db.Items.size() != static_cast<std::size_t>(notes + notes / 10 + 1))
            std::abort();
    }
    bench::Print("decrypt_seconds", decrypt);
    bench::Print("load_seconds", load);
    bench::Print("load_ratio_vs_decrypt", load / decrypt);
    bench::Print("load_peak_rss_ratio", peakKb * 1024.0 / fileSize);
    std::filesystem::remove_all(dir);
    return 0;
}

const bench::Register registerLoad("load", RunLoad);

} // namespace
