#include <cstdio>
#include <iostream>
#include <termios.h>
#include <unistd.h>

#include "cli/Cli.h"
#include "storage/CryptoSelfTest.h"
#include "storage/SecureWipe.h"

namespace {
// On a terminal: prompt on stderr and read without echo. Otherwise: one line of stdin.
std::optional<std::string> ReadPassword(const char* prompt) {
    if (!::isatty(STDIN_FILENO))
        return hl::cli::ReadLine(std::cin);
    // "import -" may have read the JSON from this terminal up to an end-of-input.
    std::cin.clear();
    std::cerr << prompt << std::flush;
    termios old{};
    const bool haveTerm = ::tcgetattr(STDIN_FILENO, &old) == 0;
    if (haveTerm) {
        termios quiet = old;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    auto line = hl::cli::ReadLine(std::cin);
    if (haveTerm)
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &old);
    std::cerr << "\n";
    return line;
}
} // namespace

int main(int argc, char** argv) {
    hl::ForbidMemoryInspection();
    std::ios::sync_with_stdio(false);
    // A cipher that computes wrong results would write files nobody can read back.
    if (!hl::CryptoSelfTest()) {
        std::cerr << "hushledger-cli: the encryption self-test failed\n";
        return hl::cli::ExitFailure;
    }
    hl::cli::Io io{std::cout, std::cerr, &std::cin, ReadPassword, ::isatty(STDIN_FILENO) != 0};
    const int code = hl::cli::Run(std::vector<std::string>(argv + 1, argv + argc), io);
    std::cout.flush();
    return std::cout ? code : (code == 0 ? hl::cli::ExitFailure : code);
}
