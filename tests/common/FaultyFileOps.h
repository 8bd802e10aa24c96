#pragma once

#include <algorithm>
#include <cerrno>

#include "storage/FileOps.h"

namespace hl::test {

// Replaces the file operations for one scope and counts the calls of each.
class FaultyOps {
public:
    FaultyOps() : m_saved(ActiveFileOps()) {
        FileOps& ops = ActiveFileOps();
        const FileOps real = m_saved;
        // Short writes, so that a save is many write calls and each can be the one that fails.
        ops.write = [this, real](int fd, const void* data, std::size_t size) -> ssize_t {
            if (Fails(m_writes, m_failWrite))
                return -1;
            return real.write(fd, data, std::min<std::size_t>(size, 4096));
        };
        ops.makeTemp = [this, real](char* name) {
            return Fails(m_temps, m_failTemp) ? -1 : real.makeTemp(name);
        };
        ops.fsync = [this, real](int fd) { return Fails(m_syncs, m_failSync) ? -1 : real.fsync(fd); };
        ops.close = [this, real](int fd) {
            if (Fails(m_closes, m_failClose)) {
                real.close(fd);
                return -1;
            }
            return real.close(fd);
        };
        ops.link = [this, real](const char* a, const char* b) {
            return Fails(m_links, m_failLink) ? -1 : real.link(a, b);
        };
        ops.rename = [this, real](const char* a, const char* b) {
            return Fails(m_renames, m_failRename) ? -1 : real.rename(a, b);
        };
    }
    ~FaultyOps() { ActiveFileOps() = m_saved; }

    int m_err = EIO;
    int m_failWrite = 0, m_failTemp = 0, m_failSync = 0, m_failClose = 0, m_failLink = 0, m_failRename = 0;
    int m_writes = 0, m_temps = 0, m_syncs = 0, m_closes = 0, m_links = 0, m_renames = 0;

private:
    // Counts the call; the failing one sets errno. A fail number of 0 never fails.
    bool Fails(int& calls, int failAt) {
        if (++calls != failAt)
            return false;
        errno = m_err;
        return true;
    }
    FileOps m_saved;
};

} // namespace hl::test
