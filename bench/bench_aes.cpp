// hushledger-bench aes [MiB]: our AES-256 on independent blocks against OpenSSL's ECB, in the
// same run and on the same buffer.
#include <openssl/evp.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "Bench.h"
#include "storage/AesCipher.h"

namespace {

using hl::AesCipher;
// Repeats per measurement for the active engine and OpenSSL; the portable engine below gets only
// 3.
constexpr int Runs = 5;

// Decimal megabytes: 64 MiB (67108864 bytes) in 0.05 s gives about 1342 MB/s.
double MegabytesPerSecond(std::size_t bytes, double seconds) {
    return bytes / 1e6 / seconds;
}

// Best time of our cipher over the buffer, for the engine that is active.
double TimeOurs(AesCipher::Direction direction, const std::uint8_t* key, const std::vector<std::uint8_t>& in,
                std::vector<std::uint8_t>& out, int runs) {
    AesCipher cipher;
    cipher.Init(direction, key);
    // Whole blocks only; RunAes sizes buffers in whole MiB, so no tail is left over.
    const std::size_t blocks = in.size() / AesCipher::BlockSize;
    bool ok = true;
    const double seconds = bench::BestOf(runs, [&] {
        // ok collects the result of every run, and a single failure turns the whole timing into
        // -1, which the caller treats as failure.
        ok &= direction == AesCipher::Direction::Encrypt
                  ? cipher.EncryptIndependentBlocks(in.data(), out.data(), blocks)
                  : cipher.DecryptIndependentBlocks(in.data(), out.data(), blocks);
    });
    return ok ? seconds : -1;
}

double TimeOpenSsl(bool encrypt, const std::uint8_t* key, const std::vector<std::uint8_t>& in,
                   std::vector<std::uint8_t>& out) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    bool ok = EVP_CipherInit_ex(ctx, EVP_aes_256_ecb(), nullptr, key, nullptr, encrypt ? 1 : 0) == 1;
    // With padding off, one EVP_CipherUpdate over the whole buffer yields exactly in.size() bytes,
    // as checked below, with nothing held back for a final call.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    const double seconds = bench::BestOf(Runs, [&] {
        int len = 0;
        ok &= EVP_CipherUpdate(ctx, out.data(), &len, in.data(), static_cast<int>(in.size())) == 1;
        ok &= static_cast<std::size_t>(len) == in.size();
    });
    EVP_CIPHER_CTX_free(ctx);
    return ok ? seconds : -1;
}

int RunAes(const std::vector<std::string>& args) {
    // The default is 64 MiB; std::stoul throws on an argument that is not a number.
    const std::size_t mebibytes = args.empty() ? 64 : std::stoul(args[0]);
    const std::size_t size = mebibytes << 20;
    std::mt19937_64 rng(1);
    std::vector<std::uint8_t> plain(size), ours(size), reference(size);
    // Fills eight bytes per 64-bit draw, low byte first; size is a multiple of 8 because it is
    // whole MiB.
    for (std::size_t i = 0; i < size; i += 8) {
        const std::uint64_t r = rng();
        for (int b = 0; b < 8; ++b)
            plain[i + b] = static_cast<std::uint8_t>(r >> (8 * b));
    }
    // The key comes from the same seeded generator after the plaintext, so it is the same in every
    // run.
    std::uint8_t key[AesCipher::KeySize];
    for (auto& b : key)
        b = static_cast<std::uint8_t>(rng());

    // Saved so it can be restored after the portable engine is forced below.
    const AesCipher::Engine active = AesCipher::ActiveEngine();
    const double ourEncrypt = TimeOurs(AesCipher::Direction::Encrypt, key, plain, ours, Runs);
    const double sslEncrypt = TimeOpenSsl(true, key, plain, reference);
    // Both outputs must also match byte for byte, so the two timings cover the same work.
    if (ourEncrypt < 0 || sslEncrypt < 0 || ours != reference) {
        std::fprintf(stderr, "aes: enciphering failed or differs from OpenSSL\n");
        return 1;
    }
    // Decipher the ciphertext back, so both sides also prove the round trip.
    const std::vector<std::uint8_t> cipherText = reference;
    const double ourDecrypt = TimeOurs(AesCipher::Direction::Decrypt, key, cipherText, ours, Runs);
    const double sslDecrypt = TimeOpenSsl(false, key, cipherText, reference);
    if (ourDecrypt < 0 || sslDecrypt < 0 || ours != reference || ours != plain) {
        std::fprintf(stderr, "aes: deciphering failed or differs from OpenSSL\n");
        return 1;
    }

    // After these two calls, ours holds the portable decryption of cipherText, which the check
    // after ForceEngine(active) compares with plain.
    AesCipher::ForceEngine(AesCipher::Engine::Portable);
    const double portableEncrypt = TimeOurs(AesCipher::Direction::Encrypt, key, plain, ours, 3);
    const double portableDecrypt = TimeOurs(AesCipher::Direction::Decrypt, key, cipherText, ours, 3);
    AesCipher::ForceEngine(active);
    if (ours != plain) {
        std::fprintf(stderr, "aes: portable engine round trip failed\n");
        return 1;
    }

    std::printf("aes_engine %s\n", active == AesCipher::Engine::AesNi ? "aesni" : "portable");
    // Ratios are OpenSSL's time over ours, so a value above 1 means our cipher was faster.
    bench::Print("aes_encrypt_ratio_vs_openssl", sslEncrypt / ourEncrypt);
    bench::Print("aes_decrypt_ratio_vs_openssl", sslDecrypt / ourDecrypt);
    bench::Print("aes_encrypt_mb_s", MegabytesPerSecond(size, ourEncrypt));
    bench::Print("aes_decrypt_mb_s", MegabytesPerSecond(size, ourDecrypt));
    bench::Print("aes_openssl_encrypt_mb_s", MegabytesPerSecond(size, sslEncrypt));
    bench::Print("aes_openssl_decrypt_mb_s", MegabytesPerSecond(size, sslDecrypt));
    bench::Print("aes_portable_encrypt_mb_s", MegabytesPerSecond(size, portableEncrypt));
    bench::Print("aes_portable_decrypt_mb_s", MegabytesPerSecond(size, portableDecrypt));
    return 0;
}

const bench::Register registerAes("aes", RunAes);

} // namespace
