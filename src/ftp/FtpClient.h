#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace hl::ftp {

// Everything one connection needs. Texts are UTF-8.
struct Account {
    std::string host;
    int port = 21; // 0 means 21
    std::string login;
    std::string password;
    bool anonymous = false;
    bool passive = true;
    std::string folder; // without a trailing slash; "" is the server's root
    bool requireTls = false;
    // The SHA-256 of the server's public key the user chose to trust (hex with colons), or "".
    std::string pinnedKey;
    // Seconds; a transfer that moves no byte for this long fails.
    int connectTimeout = 60;
    int stallTimeout = 60;
};

struct RemoteFile {
    std::string name;
    std::uint64_t size = 0;
    std::time_t modified = 0; // UTC seconds, 0 when the server gave none
};

enum class Outcome {
    Ok,
    ConnectFailed, // no connection, refused login
    TlsMissing,    // TLS required, the server offers none
    CertUntrusted, // the system does not trust the certificate and nothing is pinned
    CertChanged,   // the pinned key does not match the server's
    Failed,        // the operation itself failed (listing, transfer, delete, rename)
    Cancelled,
    LocalFileError, // the local file could not be read or written
};

struct Result {
    Result() = default;
    Result(Outcome o, std::string why = {}) : outcome(o), detail(std::move(why)) {}

    Outcome outcome = Outcome::Ok;
    std::string detail;      // the library's or the system's explanation, for logs and the CLI
    std::string fingerprint; // the server key's SHA-256 (CertUntrusted, CertChanged)
    bool encrypted = false;  // the control and data connections used TLS
    bool ok() const { return outcome == Outcome::Ok; }
};

// Bytes done and the total (0 when unknown); returning false cancels the transfer.
using Progress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// The FTP client of the exchange. Each call makes its own connection, so a client can be used
// from any one thread at a time. Uploads and downloads never replace a file until the new copy
// has arrived whole, and keep the previous copy under its backup name.
class Client {
public:
    explicit Client(Account account);

    const Account& GetAccount() const { return m_account; }

    // The database files of the folder, sorted by name. An empty folder is a success.
    Result List(std::vector<RemoteFile>& files);
    // Puts a local file to folder/name through name + ".part"; the server's previous copy is kept
    // under the backup name.
    Result Upload(const std::string& localPath, const std::string& name, const Progress& progress = {});
    // Gets folder/name into a temporary file beside localPath, then keeps an existing local file
    // under its backup name and moves the new one into place.
    Result Download(const std::string& name, const std::string& localPath, const Progress& progress = {});
    Result Delete(const std::string& name);
    // Renames folder/oldName to folder/newName (names as they will be stored); a name that is
    // already taken is refused.
    Result Rename(const std::string& oldName, const std::string& newName);

private:
    Result Quote(const std::vector<std::string>& commands);
    Result Probe(const std::string& path, std::uint64_t* size);
    Result RotateToBackup(const std::string& path);

    Account m_account;
};

// The fingerprint's text form: upper-case hex pairs joined by ":".
std::string FingerprintText(const unsigned char* digest, std::size_t length);

} // namespace hl::ftp
