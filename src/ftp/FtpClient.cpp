/*
 * Runs the FTP exchange over libcurl. Each Client call opens a Session, which applies the
 * Account's login, mode, TLS and timeout settings to a fresh easy handle, runs one request and
 * maps the library's error code to an Outcome. Upload sends to a ".part" name, checks its size
 * with Probe, moves the old copy aside with RotateToBackup and renames the new one into place,
 * each step over its own connection. Download writes a temporary file beside the target and
 * renames it over the target. When a certificate is refused, Perform opens a second, probing
 * Session to report the server key's fingerprint.
 */
#include "ftp/FtpClient.h"

#include <curl/curl.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "ftp/FtpPaths.h"
#include "ftp/ListingParser.h"

namespace hl::ftp {

namespace {

void InitCurlOnce() {
    // curl_global_init runs exactly once. call_once keeps that true even when the first Sessions
    // are built on several threads at once.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Owns a curl_slist and frees the whole chain when it goes out of scope.
struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;

// Every byte that is not unreserved is escaped, the slashes too: with the no-CWD method the
// library sends the decoded path as it stands, so "/a/b" stays absolute and "a/b" relative.
std::string EncodePath(std::string_view path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Each escaped byte becomes '%' plus its two nibbles in upper-case hex, so "/a b" gives
    // "%2Fa%20b".
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Reads hex digit pairs and skips every other character, so the colon-joined form from
// FingerprintText reads back: "AB:0c" gives {0xAB, 0x0C}. A trailing unpaired digit is dropped,
// and text with no digits gives an empty vector.
std::vector<unsigned char> HexBytes(std::string_view text) {
    std::vector<unsigned char> bytes;
    int high = -1;
    for (char c : text) {
        int v;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        else
            continue;
        if (high < 0) {
            high = v;
        } else {
            bytes.push_back(static_cast<unsigned char>(high * 16 + v));
            high = -1;
        }
    }
    return bytes;
}

std::string Base64(const std::vector<unsigned char>& bytes) {
    // EVP_EncodeBlock writes 4 characters per started 3-byte group plus a terminating NUL, hence
    // the extra byte. For 32 bytes that is 44 + 1, and the returned 44 trims the NUL away.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                  static_cast<int>(bytes.size()));
    out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return out;
}

// The SHA-256 of the public key (SubjectPublicKeyInfo) of a PEM certificate, as text.
std::string KeyFingerprint(const std::string& pem) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())),
                                                  &BIO_free);
    // Only the first certificate in the PEM text is read. Empty or unparsable text gives "" at one
    // of these early returns.
    if (!bio)
        return {};
    std::unique_ptr<X509, decltype(&X509_free)> cert(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr),
                                                     &X509_free);
    if (!cert)
        return {};
    unsigned char* der = nullptr;
    // With der null, i2d allocates the DER buffer itself. It is freed below whether or not the
    // digest succeeds.
    const int length = i2d_X509_PUBKEY(X509_get_X509_PUBKEY(cert.get()), &der);
    if (length <= 0)
        return {};
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    const bool ok =
        EVP_Digest(der, static_cast<std::size_t>(length), digest, &digestLength, EVP_sha256(), nullptr) == 1;
    OPENSSL_free(der);
    // The text uses FingerprintText's form, which is the form HexBytes reads back when a pinned
    // key is applied.
    return ok ? FingerprintText(digest, digestLength) : std::string();
}

std::size_t WriteToString(char* data, std::size_t size, std::size_t count, void* target) {
    // A write callback must return the number of bytes it took. Taking all of size * count lets
    // the transfer go on.
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

std::size_t Discard(char*, std::size_t size, std::size_t count, void*) {
    return size * count;
}

std::size_t WriteToFile(char* data, std::size_t size, std::size_t count, void* file) {
    // A short fwrite returns less than size * count. libcurl treats that as CURLE_WRITE_ERROR,
    // which Perform maps to LocalFileError.
    return std::fwrite(data, size, count, static_cast<FILE*>(file)) * size;
}

std::size_t ReadFromFile(char* data, std::size_t size, std::size_t count, void* file) {
    FILE* in = static_cast<FILE*>(file);
    const std::size_t n = std::fread(data, size, count, in);
    // Zero bytes without a stream error is end of file and ends the upload. Zero with ferror set
    // aborts the transfer rather than sending a truncated file.
    if (n == 0 && std::ferror(in))
        return CURL_READFUNC_ABORT;
    return n * size;
}

int OnProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow) {
    const auto& progress = *static_cast<const Progress*>(user);
    // libcurl reports both directions, so any upload figure marks this as an upload. Negative
    // figures are clamped to 0. A false from Progress becomes the nonzero return that aborts the
    // transfer with CURLE_ABORTED_BY_CALLBACK, which Perform maps to Cancelled.
    const bool upload = ulTotal > 0 || ulNow > 0;
    const curl_off_t done = upload ? ulNow : dlNow;
    const curl_off_t total = upload ? ulTotal : dlTotal;
    return progress(static_cast<std::uint64_t>(std::max<curl_off_t>(done, 0)),
                    static_cast<std::uint64_t>(std::max<curl_off_t>(total, 0)))
               ? 0
               : 1;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

} // namespace

// Bytes {0xAB, 0x01} give "AB:01"; a length of 0 gives "".
std::string FingerprintText(const unsigned char* digest, std::size_t length) {
    static const char* hex = "0123456789ABCDEF";
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        if (i)
            text += ':';
        text += hex[digest[i] >> 4];
        text += hex[digest[i] & 15];
    }
    return text;
}

namespace {

// Declared ahead because Session::Perform calls it, and it builds a Session itself.
std::string ServerFingerprint(const Account& account);

// One connection to the server with the account's settings applied.
struct Session {
    // Held by reference, so the Account must outlive the Session.
    const Account& account;
    // Set only for the fingerprint probe. It keeps Perform from starting another probe after a
    // certificate error.
    bool probing = false;
    // Null when curl_easy_init failed. Callers then return Perform(), which reports ConnectFailed.
    CURL* curl;
    // libcurl fills this with the text of the last failure. When it is empty, Perform falls back
    // to curl_easy_strerror.
    char error[CURL_ERROR_SIZE] = {};
    std::string base;
    // Holds the pinned-key option text for as long as the Session lives.
    std::string pin;

    explicit Session(const Account& acc, bool probe = false) : account(acc), probing(probe), curl(nullptr) {
        InitCurlOnce();
        curl = curl_easy_init();
        if (!curl)
            return;
        std::string host = account.host;
        if (host.find(':') != std::string::npos && host.front() != '[')
            host = "[" + host + "]";
        base = "ftp://" + host + ":" + std::to_string(account.port > 0 ? account.port : 21) + "/";
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
        // Nothing goes to standard output unless an operation asks for the body.
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Discard);
        // Keeps libcurl from using signals for its timeouts, since Sessions may run on threads
        // other than the main one.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
        // NOCWD sends the full path in one command instead of one CWD per folder, which is why
        // EncodePath escapes the slashes.
        curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
        const bool anonymous = account.anonymous;
        curl_easy_setopt(curl, CURLOPT_USERNAME, anonymous ? "anonymous" : account.login.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, anonymous ? "anonymous" : account.password.c_str());
        if (!account.passive)
            curl_easy_setopt(curl, CURLOPT_FTPPORT, "-");
        curl_easy_setopt(curl, CURLOPT_USE_SSL,
                         static_cast<long>(account.requireTls ? CURLUSESSL_ALL : CURLUSESSL_TRY));
        // Encrypted and LeafCertificate both read this certificate info.
        curl_easy_setopt(curl, CURLOPT_CERTINFO, 1L);
        if (probing) {
            // A key that matches no server: the connection stops right after the handshake.
            curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 0L);
            curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 0L);
            pin = "sha256//" + Base64(std::vector<unsigned char>(32, 0));
            curl_easy_setopt(curl, CURLOPT_PINNEDPUBLICKEY, pin.c_str());
        } else if (!account.pinnedKey.empty()) {
            // A pinned key replaces the system's trust: the key is checked before the login.
            pin = "sha256//" + Base64(HexBytes(account.pinnedKey));
            curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 0L);
            curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 0L);
            curl_easy_setopt(curl, CURLOPT_PINNEDPUBLICKEY, pin.c_str());
        }
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(account.connectTimeout));
        curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(account.stallTimeout));
        // A limit of 1 byte per second over stallTimeout seconds makes a transfer that moves
        // nothing for that long fail with CURLE_OPERATION_TIMEDOUT.
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(account.stallTimeout));
    }
    ~Session() {
        if (curl)
            curl_easy_cleanup(curl);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void SetPath(std::string_view path, bool directory = false) {
        std::string url = base + EncodePath(path);
        if (directory)
            url += '/';
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    }

    void SetProgress(const Progress* progress) {
        // An absent or empty Progress leaves progress reporting off. The Progress is passed by
        // address, so it must live until Perform returns.
        if (!progress || !*progress)
            return;
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<Progress*>(progress));
    }

    bool Encrypted() const {
        // libcurl fills certificate info only after a TLS handshake, so any certificate means the
        // connection was encrypted.
        curl_certinfo* info = nullptr;
        return curl_easy_getinfo(curl, CURLINFO_CERTINFO, &info) == CURLE_OK && info &&
               info->num_of_certs > 0;
    }

    long ResponseCode() const {
        // The last FTP reply code, or 0 if none arrived. List uses it to tell an unsupported MLSD
        // apart from other failures.
        long code = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
        return code;
    }

    Result Perform() {
        if (!curl)
            return {Outcome::ConnectFailed, "the FTP library could not be started"};
        const CURLcode code = curl_easy_perform(curl);
        Result result;
        // Set on success and on failure, so callers can report whether the attempt ran encrypted.
        result.encrypted = Encrypted();
        if (code == CURLE_OK)
            return result;
        result.detail = error[0] ? error : curl_easy_strerror(code);
        double connectTime = 0;
        curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME, &connectTime);
        switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_LOGIN_DENIED:
        case CURLE_FTP_WEIRD_SERVER_REPLY:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_URL_MALFORMAT:
            result.outcome = Outcome::ConnectFailed;
            break;
        case CURLE_OPERATION_TIMEDOUT:
            // A timeout after the connection was made is an operation failure. Before that, the
            // connect time stays 0 and the timeout counts as a failed connection.
            result.outcome = connectTime > 0 ? Outcome::Failed : Outcome::ConnectFailed;
            break;
        case CURLE_USE_SSL_FAILED:
            result.outcome = Outcome::TlsMissing;
            break;
        case CURLE_PEER_FAILED_VERIFICATION:
            result.outcome = Outcome::CertUntrusted;
            break;
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
            result.outcome = Outcome::CertChanged;
            break;
        case CURLE_ABORTED_BY_CALLBACK:
            result.outcome = Outcome::Cancelled;
            break;
        case CURLE_WRITE_ERROR:
        case CURLE_READ_ERROR:
            result.outcome = Outcome::LocalFileError;
            break;
        default:
            result.outcome = Outcome::Failed;
            break;
        }
        // A refused or changed certificate also gets the server key's fingerprint, read over a
        // second connection, so the user can choose to pin it.
        if (!probing && (result.outcome == Outcome::CertUntrusted || result.outcome == Outcome::CertChanged))
            result.fingerprint = ServerFingerprint(account);
        return result;
    }

    // The PEM text of the server's own certificate from the last connection.
    std::string LeafCertificate() const {
        curl_certinfo* info = nullptr;
        if (curl_easy_getinfo(curl, CURLINFO_CERTINFO, &info) != CURLE_OK || !info || info->num_of_certs < 1)
            return {};
        // certinfo[0] is the server's own certificate. Its "Cert:" entry carries the PEM text
        // after the 5-character prefix.
        for (const curl_slist* entry = info->certinfo[0]; entry; entry = entry->next)
            if (std::strncmp(entry->data, "Cert:", 5) == 0)
                return entry->data + 5;
        return {};
    }
};

// The certificate's key fingerprint, from a connection that stops at the key check (before
// the login, so no password goes to a server the user has not trusted yet).
std::string ServerFingerprint(const Account& account) {
    Session session(account, true);
    if (!session.curl)
        return {};
    session.SetPath("");
    // NOBODY with an empty path asks for no transfer. The perform result is ignored because the
    // probe is meant to stop at the key check; the certificate info it collected is still read.
    curl_easy_setopt(session.curl, CURLOPT_NOBODY, 1L);
    curl_easy_perform(session.curl);
    return KeyFingerprint(session.LeafCertificate());
}

} // namespace

Client::Client(Account account) : m_account(std::move(account)) {}

// Runs raw FTP commands in order after the login, with no transfer. libcurl stops at the first
// command whose reply is an error, except for commands prefixed with '*', whose failure is
// ignored.
Result Client::Quote(const std::vector<std::string>& commands) {
    Session session(m_account);
    if (!session.curl)
        return session.Perform();
    Slist list;
    for (const std::string& command : commands)
        list.reset(curl_slist_append(list.release(), command.c_str()));
    session.SetPath("", false);
    curl_easy_setopt(session.curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(session.curl, CURLOPT_QUOTE, list.get());
    return session.Perform();
}

// NOBODY on a file makes libcurl ask for its size. With size given, an unknown length (-1) is a
// failure even though the request succeeded. With size null, the call only tests whether the file
// exists.
Result Client::Probe(const std::string& path, std::uint64_t* size) {
    Session session(m_account);
    if (!session.curl)
        return session.Perform();
    session.SetPath(path);
    curl_easy_setopt(session.curl, CURLOPT_NOBODY, 1L);
    Result result = session.Perform();
    if (result.ok() && size) {
        curl_off_t length = -1;
        curl_easy_getinfo(session.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        if (length < 0)
            return {Outcome::Failed, "the server did not report the size of " + path};
        *size = static_cast<std::uint64_t>(length);
    }
    return result;
}

Result Client::List(std::vector<RemoteFile>& files) {
    files.clear();
    // An empty folder lists the root "/".
    const std::string folder = m_account.folder.empty() ? std::string("/") : m_account.folder;
    std::string body;
    Result result;
    // Each command gets a fresh connection. MLSD gives machine-readable entries, and LIST gives
    // the classic format.
    for (const char* command : {"MLSD", "LIST"}) {
        Session session(m_account);
        if (!session.curl)
            return session.Perform();
        session.SetPath(folder, true);
        curl_easy_setopt(session.curl, CURLOPT_CUSTOMREQUEST, command);
        curl_easy_setopt(session.curl, CURLOPT_WRITEFUNCTION, &WriteToString);
        body.clear();
        curl_easy_setopt(session.curl, CURLOPT_WRITEDATA, &body);
        result = session.Perform();
        const long reply = session.ResponseCode();
        // A server without MLSD answers 500 or 502: ask for the classic listing instead.
        if (result.outcome == Outcome::Failed && (reply == 500 || reply == 501 || reply == 502) &&
            std::strcmp(command, "MLSD") == 0)
            continue;
        if (!result.ok())
            break;
        // ParseList also receives the current time; ParseMlsd takes only the body.
        files = std::strcmp(command, "MLSD") == 0 ? ParseMlsd(body) : ParseList(body, std::time(nullptr));
        break;
    }
    std::erase_if(files, [](const RemoteFile& f) { return !IsDatabaseName(f.name); });
    // Names are compared byte by byte.
    std::sort(files.begin(), files.end(),
              [](const RemoteFile& a, const RemoteFile& b) { return a.name < b.name; });
    return result;
}

Result Client::RotateToBackup(const std::string& path) {
    const std::string backup = BackupPath(path);
    // A rename over an existing file replaces it on most servers, keeping the old backup until
    // the new one is in place. A server that refuses gets the old backup deleted first, but only
    // once the file itself is known to be movable.
    Result result = Quote({"RNFR " + path, "RNTO " + backup});
    // Success, or any outcome other than Failed (connection, TLS, cancel), ends here. Only a
    // refused rename takes the delete route.
    if (result.ok() || result.outcome != Outcome::Failed)
        return result;
    // RNFR alone checks that the file can be moved before the old backup is deleted.
    result = Quote({"RNFR " + path});
    if (!result.ok())
        return result;
    // The '*' makes a missing backup harmless: its DELE failure is ignored and the rename still
    // runs.
    return Quote({"*DELE " + backup, "RNFR " + path, "RNTO " + backup});
}

Result Client::Upload(const std::string& localPath, const std::string& name, const Progress& progress) {
    std::unique_ptr<FILE, decltype(&std::fclose)> in(std::fopen(localPath.c_str(), "rb"), &std::fclose);
    if (!in)
        return {Outcome::LocalFileError, localPath + ": " + std::strerror(errno)};
    struct stat st {};
    // The size is taken from the open file, so it matches the bytes that will be read.
    if (::fstat(::fileno(in.get()), &st) != 0)
        return {Outcome::LocalFileError, localPath + ": " + std::strerror(errno)};
    const auto localSize = static_cast<std::uint64_t>(st.st_size);

    const std::string path = RemotePath(m_account.folder, name);
    // Folder "/db" and name "x.hlx" give "/db/x.hlx" and the upload target "/db/x.hlx.part".
    const std::string part = path + ".part";
    Result result;
    {
        // The upload Session is scoped so its connection closes before Probe and Quote open their
        // own.
        Session session(m_account);
        if (!session.curl)
            return session.Perform();
        session.SetPath(part);
        curl_easy_setopt(session.curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(session.curl, CURLOPT_READFUNCTION, &ReadFromFile);
        curl_easy_setopt(session.curl, CURLOPT_READDATA, in.get());
        curl_easy_setopt(session.curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(localSize));
        session.SetProgress(&progress);
        result = session.Perform();
    }
    const bool encrypted = result.encrypted;
    // Each later failure removes the .part file, ignoring a failed DELE, and keeps the upload's
    // encryption flag on the returned result.
    auto fail = [&](Result failure) {
        Quote({"*DELE " + part});
        failure.encrypted = encrypted;
        return failure;
    };
    if (!result.ok()) {
        // Without a login nothing reached the server.
        if (result.outcome == Outcome::ConnectFailed || result.outcome == Outcome::TlsMissing ||
            result.outcome == Outcome::CertUntrusted || result.outcome == Outcome::CertChanged)
            return result;
        return fail(result);
    }

    // The copy must have arrived whole before anything is replaced.
    std::uint64_t remoteSize = 0;
    result = Probe(part, &remoteSize);
    if (!result.ok())
        return fail(result);
    // A 1000-byte local file with 900 bytes on the server fails here. The .part is removed and the
    // old remote file is left untouched.
    if (remoteSize != localSize)
        return fail({Outcome::Failed, "the server holds " + std::to_string(remoteSize) + " of " +
                                          std::to_string(localSize) + " bytes"});

    // Only a server that answered "no such file" lets the new copy take the name without a
    // backup step; a lost connection stops here.
    result = Probe(path, nullptr);
    // Failed here is read as "no such file". Any other non-OK outcome stops the upload.
    if (!result.ok() && result.outcome != Outcome::Failed)
        return fail(result);
    const bool hadFile = result.ok();
    if (hadFile) {
        result = RotateToBackup(path);
        if (!result.ok())
            return fail(result);
    }
    result = Quote({"RNFR " + part, "RNTO " + path});
    if (!result.ok()) {
        // The backup is renamed back to the real name only when RotateToBackup made one.
        if (hadFile)
            Quote({"RNFR " + BackupPath(path), "RNTO " + path});
        return fail(result);
    }
    // The final Quote ran on its own connection, so the upload's encryption flag is restored on
    // the result.
    result.encrypted = encrypted;
    return result;
}

Result Client::Download(const std::string& name, const std::string& localPath, const Progress& progress) {
    // mkstemp replaces the six X's with a unique suffix and creates the file in localPath's
    // folder, so the final rename stays on one file system.
    std::string temp = localPath + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return {Outcome::LocalFileError, localPath + ": " + std::strerror(errno)};
    FILE* out = ::fdopen(fd, "wb");
    // On fdopen failure the descriptor is still ours to close, and the empty temp file is removed.
    if (!out) {
        ::close(fd);
        ::unlink(temp.c_str());
        return {Outcome::LocalFileError, localPath + ": " + std::strerror(errno)};
    }
    Result result;
    // Stays -1 when the server reports no size, which skips the size check below.
    curl_off_t expected = -1;
    {
        Session session(m_account);
        session.SetPath(RemotePath(m_account.folder, name));
        if (session.curl) {
            curl_easy_setopt(session.curl, CURLOPT_WRITEFUNCTION, &WriteToFile);
            curl_easy_setopt(session.curl, CURLOPT_WRITEDATA, out);
            session.SetProgress(&progress);
        }
        result = session.Perform();
        if (session.curl)
            curl_easy_getinfo(session.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
    }
    // fflush and fsync put the bytes on disk before the rename makes them visible. ftell then
    // gives the number of bytes written.
    const bool written = std::fflush(out) == 0 && ::fsync(fd) == 0;
    const long received = std::ftell(out);
    std::fclose(out);
    auto discard = [&](Result failure) {
        ::unlink(temp.c_str());
        failure.encrypted = result.encrypted;
        return failure;
    };
    // The checks run in order: transfer result, local write, then size. Any failure removes the
    // temp file and leaves the existing local file as it was.
    if (!result.ok())
        return discard(result);
    if (!written)
        return discard({Outcome::LocalFileError, localPath + ": " + std::strerror(errno)});
    if (expected >= 0 && received != expected)
        return discard({Outcome::Failed, "received " + std::to_string(received) + " of " +
                                             std::to_string(expected) + " bytes"});

    if (FileExists(localPath)) {
        // The previous file stays reachable at every moment: first a second name for it, then
        // the new file moved over the first name in one step.
        const std::string backup = BackupPath(localPath);
        ::unlink(backup.c_str());
        // link gives the old file the backup name while it keeps its own. Where link fails, rename
        // moves it to the backup name instead.
        if (::link(localPath.c_str(), backup.c_str()) != 0 &&
            ::rename(localPath.c_str(), backup.c_str()) != 0)
            return discard({Outcome::LocalFileError, backup + ": " + std::strerror(errno)});
    }
    // rename replaces localPath in one step, so readers see either the old file or the new one.
    if (::rename(temp.c_str(), localPath.c_str()) != 0)
        return discard({Outcome::LocalFileError, localPath + ": " + std::strerror(errno)});
    return result;
}

Result Client::Delete(const std::string& name) {
    // Plain DELE without '*', so a missing file is reported as Failed.
    return Quote({"DELE " + RemotePath(m_account.folder, name)});
}

Result Client::Rename(const std::string& oldName, const std::string& newName) {
    // Most servers let a rename replace an existing file, which would lose that file.
    if (Probe(RemotePath(m_account.folder, newName), nullptr).ok())
        return {Outcome::Failed, newName + " already exists"};
    return Quote(
        {"RNFR " + RemotePath(m_account.folder, oldName), "RNTO " + RemotePath(m_account.folder, newName)});
}

} // namespace hl::ftp
