/*
 * Declares a streaming SHA-1: the constructor calls Reset, Update may run any number of times,
 * Final pads and fills the digest, and GetHash copies its 20 bytes; m_buffer holds up to 64
 * pending bytes.
 */
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace hl {

// SHA-1 (FIPS 180-1).
class Sha1Hash {
public:
    static constexpr std::size_t DigestSize = 20;

    Sha1Hash() { Reset(); }
    ~Sha1Hash();

    void Reset();
    void Update(const std::uint8_t* data, std::size_t count);
    void Final();
    void GetHash(std::uint8_t out[DigestSize]) const;

private:
    void Transform(const std::uint8_t block[64]);

    std::array<std::uint32_t, 5> m_state{};
    std::uint64_t m_bitCount = 0;
    std::array<std::uint8_t, 64> m_buffer{};
    std::size_t m_buffered = 0;
    std::array<std::uint8_t, DigestSize> m_digest{};
};

} // namespace hl
