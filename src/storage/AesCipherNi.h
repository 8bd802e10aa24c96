#pragma once

// AES-256 rounds on the AES-NI instructions. Internal to AesCipher: only call these after
// AesCipher::HardwareAvailable() said yes. Schedules are 15 round keys of 16 bytes.

#include <cstddef>
#include <cstdint>

namespace hl::aesni {

void ExpandEncryptKey(const std::uint8_t key[32], std::uint8_t schedule[240]);
// Reverses the encryption schedule and applies InvMixColumns to the inner round keys.
void MakeDecryptSchedule(const std::uint8_t encrypt[240], std::uint8_t decrypt[240]);

void EncryptCbc(const std::uint8_t* schedule, const std::uint8_t iv[16], const std::uint8_t* in,
                std::uint8_t* out, std::size_t blocks);
void DecryptCbc(const std::uint8_t* schedule, const std::uint8_t iv[16], const std::uint8_t* in,
                std::uint8_t* out, std::size_t blocks);
void EncryptEcb(const std::uint8_t* schedule, const std::uint8_t* in, std::uint8_t* out, std::size_t blocks);
void DecryptEcb(const std::uint8_t* schedule, const std::uint8_t* in, std::uint8_t* out, std::size_t blocks);

} // namespace hl::aesni
