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
#include "NotesGenerator.h"
#include "model/NotesMgr.h"
#include "storage/AesCipher.h"
#include "storage/DatabaseFile.h"

namespace {

// The reference: read the whole file into memory and decipher its body with our cipher alone.
std::size_t ReadAndDecipher(const std::filesystem::path& file, std::u16string_view password) {
    std::vector<std::uint8_t> image(std::filesystem::file_size(file));
    std::ifstream(file, std::ios::binary)
        .read(reinterpret_cast<char*>(image.data()), static_cast<std::streamsize>(image.size()));
    std::uint8_t key[32];
    // SelectKey fills key for the password and returns the offset where the enciphered body
    // starts. The body is then deciphered in place, whole blocks only.
    const auto offset =
        static_cast<std::size_t>(hl::SelectKey(image.data(), image.size(), image.size(), password, key));
    hl::AesCipher cipher;
    cipher.Init(hl::AesCipher::Direction::Decrypt, key);
    cipher.DecryptIndependentBlocks(image.data() + offset, image.data() + offset,
                                    (image.size() - offset) / hl::AesCipher::BlockSize);
    // Returns the file size so the caller can abort on an empty file.
    return image.size();
}

// Scans /proc/self/status token by token for VmHWM, the peak resident set in kB. Other lines are
// skipped after their first token, and -1 means the field was not found.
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
    // Writing 5 to clear_refs resets the kernel's peak RSS mark, so each load's VmHWM covers that
    // load alone.
    std::ofstream("/proc/self/clear_refs") << "5";
}

int RunLoad(const std::vector<std::string>& args) {
    long notes = 100000;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--notes" && i + 1 < args.size())
            notes = std::atol(args[++i].c_str());
    }
    // atol yields 0 for text that is not a number, which this check also rejects; 64 is the
    // sysexits usage-error code.
    if (notes < 10) {
        std::fprintf(stderr, "--notes must be at least 10\n");
        return 64;
    }
    // The process id keeps concurrent runs from sharing a directory.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("hushledger-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "bench.hlx";
    const std::u16string password = u"bench password";

    {
        hl::NotesMgr db;
        bench::GenerateNotes(db, notes);
        db.Password = password;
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

    // Each of three runs loads into a fresh NotesMgr; the fastest load and the largest peak are
    // kept.
    double load = 1e300;
    long peakKb = 0;
    for (int run = 0; run < 3; ++run) {
        ::malloc_trim(0);
        ResetPeakRss();
        hl::NotesMgr db;
        db.Password = password;
        load = std::min(load, bench::BestOf(1, [&] { db.Load(file); }));
        peakKb = std::max(peakKb, PeakRssKb());
        // Expects one item beyond the notes and the notes/10 folders GenerateNotes adds; for
        // 100000 notes that is 110001, and any other count aborts.
        if (db.Items.size() != static_cast<std::size_t>(notes + notes / 10 + 1))
            std::abort();
    }
    bench::Print("decrypt_seconds", decrypt);
    bench::Print("load_seconds", load);
    bench::Print("load_ratio_vs_decrypt", load / decrypt);
    // Peak memory per byte of file: a 300000 kB peak over a 100 MB file gives about 3.07.
    bench::Print("load_peak_rss_ratio", peakKb * 1024.0 / fileSize);
    std::filesystem::remove_all(dir);
    return 0;
}

const bench::Register registerLoad("load", RunLoad);

} // namespace
