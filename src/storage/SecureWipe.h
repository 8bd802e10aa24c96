#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hl {

// Marks the process as one whose memory never goes into a core dump and that other processes of
// the same user may not read (ptrace, /proc/PID/mem). Both programs call it first thing, since
// they hold passwords, keys and deciphered notes. False when the system refused.
bool ForbidMemoryInspection() noexcept;

// Overwrites memory with zeros in a way the optimiser may not drop.
void SecureWipe(void* data, std::size_t size) noexcept;

inline void SecureWipe(std::u16string& s) {
    SecureWipe(s.data(), s.capacity() * sizeof(char16_t));
    s.clear();
}

inline void SecureWipe(std::vector<std::uint8_t>& v) {
    SecureWipe(v.data(), v.capacity());
    v.clear();
}

// A byte buffer for deciphered or key material that wipes itself when it goes away.
class SecureBytes {
public:
    SecureBytes() = default;
    explicit SecureBytes(std::size_t size) : m_bytes(size) {}
    ~SecureBytes() { SecureWipe(m_bytes); }
    SecureBytes(SecureBytes&&) noexcept = default;
    SecureBytes& operator=(SecureBytes&& other) noexcept {
        SecureWipe(m_bytes);
        m_bytes = std::move(other.m_bytes);
        return *this;
    }
    SecureBytes(const SecureBytes&) = delete;
    SecureBytes& operator=(const SecureBytes&) = delete;

    std::vector<std::uint8_t>& bytes() { return m_bytes; }
    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }
    std::uint8_t* data() { return m_bytes.data(); }
    const std::uint8_t* data() const { return m_bytes.data(); }
    std::size_t size() const { return m_bytes.size(); }

private:
    std::vector<std::uint8_t> m_bytes;
};

} // namespace hl
