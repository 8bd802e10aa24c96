/*
 * Prints the usage text or the version on request and tells the caller which exit code to return,
 * without touching any GUI.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <ostream>

namespace hl {

namespace {

constexpr const char* kUsage = R"(usage: hushledger [DATABASE.hlx]
       hushledger --help | --version

Opens DATABASE.hlx, asking for its password when it has one. Without a file, the start-up
chooser lists the databases of the last folder used, the recent files, "Browse" and
"Create new".

options:
  -h, --help     show this help and exit
  --version      show the version and exit
Qt's own options, such as -platform NAME, -style NAME or -reverse, are accepted too.

exit status: 0 the program ended normally; 1 it could not start (the encryption self-test
failed, or the database named could not be opened or its password was not given)
)";

} // namespace

std::optional<int> AnswerInfoOption(const std::vector<std::string>& arguments, std::ostream& out) {
    // Only whole arguments match, so "--help=x" or a bundled "-hv" is not recognised.
    const auto has = [&arguments](const char* option) {
        return std::find(arguments.begin(), arguments.end(), option) != arguments.end();
    };
    // Help is checked first, so "--version -h" prints only the usage.
    if (has("--help") || has("-h")) {
        out << kUsage;
        return 0;
    }
    if (has("--version")) {
        out << "hushledger " << HL_VERSION << "\n";
        return 0;
    }
    return std::nullopt;
}

} // namespace hl
