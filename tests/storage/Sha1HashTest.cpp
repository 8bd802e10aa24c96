/*
 * Tests the incremental SHA-1 class: a digest is built by any number of Update calls, then Final,
 * then GetHash, and Reset starts over. Results are checked against known digests. They are also
 * checked against one-shot hashing when the input is split anywhere, and against OpenSSL's SHA1 on
 * seeded random data.
 */
#include "storage/Sha1Hash.h"

#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

using hl::Sha1Hash;

namespace {

std::string Hex(const std::uint8_t* bytes, std::size_t count) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        // High nibble first, so the byte 0xA9 becomes "a9".
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

const std::uint8_t* Data(const std::string& text) {
    return reinterpret_cast<const std::uint8_t*>(text.data());
}

std::string Digest(Sha1Hash& hash) {
    // Final is called before GetHash reads the digest out.
    hash.Final();
    std::uint8_t digest[Sha1Hash::DigestSize];
    hash.GetHash(digest);
    return Hex(digest, sizeof digest);
}

std::string OneShot(const std::string& text) {
    Sha1Hash hash;
    hash.Update(Data(text), text.size());
    return Digest(hash);
}

TEST(Sha1Hash, PublishedExamples) {
    struct Case {
        std::string message;
        const char* digest;
    };
    const Case cases[] = {
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        // 448 bits: the length no longer fits in the first block, so padding takes a second one.
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OneShot(c.message), c.digest) << c.message.size() << " bytes";
}

TEST(Sha1Hash, UpdatesInPiecesEqualOneShot) {
    std::string message;
    // These are 150 printable characters from '!' onward, so the input spans three 64-byte blocks.
    for (int i = 0; i < 150; ++i)
        message += static_cast<char>('!' + (i * 37) % 90);
    const std::string expected = OneShot(message);

    // Every split from 0 to 150 is tried, including empty first or second pieces and splits on the
    // 64-byte block edges.
    for (std::size_t split = 0; split <= message.size(); ++split) {
        Sha1Hash hash;
        hash.Update(Data(message), split);
        hash.Update(Data(message) + split, message.size() - split);
        EXPECT_EQ(Digest(hash), expected) << "split at " << split;
    }
    Sha1Hash byteByByte;
    for (std::size_t i = 0; i < message.size(); ++i)
        byteByByte.Update(Data(message) + i, 1);
    EXPECT_EQ(Digest(byteByByte), expected);
}

TEST(Sha1Hash, ResetStartsAFreshDigest) {
    Sha1Hash hash;
    const std::string noise(77, 'x');
    hash.Update(Data(noise), noise.size());
    hash.Final();
    // Reset after Final must leave a state that hashes "abc" correctly.
    hash.Reset();
    hash.Update(Data("abc"), 3);
    EXPECT_EQ(Digest(hash), "a9993e364706816aba3e25717850c26c9cd0d89d");

    hash.Reset();
    hash.Update(Data(noise), 40); // leaves a partial block behind
    // Reset must also drop the 40 buffered bytes, leaving the digest of the empty message.
    hash.Reset();
    EXPECT_EQ(Digest(hash), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

TEST(Sha1Hash, RandomInputsMatchOpenSsl) {
    // A fixed seed makes every run use the same data.
    std::mt19937 rng(2024);
    std::vector<std::size_t> sizes;
    for (std::size_t n = 0; n <= 200; ++n)
        sizes.push_back(n);
    // Sizes around 512, a multiple of the 64-byte block, plus larger inputs that cross many
    // blocks.
    for (std::size_t n : {511, 512, 513, 4096, 65537})
        sizes.push_back(n);
    for (std::size_t size : sizes) {
        std::vector<std::uint8_t> data(size);
        for (auto& b : data)
            b = static_cast<std::uint8_t>(rng());
        std::uint8_t reference[SHA_DIGEST_LENGTH];
        SHA1(data.data(), data.size(), reference);

        Sha1Hash hash;
        hash.Update(data.data(), data.size());
        EXPECT_EQ(Digest(hash), Hex(reference, sizeof reference)) << size << " bytes";
    }
}

} // namespace
