#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace hl {

// What tells one version of a file from another without reading it: another program that
// replaces or rewrites the file changes at least one of these.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;

    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file a path leads to (through links), or nothing when there is none.
std::optional<FileIdentity> IdentifyFile(const std::filesystem::path& path);

} // namespace hl
