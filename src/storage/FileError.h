#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace hl {

// Failures of the file layer. The message is the standard text with the path filled in.
class FileError : public std::runtime_error {
public:
    enum class Cause {
        Generic,      // "An unexpected error occurred while accessing %1."
        NotFound,     // "%1 was not found."
        AccessDenied, // "Access to %1 was denied."
        DiskFull,     // "Disk full while accessing %1."
        EndOfFile,    // "An attempt was made to access %1 past its end."
        BadFormat,    // "%1 has an unsupported format."
    };

    FileError(Cause cause, const std::filesystem::path& path);

    Cause cause() const noexcept { return m_cause; }
    const std::filesystem::path& path() const noexcept { return m_path; }

    // Maps an errno value to the cause the user is told about.
    static Cause CauseFromErrno(int err) noexcept;
    static std::string Text(Cause cause, const std::string& name);

private:
    Cause m_cause;
    std::filesystem::path m_path;
};

// The wrong-password condition: the check word did not read 777.
class WrongPassword : public std::exception {
public:
    static constexpr int Code = 777;
    int code() const noexcept { return Code; }
    const char* what() const noexcept override { return "wrong password"; }
};

} // namespace hl
