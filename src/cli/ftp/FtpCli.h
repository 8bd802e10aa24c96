#pragma once

#include <string>
#include <vector>

#include "cli/Cli.h"

namespace hl::cli {

// Exit codes of "hushledger-cli ftp" beyond the tool's own.
enum FtpExit : int {
    ExitCannotConnect = 10, // no connection, login refused, or TLS required and not offered
    ExitUntrustedKey = 11,  // the server's key is not trusted, or differs from the pinned one
};

// "ftp ls | put FILE | get NAME OUTFILE | rm NAME | mv OLD NEW", with the settings of the
// application and its password from the secret store or --ftp-password-file FILE.
int RunFtp(const std::vector<std::string>& args, Io& io);

} // namespace hl::cli
