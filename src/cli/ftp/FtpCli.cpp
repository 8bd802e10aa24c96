/*
 * Runs the "ftp" subcommand: it parses the arguments, reads the account from the application's Qt
 * settings, finds the password in a file or the secret store, and runs one of five remote
 * operations through ftp::Client. The operation runs at most twice. When the server's certificate
 * is untrusted and its fingerprint equals --trust-key, the key is pinned in the settings and in
 * the account, and a new client tries again. The final Outcome then becomes an exit code and a
 * message on the error stream.
 */
#include "cli/ftp/FtpCli.h"

#include <QCoreApplication>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>

#include "ftp/FtpPaths.h"
#include "ftp/FtpSettings.h"
#include "model/TextUtil.h"
#include "platform/QtSettingsStore.h"
#include "platform/SecretStore.h"

namespace hl::cli {

namespace {

// Printed to the output stream for --help, and to the error stream after each usage error.
constexpr const char* kFtpUsage =
    R"(usage: hushledger-cli ftp COMMAND ... [--ftp-password-file FILE] [--trust-key FINGERPRINT]

commands:
  ls                 the database files of the remote folder: name, a tab, size, a tab, UTC time
  put FILE           upload FILE under its own name; the server's previous copy becomes NAME_old.hlx
  get NAME OUTFILE   download NAME; an existing OUTFILE is kept as OUTFILE_old.hlx
  rm NAME            delete NAME on the server
  mv OLD NEW         rename OLD to NEW (spaces become "_", ".hlx" is added when missing)

The server, port, login, folder and TLS settings are the application's FTP settings. The password
is the first line of --ftp-password-file FILE, else the one in the desktop's secret store.
--trust-key accepts a server whose certificate the system does not trust when its key has this
SHA-256 fingerprint, and pins that key in the settings.
exit codes: 0 ok, 1 failure, 2 cannot read a local file, 10 cannot connect,
            11 server key not trusted or changed, 64 usage
)";

// A time of 0 stands for an unknown time and prints "-"; 86400, for example, prints
// "1970-01-02T00:00:00Z". The 20 characters and the terminator fit in the 32-byte buffer.
std::string TimeText(std::time_t time) {
    if (time == 0)
        return "-";
    std::tm utc{};
    gmtime_r(&time, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// Writes the reason, then the whole usage text, and returns the usage exit code.
int Usage(Io& io, const std::string& why) {
    io.err << "hushledger-cli ftp: " << why << "\n" << kFtpUsage;
    return ExitUsage;
}

// Writes only the reason and passes the given code through, so each caller picks its exit code.
int Fail(Io& io, int code, const std::string& why) {
    io.err << "hushledger-cli ftp: " << why << "\n";
    return code;
}

// Used to refuse put and get when the local file name contains a space.
bool HasSpace(const std::string& name) {
    return name.find(' ') != std::string::npos;
}

} // namespace

int RunFtp(const std::vector<std::string>& args, Io& io) {
    std::vector<std::string> positional;
    std::string passwordFile, trustKey;
    // Options may stand anywhere among the positionals. --help returns as soon as it is reached,
    // but an error in an earlier argument is reported first.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            io.out << kFtpUsage;
            return ExitOk;
        }
        // Both options take the next argument as their value. A repeated option keeps its last
        // value.
        if (a == "--ftp-password-file" || a == "--trust-key") {
            if (i + 1 >= args.size())
                return Usage(io, a + " needs a value");
            (a == "--trust-key" ? trustKey : passwordFile) = args[++i];
        } else if (a.starts_with("--")) {
            // A plain "-" or a single-dash word other than -h counts as a positional.
            return Usage(io, "unknown option " + a);
        } else {
            positional.push_back(a);
        }
    }
    if (positional.empty())
        return Usage(io, "no ftp command");
    const std::string command = positional[0];
    const std::size_t operands = positional.size() - 1;
    // ls takes 0 operands, put and rm take 1, get and mv take 2. An unknown command would get 2,
    // but the next check rejects it first.
    const std::size_t wanted = command == "ls" ? 0 : (command == "put" || command == "rm") ? 1 : 2;
    if (command != "ls" && command != "put" && command != "get" && command != "rm" && command != "mv")
        return Usage(io, "unknown ftp command " + command);
    if (operands != wanted)
        return Usage(io, "ftp " + command + " takes " + std::to_string(wanted) + " operand(s)");

    // The secret store talks over D-Bus, which needs an application object.
    std::unique_ptr<QCoreApplication> app;
    // Static because QCoreApplication keeps references to argc and argv, which must stay valid as
    // long as the object lives.
    static int argc = 1;
    static char name[] = "hushledger-cli";
    static char* argv[] = {name, nullptr};
    // An existing application object is reused. One created here is destroyed when RunFtp returns.
    if (!QCoreApplication::instance())
        app = std::make_unique<QCoreApplication>(argc, argv);

    QtSettingsStore settings;
    ftp::Account account = ftp::ReadAccount(settings);
    // Without a host the command fails before any password is looked up.
    if (account.host.empty())
        return Fail(io, ExitFailure,
                    "no FTP host is set (FTPHost in " + settings.FileName().toStdString() + ")");
    if (!passwordFile.empty()) {
        std::ifstream in(passwordFile, std::ios::binary);
        // Only the first line of the file is used. A file that opens but yields no line while the
        // stream stays good gives an empty password.
        auto line = in ? ReadLine(in) : std::nullopt;
        if (!in && !line)
            return Fail(io, ExitReadError, "cannot read " + passwordFile);
        account.password = line.value_or("");
    } else if (!account.anonymous) {
        SecretStore secrets;
        account.password = ReadFtpPassword(settings, secrets).toStdString();
    }

    ftp::Result result;
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Each attempt builds a new client from the account, so the retry sees the pinnedKey set
        // below.
        ftp::Client client(account);
        if (command == "ls") {
            std::vector<ftp::RemoteFile> files;
            result = client.List(files);
            if (result.ok())
                for (const ftp::RemoteFile& f : files)
                    io.out << f.name << '\t' << f.size << '\t' << TimeText(f.modified) << '\n';
        } else if (command == "put") {
            const std::string file = positional[1];
            // The upload keeps the local base name. For example, "/tmp/a b.hlx" becomes "a b.hlx"
            // and is refused for its space.
            const std::string remoteName = std::filesystem::path(file).filename().string();
            if (HasSpace(remoteName))
                return Fail(io, ExitFailure, "The file name cannot contain spaces.");
            result = client.Upload(file, remoteName);
        } else if (command == "get") {
            // The check applies to the local output file name, not to the remote NAME.
            if (HasSpace(std::filesystem::path(positional[2]).filename().string()))
                return Fail(io, ExitFailure, "The file name cannot contain spaces.");
            result = client.Download(positional[1], positional[2]);
        } else if (command == "rm") {
            result = client.Delete(positional[1]);
        } else {
            // RenameTarget turns the new name into the form the usage text describes.
            result = client.Rename(positional[1], ftp::RenameTarget(positional[2]));
        }
        // A key the user named on the command line is pinned, then the command runs again.
        if (result.outcome == ftp::Outcome::CertUntrusted && !trustKey.empty() &&
            result.fingerprint == trustKey && attempt == 0) {
            // Written to the settings, so later runs trust the same key without --trust-key.
            Write(settings, settings::FTPPinnedKey, FromUtf8(trustKey));
            account.pinnedKey = trustKey;
            continue;
        }
        break;
    }

    // Every Outcome gets its own message and exit code. Only Ok returns success.
    switch (result.outcome) {
    case ftp::Outcome::Ok:
        return ExitOk;
    case ftp::Outcome::ConnectFailed:
        return Fail(io, ExitCannotConnect, "cannot connect to the FTP server: " + result.detail);
    case ftp::Outcome::TlsMissing:
        return Fail(io, ExitCannotConnect, "the FTP server does not offer TLS, which the settings require");
    case ftp::Outcome::CertUntrusted:
        return Fail(
            io, ExitUntrustedKey,
            "the server's certificate is not trusted by the system; its key's SHA-256 fingerprint is " +
                result.fingerprint + " (run again with --trust-key " + result.fingerprint + " to trust it)");
    // pinnedKey here may be the key pinned by the retry above.
    case ftp::Outcome::CertChanged:
        return Fail(io, ExitUntrustedKey,
                    "the server's key has changed: trusted " + account.pinnedKey + ", offered " +
                        result.fingerprint);
    case ftp::Outcome::LocalFileError:
        return Fail(io, ExitReadError, result.detail);
    case ftp::Outcome::Failed:
    // Failed and Cancelled share the generic failure that quotes the client's detail.
    case ftp::Outcome::Cancelled:
        break;
    }
    return Fail(io, ExitFailure, "ftp " + command + " failed: " + result.detail);
}

} // namespace hl::cli
