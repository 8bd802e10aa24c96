#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <vector>

struct CleanRunResult {
    int code; // -1 when the program did not exit by itself (a crash, an abort)
    std::string out;
    std::string err;
};

// Runs a built program with nothing of this process's environment but a PATH: HOME and the XDG
// folders lie inside `home`, and there is no display or session bus. A program that opened a
// window fails there, and one that wrote a setting or an association leaves a file in `home`.
// Its output goes to files beside `home`.
inline CleanRunResult RunClean(const std::string& program, const std::vector<std::string>& args,
                               const std::filesystem::path& home) {
    const auto quote = [](const std::string& s) {
        std::string q = "'";
        for (char c : s)
            q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return q + "'";
    };
    const std::filesystem::path out = home.string() + ".out", err = home.string() + ".err";
    std::string command = "env -i PATH=/usr/bin:/bin HOME=" + quote(home.string()) +
                          " XDG_CONFIG_HOME=" + quote((home / "config").string()) +
                          " XDG_DATA_HOME=" + quote((home / "data").string()) + " " + quote(program);
    for (const std::string& arg : args)
        command += " " + quote(arg);
    command += " >" + quote(out.string()) + " 2>" + quote(err.string());
    const int status = std::system(command.c_str());
    const auto read = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    CleanRunResult result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, read(out), read(err)};
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return result;
}
