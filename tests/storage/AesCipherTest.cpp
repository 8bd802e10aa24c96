/*
 * Checks AesCipher's portable and AES-NI engines against a fixed key, plain block and cipher
 * block, and against OpenSSL's AES-256-CBC with a zero IV and no padding. The parameterised
 * fixture forces one engine before each test, and an EngineChoice member puts the process-wide
 * choice back afterwards, so tests do not depend on their order. The tests cover chained block
 * calls measured in bits, the independent-block calls, refusal when a cipher is uninitialised or
 * set up for the other direction, and byte-for-byte agreement between the two engines over many
 * sizes.
 */
#include "storage/AesCipher.h"
#include "storage/CryptoSelfTest.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <random>
#include <vector>

using hl::AesCipher;
using Bytes = std::vector<std::uint8_t>;
using Engine = AesCipher::Engine;
using Direction = AesCipher::Direction;

namespace hl {
// Names the engine in test output instead of its raw bytes.
void PrintTo(AesCipher::Engine engine, std::ostream* os) {
    *os << (engine == AesCipher::Engine::Portable ? "Portable" : "AesNi");
}
} // namespace hl

namespace {

// Block size in bytes; the chained block calls take lengths in bits, so one Block is 128 bits.
constexpr std::size_t Block = AesCipher::BlockSize;

// Deterministic bytes: the same count and seed give the same output on every run, so a failing
// case can be reproduced; each rng() result is cut to its low byte.
Bytes RandomBytes(std::size_t count, std::uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes bytes(count);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(rng());
    return bytes;
}

// Reference: OpenSSL on whole blocks, no padding, zero IV for CBC.
Bytes OpenSsl(const EVP_CIPHER* cipher, bool encrypt, const Bytes& key, const std::uint8_t* in,
              std::size_t blocks) {
    const std::uint8_t iv[Block] = {};
    // One spare block leaves room for anything EVP_CipherFinal_ex emits; with padding off and
    // whole blocks it adds nothing, and the resize below trims to len + tail.
    Bytes out(blocks * Block + Block);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int len = 0, tail = 0;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions returning
    // void; a failed call is reported and the buffer is still returned.
    EXPECT_EQ(EVP_CipherInit_ex(ctx, cipher, nullptr, key.data(), iv, encrypt ? 1 : 0), 1);
    // Padding off so the output is exactly as long as the whole-block input, which matches
    // AesCipher working only on whole blocks.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EXPECT_EQ(EVP_CipherUpdate(ctx, out.data(), &len, in, static_cast<int>(blocks * Block)), 1);
    EXPECT_EQ(EVP_CipherFinal_ex(ctx, out.data() + len, &tail), 1);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(static_cast<std::size_t>(len + tail));
    return out;
}

// Key bytes 0 through 31, the 256-bit key that goes with Fips197Plain and Fips197Cipher.
Bytes Fips197Key() {
    Bytes key(32);
    for (int i = 0; i < 32; ++i)
        key[i] = static_cast<std::uint8_t>(i);
    return key;
}
const Bytes Fips197Plain = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                            0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
const Bytes Fips197Cipher = {0x8e, 0xa2, 0xb7, 0xca, 0x51, 0x67, 0x45, 0xbf,
                             0xea, 0xfc, 0x49, 0x90, 0x4b, 0x49, 0x60, 0x89};

// Restores the engine choice, which is process-wide, when a test ends.
class EngineChoice {
public:
    // Captures the engine active at construction; the destructor forces it back even when the test
    // fails or skips part way.
    EngineChoice() : m_saved(AesCipher::ActiveEngine()) {}
    ~EngineChoice() { AesCipher::ForceEngine(m_saved); }

private:
    Engine m_saved;
};

// Runs once per Engine value listed in INSTANTIATE_TEST_SUITE_P; m_choice is built before SetUp,
// so it saves the engine that was active before SetUp forces another.
class AesEngineTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        // Skips instead of failing on CPUs without AES instructions; GTEST_SKIP leaves SetUp and
        // the test body is not run.
        if (GetParam() == Engine::AesNi && !AesCipher::HardwareAvailable())
            GTEST_SKIP() << "CPU has no AES instructions";
        AesCipher::ForceEngine(GetParam());
        // If forcing did not take effect, the test stops here rather than quietly testing the
        // other engine.
        ASSERT_EQ(AesCipher::ActiveEngine(), GetParam());
    }

    EngineChoice m_choice;
};

TEST_P(AesEngineTest, Fips197Aes256KnownAnswer) {
    const Bytes key = Fips197Key();
    Bytes out(Block);

    AesCipher encrypt;
    encrypt.Init(Direction::Encrypt, key.data());
    // For a single block, a chained call from the zero vector equals one raw block operation, so
    // the same expected block serves both the chained and the independent call; the return value
    // is bits processed.
    EXPECT_EQ(encrypt.EncryptBlocks(Fips197Plain.data(), 128, out.data()), 128);
    EXPECT_EQ(out, Fips197Cipher);
    ASSERT_TRUE(encrypt.EncryptIndependentBlocks(Fips197Plain.data(), out.data(), 1));
    EXPECT_EQ(out, Fips197Cipher);

    AesCipher decrypt;
    decrypt.Init(Direction::Decrypt, key.data());
    EXPECT_EQ(decrypt.DecryptBlocks(Fips197Cipher.data(), 128, out.data()), 128);
    EXPECT_EQ(out, Fips197Plain);
    ASSERT_TRUE(decrypt.DecryptIndependentBlocks(Fips197Cipher.data(), out.data(), 1));
    EXPECT_EQ(out, Fips197Plain);

    // The self-test runs while this test's engine is forced.
    EXPECT_TRUE(hl::CryptoSelfTest());
}

// Every call chains its blocks from the zero vector; bits past the last whole block are not
// touched, whether the output is a separate buffer or the input itself.
TEST_P(AesEngineTest, BlockCallsMatchOpenSslCbcAndLeaveTheRemainder) {
    const Bytes key = RandomBytes(32, 7);
    // Lengths sit around block edges: zero, under one block, exactly one, one bit or one byte
    // over, whole multiples, and tails up to 127 bits; 9*128+40 gives 9 blocks and a 5-byte tail.
    const long bitLengths[] = {
        0, 1, 127, 128, 129, 136, 4 * 128, 8 * 128, 9 * 128 + 40, 17 * 128 + 127, 100 * 128};
    for (long bits : bitLengths) {
        for (bool inPlace : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "bits " << bits << (inPlace ? " in place" : ""));
            // Whole blocks the cipher should process: 129 bits gives 1 block, 136 bits gives 1.
            const std::size_t blocks = static_cast<std::size_t>(bits) / 128;
            // Bytes needed to hold the bits, rounded up: 129 bits need 17 bytes.
            const std::size_t bytes = static_cast<std::size_t>(bits + 7) / 8;
            const Bytes input = RandomBytes(bytes, static_cast<std::uint32_t>(bits));

            for (Direction direction : {Direction::Encrypt, Direction::Decrypt}) {
                const bool encrypt = direction == Direction::Encrypt;
                AesCipher cipher;
                cipher.Init(direction, key.data());
                // The separate output starts as 0xa5 bytes so an untouched remainder can be told
                // from written bytes; in place, the output is a copy of the input.
                Bytes out = inPlace ? input : Bytes(bytes, 0xa5);
                const Bytes before = out;
                const std::uint8_t* in = inPlace ? out.data() : input.data();
                // Only whole blocks are processed, so the count is rounded down: 136 bits returns
                // 128.
                const long done = encrypt ? cipher.EncryptBlocks(in, bits, out.data())
                                          : cipher.DecryptBlocks(in, bits, out.data());
                EXPECT_EQ(done, static_cast<long>(blocks * 128));

                // Expected bytes come from the original input, since in place out has already been
                // overwritten.
                const Bytes expected = OpenSsl(EVP_aes_256_cbc(), encrypt, key, input.data(), blocks);
                EXPECT_TRUE(std::equal(expected.begin(), expected.end(), out.begin()))
                    << "direction " << encrypt;
                // Bytes past the last whole block must equal their starting value: the input tail
                // in place, 0xa5 otherwise.
                EXPECT_TRUE(
                    std::equal(out.begin() + blocks * Block, out.end(), before.begin() + blocks * Block))
                    << "remainder changed";
            }
        }
    }
}

TEST_P(AesEngineTest, IndependentBlocksEqualOneCallPerBlock) {
    const Bytes key = RandomBytes(32, 11);
    // Counts just under, at and over multiples of eight, plus odd counts such as 23 and 131, with
    // zero as the empty case.
    for (std::size_t blocks : {0, 1, 7, 8, 9, 16, 23, 131}) {
        SCOPED_TRACE(::testing::Message() << blocks << " blocks");
        const Bytes input = RandomBytes(blocks * Block, static_cast<std::uint32_t>(blocks) + 100);
        for (Direction direction : {Direction::Encrypt, Direction::Decrypt}) {
            const bool encrypt = direction == Direction::Encrypt;
            AesCipher cipher;
            cipher.Init(direction, key.data());
            // Reference from one chained call per block: as each call restarts from the zero
            // vector, a single-block call is an independent block operation.
            Bytes perBlock(input.size());
            for (std::size_t i = 0; i < blocks; ++i) {
                const std::uint8_t* in = input.data() + i * Block;
                std::uint8_t* out = perBlock.data() + i * Block;
                // ASSERT leaves the test at the first failing block, so the comparisons below
                // never see a partly filled reference.
                ASSERT_EQ(encrypt ? cipher.EncryptBlocks(in, 128, out) : cipher.DecryptBlocks(in, 128, out),
                          128);
            }
            Bytes wide(input.size());
            ASSERT_TRUE(encrypt ? cipher.EncryptIndependentBlocks(input.data(), wide.data(), blocks)
                                : cipher.DecryptIndependentBlocks(input.data(), wide.data(), blocks));
            EXPECT_EQ(wide, perBlock) << "direction " << encrypt;
            Bytes inPlace = input;
            ASSERT_TRUE(encrypt ? cipher.EncryptIndependentBlocks(inPlace.data(), inPlace.data(), blocks)
                                : cipher.DecryptIndependentBlocks(inPlace.data(), inPlace.data(), blocks));
            EXPECT_EQ(inPlace, perBlock) << "in place, direction " << encrypt;
        }
    }
}

TEST_P(AesEngineTest, RefusesWhenUninitialisedOrSetUpForTheOtherDirection) {
    const Bytes key = RandomBytes(32, 3);
    const Bytes input = RandomBytes(4 * Block, 4);
    Bytes out(input.size(), 0x5a);
    const Bytes untouched = out;

    AesCipher fresh;
    // A cipher never given Init refuses with a negative count or false.
    EXPECT_LT(fresh.EncryptBlocks(input.data(), 512, out.data()), 0);
    EXPECT_LT(fresh.DecryptBlocks(input.data(), 512, out.data()), 0);
    EXPECT_FALSE(fresh.EncryptIndependentBlocks(input.data(), out.data(), 4));
    EXPECT_FALSE(fresh.DecryptIndependentBlocks(input.data(), out.data(), 4));

    AesCipher encrypt;
    encrypt.Init(Direction::Encrypt, key.data());
    EXPECT_LT(encrypt.DecryptBlocks(input.data(), 512, out.data()), 0);
    EXPECT_FALSE(encrypt.DecryptIndependentBlocks(input.data(), out.data(), 4));

    AesCipher decrypt;
    decrypt.Init(Direction::Decrypt, key.data());
    EXPECT_LT(decrypt.EncryptBlocks(input.data(), 512, out.data()), 0);
    EXPECT_FALSE(decrypt.EncryptIndependentBlocks(input.data(), out.data(), 4));
    // Checked once after every refused call, so any of them writing into out shows here.
    EXPECT_EQ(out, untouched);

    // A second Init switches the direction.
    decrypt.Init(Direction::Encrypt, key.data());
    // After the second Init the former decrypting cipher encrypts from the zero vector, matching
    // OpenSSL on all four blocks.
    EXPECT_EQ(decrypt.EncryptBlocks(input.data(), 512, out.data()), 512);
    EXPECT_EQ(out, OpenSsl(EVP_aes_256_cbc(), true, key, input.data(), 4));
}

// The name generator gives readable suffixes, Portable and AesNi, instead of numeric indices.
INSTANTIATE_TEST_SUITE_P(Engines, AesEngineTest, ::testing::Values(Engine::Portable, Engine::AesNi),
                         [](const auto& info) {
                             return info.param == Engine::Portable ? "Portable" : "AesNi";
                         });

TEST(AesCipherEngines, PortableAndAesNiGiveIdenticalBytes) {
    if (!AesCipher::HardwareAvailable())
        GTEST_SKIP() << "CPU has no AES instructions";
    // Saved once; run() forces engines repeatedly and this restores the original when the test
    // ends.
    EngineChoice choice;
    // Every count from 0 to 40 blocks, then counts around 64 and larger ones up to 4097.
    std::vector<std::size_t> sizes;
    for (std::size_t blocks = 0; blocks <= 40; ++blocks)
        sizes.push_back(blocks);
    for (std::size_t blocks : {63, 64, 65, 255, 1000, 4097})
        sizes.push_back(blocks);

    for (std::size_t blocks : sizes) {
        SCOPED_TRACE(::testing::Message() << blocks << " blocks");
        const Bytes key = RandomBytes(32, static_cast<std::uint32_t>(blocks) * 2 + 1);
        // Nine bytes past the whole blocks give a 72-bit tail that both engines must leave
        // untouched.
        const Bytes input = RandomBytes(blocks * Block + 9, static_cast<std::uint32_t>(blocks) * 2);
        const long bits = static_cast<long>(input.size() * 8);

        auto run = [&](Engine engine) {
            AesCipher::ForceEngine(engine);
            AesCipher encrypt, decrypt;
            encrypt.Init(Direction::Encrypt, key.data());
            decrypt.Init(Direction::Decrypt, key.data());
            // All four buffers start as the input, so the untouched tail bytes are compared too.
            std::vector<Bytes> results(4, input);
            // Return values are ignored; only agreement of bytes between engines is checked.
            encrypt.EncryptBlocks(input.data(), bits, results[0].data());
            decrypt.DecryptBlocks(input.data(), bits, results[1].data());
            encrypt.EncryptIndependentBlocks(input.data(), results[2].data(), blocks);
            decrypt.DecryptIndependentBlocks(input.data(), results[3].data(), blocks);
            return results;
        };
        const auto portable = run(Engine::Portable);
        const auto hardware = run(Engine::AesNi);
        EXPECT_EQ(portable[0], hardware[0]) << "EncryptBlocks";
        EXPECT_EQ(portable[1], hardware[1]) << "DecryptBlocks";
        EXPECT_EQ(portable[2], hardware[2]) << "EncryptIndependentBlocks";
        EXPECT_EQ(portable[3], hardware[3]) << "DecryptIndependentBlocks";
    }
}

} // namespace
