/*
 * Checks two known answers and reports true only when both match. One AES-256 block is enciphered
 * by an encrypt-initialised AesCipher, then deciphered by a second, decrypt-initialised one. The
 * SHA-1 digest of "abc" is compared with its published value.
 */
#include "storage/CryptoSelfTest.h"

#include <algorithm>
#include <cstdint>

#include "storage/AesCipher.h"
#include "storage/Sha1Hash.h"

namespace hl {

namespace {

bool AesKnownAnswer() {
    // FIPS-197 appendix C.3: key 00 01 .. 1f, plaintext 00 11 22 .. ff.
    std::uint8_t key[AesCipher::KeySize];
    std::uint8_t plain[AesCipher::BlockSize];
    for (int i = 0; i < 32; ++i)
        key[i] = static_cast<std::uint8_t>(i);
    for (int i = 0; i < 16; ++i)
        plain[i] = static_cast<std::uint8_t>(0x11 * i);
    static constexpr std::uint8_t expected[AesCipher::BlockSize] = {
        0x8e, 0xa2, 0xb7, 0xca, 0x51, 0x67, 0x45, 0xbf, 0xea, 0xfc, 0x49, 0x90, 0x4b, 0x49, 0x60, 0x89};

    std::uint8_t block[AesCipher::BlockSize];
    AesCipher encrypt;
    encrypt.Init(AesCipher::Direction::Encrypt, key);
    // 128 bits is exactly one block, so anything but 128 fails, including the negative return for
    // a wrong setup.
    if (encrypt.EncryptBlocks(plain, 128, block) != 128 || !std::equal(block, block + 16, expected))
        return false;
    // A separate object is needed because each AesCipher is initialised for one direction only.
    AesCipher decrypt;
    decrypt.Init(AesCipher::Direction::Decrypt, key);
    return decrypt.DecryptBlocks(expected, 128, block) == 128 && std::equal(block, block + 16, plain);
}

bool Sha1KnownAnswer() {
    static constexpr std::uint8_t expected[Sha1Hash::DigestSize] = {0xa9, 0x99, 0x3e, 0x36, 0x47, 0x06, 0x81,
                                                                    0x6a, 0xba, 0x3e, 0x25, 0x71, 0x78, 0x50,
                                                                    0xc2, 0x6c, 0x9c, 0xd0, 0xd8, 0x9d};
    const std::uint8_t abc[] = {'a', 'b', 'c'};
    Sha1Hash hash;
    hash.Update(abc, sizeof abc);
    hash.Final();
    std::uint8_t digest[Sha1Hash::DigestSize];
    hash.GetHash(digest);
    return std::equal(digest, digest + Sha1Hash::DigestSize, expected);
}

} // namespace

bool CryptoSelfTest() {
    // The && stops at the first failure, so the SHA-1 check runs only after AES passes.
    return AesKnownAnswer() && Sha1KnownAnswer();
}

} // namespace hl
