#pragma once

#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <netinet/in.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "TempDir.h"

extern char** environ;

// A real FTP server (Debian's pyftpdlib, run by Debian's own Python) on 127.0.0.1 at a free
// port, serving a temporary home folder for user "user" with password "secret". Extra
// arguments are the fault switches of tests/ftp/ftp_server.py.
class FtpTestServer {
public:
    explicit FtpTestServer(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {
            "/usr/bin/python3", std::string(HL_TEST_DATA_DIR) + "/ftp/ftp_server.py",
            "--root",           m_home.path().string(),
            "--lifetime",       "300"};
        args.insert(args.end(), extra.begin(), extra.end());
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        FILE* out = ::fdopen(fds[0], "r");
        char line[64] = {};
        if (out && std::fgets(line, sizeof line, out))
            std::sscanf(line, "PORT %d", &m_port);
        if (out)
            std::fclose(out);
    }
    ~FtpTestServer() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    FtpTestServer(const FtpTestServer&) = delete;
    FtpTestServer& operator=(const FtpTestServer&) = delete;

    // 0 when the server did not start.
    int port() const { return m_port; }
    const std::filesystem::path& home() const { return m_home.path(); }

private:
    TempDir m_home;
    pid_t m_pid = -1;
    int m_port = 0;
};

// A self-signed certificate and its key in one PEM file, made with the openssl tool.
inline bool MakeSelfSignedPem(const std::filesystem::path& pem, const std::string& commonName) {
    const std::string key = pem.string() + ".key";
    const std::string crt = pem.string() + ".crt";
    const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=" + commonName +
                                " -keyout '" + key + "' -out '" + crt + "' >/dev/null 2>&1 && cat '" + crt +
                                "' '" + key + "' > '" + pem.string() + "'";
    return std::system(command.c_str()) == 0;
}

// A loopback port nothing listens on.
inline int ClosedPort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t length = sizeof addr;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &length);
    ::close(s);
    return ntohs(addr.sin_port);
}
