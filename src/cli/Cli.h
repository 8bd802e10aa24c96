#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace hl::cli {

// Exit codes of hushledger-cli.
enum Exit : int {
    ExitOk = 0,
    ExitFailure = 1,   // writing failed, passwords did not match, no such item
    ExitReadError = 2, // the database or the JSON could not be read
    ExitWrongPassword = 3,
    ExitUsage = 64,
};

// Where the tool reads passwords and writes results. readPassword returns nothing at the end
// of input; on a terminal it prompts without echo, otherwise it reads one line.
struct Io {
    std::ostream& out;
    std::ostream& err;
    std::istream* jsonIn = nullptr; // used when the JSON file is "-"
    std::function<std::optional<std::string>(const char* prompt)> readPassword;
    // True when readPassword asks a terminal. Otherwise passwords are lines of the same standard
    // input that "import -" reads to its end, so that command needs another source.
    bool passwordFromTerminal = false;
};

int Run(const std::vector<std::string>& args, Io& io);

// Reads one line from a stream without its line end ("\n" or "\r\n").
std::optional<std::string> ReadLine(std::istream& in);

} // namespace hl::cli
