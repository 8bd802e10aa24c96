#pragma once

#include <cstddef>
#include <functional>
#include <sys/types.h>

namespace hl {

// The system calls that write a file for the user. Saves go through this table so that a test can
// make any one step fail (set errno, return -1) and check that nothing was lost.
struct FileOps {
    std::function<int(char* nameTemplate)> makeTemp;
    std::function<ssize_t(int fd, const void* data, std::size_t size)> write;
    std::function<int(int fd)> fsync;
    std::function<int(int fd)> close;
    std::function<int(const char* from, const char* to)> link;
    std::function<int(const char* from, const char* to)> rename;
};

// The table in use; the system's own calls unless a test replaced them.
FileOps& ActiveFileOps();
// The system's own calls.
FileOps SystemFileOps();

} // namespace hl
