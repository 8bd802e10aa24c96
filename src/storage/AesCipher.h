#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace hl {

// AES-256 (FIPS-197) in CBC from an all-zero initialisation vector. Each call starts again
// from the zero vector, so a body handed over block by block is enciphered block by block.
class AesCipher {
public:
    enum class Direction { Encrypt, Decrypt };
    static constexpr std::size_t BlockSize = 16;
    static constexpr std::size_t KeySize = 32;

    AesCipher() = default;
    ~AesCipher();
    AesCipher(const AesCipher&) = delete;
    AesCipher& operator=(const AesCipher&) = delete;

    // Computes the key schedule for the direction (the decryption schedule at once).
    void Init(Direction direction, const std::uint8_t key[KeySize]);

    // Process floor(bits / 128) blocks chained from the zero vector; a shorter remainder is left
    // untouched. `in` and `out` may be the same buffer. Returns the bits processed, or a negative
    // value when the object is not initialised or was initialised for the other direction.
    long EncryptBlocks(const std::uint8_t* in, long bits, std::uint8_t* out);
    long DecryptBlocks(const std::uint8_t* in, long bits, std::uint8_t* out);

    // The same bytes as calling EncryptBlocks/DecryptBlocks once per 16-byte block, but a whole
    // run of independent blocks per call (lets the hardware path pipeline them).
    // Returns false when the object is not set up for that direction.
    bool EncryptIndependentBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks);
    bool DecryptIndependentBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks);

    // Which implementation runs the rounds. Tests force the portable one to compare both paths.
    // Init prepares the schedules of both engines, so the choice is read at every call.
    enum class Engine { Portable, AesNi };
    static bool HardwareAvailable();
    static void ForceEngine(Engine engine); // for tests and benchmarks; falls back to Portable
    static Engine ActiveEngine();

private:
    bool m_initialised = false;
    Direction m_direction = Direction::Encrypt;
    alignas(16) std::array<std::uint32_t, 60> m_schedule{};      // portable round keys
    alignas(16) std::array<std::uint8_t, 240> m_scheduleBytes{}; // round keys as bytes (AES-NI)
};

} // namespace hl
