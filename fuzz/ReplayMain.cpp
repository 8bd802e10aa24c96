// Runs saved inputs through a fuzz target's entry point without libFuzzer, so any compiler builds
// it and CTest replays the corpus and every saved crash input on each run. A target reports a
// broken promise by aborting, which fails the test.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::size_t replayed = 0;
    for (int i = 1; i < argc; ++i) {
        std::error_code ec;
        if (!fs::exists(argv[i], ec)) {
            std::cerr << argv[i] << ": not found\n";
            return 2;
        }
        std::vector<fs::path> files;
        if (fs::is_regular_file(argv[i]))
            files.emplace_back(argv[i]);
        else
            for (const auto& entry : fs::recursive_directory_iterator(argv[i]))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
        for (const fs::path& file : files) {
            std::ifstream in(file, std::ios::binary);
            const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::cout << file.generic_string() << '\n' << std::flush;
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            ++replayed;
        }
    }
    // An empty replay would pass without checking anything.
    if (replayed == 0) {
        std::cerr << "no inputs to replay\n";
        return 2;
    }
    std::cout << replayed << " inputs replayed\n";
    return 0;
}
