/*
 * Runs the benchmark command named by the first argument, found in bench::Registry, with the
 * remaining arguments.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "Bench.h"

int main(int argc, char** argv) {
    auto& commands = bench::Registry();
    // A missing or unknown command prints every registered name and exits with 64.
    if (argc < 2 || commands.find(argv[1]) == commands.end()) {
        std::fprintf(stderr, "usage: hushledger-bench COMMAND [options]\ncommands:");
        for (const auto& [name, command] : commands)
            std::fprintf(stderr, " %s", name.c_str());
        std::fprintf(stderr, "\n");
        return 64;
    }
    std::vector<std::string> args(argv + 2, argv + argc);
    return commands[argv[1]](args);
}
