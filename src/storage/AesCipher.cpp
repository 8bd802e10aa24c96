/*
 * AES-256 block encryption for AesCipher: CBC with a zero chaining vector on every call, plus
 * independent single blocks, keyed once by Init for one direction. A portable engine uses S-boxes
 * and T-tables computed at compile time. When HL_HAVE_AESNI is defined and the CPU supports it,
 * the aesni routines are used instead. Init builds the portable schedule every time and, where the
 * hardware exists, a byte schedule as well, so the process-wide engine slot can change between
 * calls. Every block call first checks that Init ran for its direction.
 */
#include "storage/AesCipher.h"

#include <algorithm>
#include <atomic>

#include "storage/SecureWipe.h"
#ifdef HL_HAVE_AESNI
#include "storage/AesCipherNi.h"
#endif

namespace hl {

namespace {

// ---- Tables of the portable engine, built at compile time from the field arithmetic ----

constexpr std::uint8_t XTime(std::uint8_t b) {
    // This multiplies by x in GF(2^8): a left shift, reduced with 0x1b (the AES polynomial without
    // its x^8 term) when the top bit falls out. 0x57 gives 0xae, and 0x80 gives 0x1b.
    return static_cast<std::uint8_t>((b << 1) ^ ((b & 0x80) ? 0x1b : 0));
}

constexpr std::uint8_t Mul(std::uint8_t a, std::uint8_t b) {
    // Shift-and-add multiply: each set bit of b xors in a times the matching power of x, so Mul(s,
    // 3) equals s ^ XTime(s).
    std::uint8_t product = 0;
    for (; b != 0; b >>= 1, a = XTime(a))
        if (b & 1)
            product ^= a;
    return product;
}

constexpr std::uint8_t RotL8(std::uint8_t b, int n) {
    return static_cast<std::uint8_t>((b << n) | (b >> (8 - n)));
}

struct SBoxes {
    std::uint8_t forward[256]{};
    std::uint8_t inverse[256]{};
};

constexpr SBoxes MakeSBoxes() {
    // Walk the multiplicative group with generator 3 (p) and its inverse (q) in step, so q is
    // always 1/p; then apply the affine map.
    SBoxes boxes;
    std::uint8_t p = 1, q = 1;
    do {
        // Multiplies p by 3.
        p = static_cast<std::uint8_t>(p ^ XTime(p));
        q ^= static_cast<std::uint8_t>(q << 1);
        q ^= static_cast<std::uint8_t>(q << 2);
        q ^= static_cast<std::uint8_t>(q << 4);
        if (q & 0x80)
            q ^= 0x09;
        // The affine map is applied to q, the inverse of p.
        const std::uint8_t s = q ^ RotL8(q, 1) ^ RotL8(q, 2) ^ RotL8(q, 3) ^ RotL8(q, 4) ^ 0x63;
        boxes.forward[p] = s;
    } while (p != 1);
    // p visits every nonzero byte once in 255 steps, so every entry but 0 is set here. Zero has no
    // inverse and gets the affine map of 0 alone.
    boxes.forward[0] = 0x63;
    // The inverse table inverts the forward permutation.
    for (int i = 0; i < 256; ++i)
        boxes.inverse[boxes.forward[i]] = static_cast<std::uint8_t>(i);
    return boxes;
}

constexpr SBoxes Boxes = MakeSBoxes();
// Compile-time check of three entries of the forward table.
static_assert(Boxes.forward[0x00] == 0x63 && Boxes.forward[0x53] == 0xed && Boxes.forward[0xff] == 0x16);

constexpr std::uint32_t Word(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
    // Big-endian packing: b0 becomes the top byte.
    return (std::uint32_t(b0) << 24) | (std::uint32_t(b1) << 16) | (std::uint32_t(b2) << 8) | b3;
}

constexpr std::uint32_t RotR(std::uint32_t w, int n) {
    // n == 0 is handled apart because shifting a 32-bit value by 32 is undefined.
    return n == 0 ? w : (w >> n) | (w << (32 - n));
}

// T-tables: SubBytes (or its inverse) and one column of (Inv)MixColumns in one lookup; tables
// 1..3 are table 0 rotated, kept separate to save the rotations in the inner loop.
struct TTables {
    std::uint32_t t[4][256]{};
};

constexpr TTables MakeEncryptTables() {
    TTables tables;
    for (int i = 0; i < 256; ++i) {
        const std::uint8_t s = Boxes.forward[i];
        // The MixColumns column for byte s is (2s, s, s, 3s) from the top byte down; table r is
        // that word rotated right by 8r bits.
        const std::uint32_t w = Word(Mul(s, 2), s, s, Mul(s, 3));
        for (int r = 0; r < 4; ++r)
            tables.t[r][i] = RotR(w, 8 * r);
    }
    return tables;
}

constexpr TTables MakeDecryptTables() {
    TTables tables;
    for (int i = 0; i < 256; ++i) {
        const std::uint8_t s = Boxes.inverse[i];
        // The InvMixColumns coefficients 14, 9, 13 and 11 are applied to the inverse S-box value.
        const std::uint32_t w = Word(Mul(s, 14), Mul(s, 9), Mul(s, 13), Mul(s, 11));
        for (int r = 0; r < 4; ++r)
            tables.t[r][i] = RotR(w, 8 * r);
    }
    return tables;
}

// Table lookups indexed by data leak timing through the cache; this engine is the fallback
// for CPUs without AES instructions, where nothing faster is available.
alignas(64) constexpr TTables Te = MakeEncryptTables();
alignas(64) constexpr TTables Td = MakeDecryptTables();
alignas(64) constexpr SBoxes SBox = Boxes;

constexpr int Rounds = 14;

#ifdef HL_HAVE_AESNI
// Every call chains from the zero vector.
alignas(16) constexpr std::uint8_t ZeroIv[16] = {};
#endif

inline std::uint32_t LoadBE(const std::uint8_t* p) {
    return Word(p[0], p[1], p[2], p[3]);
}

inline void StoreBE(std::uint8_t* p, std::uint32_t w) {
    p[0] = static_cast<std::uint8_t>(w >> 24);
    p[1] = static_cast<std::uint8_t>(w >> 16);
    p[2] = static_cast<std::uint8_t>(w >> 8);
    p[3] = static_cast<std::uint8_t>(w);
}

// Byte 0 is the most significant: B(0x11223344, 1) is 0x22.
inline std::uint8_t B(std::uint32_t w, int byte) {
    return static_cast<std::uint8_t>(w >> (24 - 8 * byte));
}

inline std::uint32_t SubWord(std::uint32_t w) {
    return Word(SBox.forward[B(w, 0)], SBox.forward[B(w, 1)], SBox.forward[B(w, 2)], SBox.forward[B(w, 3)]);
}

// The key schedule takes 8 words from the 32-byte key and derives 52 more, 60 in all, which is 15
// round keys of four words.
void ExpandKey(const std::uint8_t key[32], std::uint32_t w[60]) {
    for (int i = 0; i < 8; ++i)
        w[i] = LoadBE(key + 4 * i);
    std::uint8_t rcon = 1;
    for (int i = 8; i < 60; ++i) {
        std::uint32_t t = w[i - 1];
        // Every eighth word is rotated left by one byte (a right rotation by 24), substituted and
        // xored with the round constant, which starts at 1 and doubles each time.
        if (i % 8 == 0) {
            t = SubWord(RotR(t, 24)) ^ (std::uint32_t(rcon) << 24);
            rcon = XTime(rcon);
        } else if (i % 8 == 4) {
            t = SubWord(t);
        }
        w[i] = w[i - 8] ^ t;
    }
}

// Equivalent inverse cipher: round keys in reverse order, the inner ones through
// InvMixColumns (Td of the forward S-box value undoes the S-box inside Td).
void MakeDecryptKey(const std::uint32_t enc[60], std::uint32_t dec[60]) {
    // Round key r of the decryption schedule is round key Rounds - r of the encryption schedule.
    // The first and last are copied as they are, and the 13 middle ones go through InvMixColumns.
    for (int round = 0; round <= Rounds; ++round) {
        for (int c = 0; c < 4; ++c) {
            std::uint32_t w = enc[4 * (Rounds - round) + c];
            if (round != 0 && round != Rounds)
                w = Td.t[0][SBox.forward[B(w, 0)]] ^ Td.t[1][SBox.forward[B(w, 1)]] ^
                    Td.t[2][SBox.forward[B(w, 2)]] ^ Td.t[3][SBox.forward[B(w, 3)]];
            dec[4 * round + c] = w;
        }
    }
}

// rk must point at a 60-word encryption schedule and advances four words per round. After the
// first key addition come 13 table rounds, then a final round.
void EncryptBlock(const std::uint32_t* rk, const std::uint8_t in[16], std::uint8_t out[16]) {
    std::uint32_t s0 = LoadBE(in) ^ rk[0], s1 = LoadBE(in + 4) ^ rk[1];
    std::uint32_t s2 = LoadBE(in + 8) ^ rk[2], s3 = LoadBE(in + 12) ^ rk[3];
    for (int round = 1; round < Rounds; ++round) {
        rk += 4;
        // The byte taken from s0..s3 in turn is ShiftRows: output column c takes row r from column
        // c+r, modulo 4.
        const std::uint32_t t0 =
            Te.t[0][B(s0, 0)] ^ Te.t[1][B(s1, 1)] ^ Te.t[2][B(s2, 2)] ^ Te.t[3][B(s3, 3)] ^ rk[0];
        const std::uint32_t t1 =
            Te.t[0][B(s1, 0)] ^ Te.t[1][B(s2, 1)] ^ Te.t[2][B(s3, 2)] ^ Te.t[3][B(s0, 3)] ^ rk[1];
        const std::uint32_t t2 =
            Te.t[0][B(s2, 0)] ^ Te.t[1][B(s3, 1)] ^ Te.t[2][B(s0, 2)] ^ Te.t[3][B(s1, 3)] ^ rk[2];
        const std::uint32_t t3 =
            Te.t[0][B(s3, 0)] ^ Te.t[1][B(s0, 1)] ^ Te.t[2][B(s1, 2)] ^ Te.t[3][B(s2, 3)] ^ rk[3];
        s0 = t0, s1 = t1, s2 = t2, s3 = t3;
    }
    // The final round uses the S-box alone, with no MixColumns, since Te would add it.
    rk += 4;
    const auto& S = SBox.forward;
    StoreBE(out, Word(S[B(s0, 0)], S[B(s1, 1)], S[B(s2, 2)], S[B(s3, 3)]) ^ rk[0]);
    StoreBE(out + 4, Word(S[B(s1, 0)], S[B(s2, 1)], S[B(s3, 2)], S[B(s0, 3)]) ^ rk[1]);
    StoreBE(out + 8, Word(S[B(s2, 0)], S[B(s3, 1)], S[B(s0, 2)], S[B(s1, 3)]) ^ rk[2]);
    StoreBE(out + 12, Word(S[B(s3, 0)], S[B(s0, 1)], S[B(s1, 2)], S[B(s2, 3)]) ^ rk[3]);
}

// Same shape as EncryptBlock but with Td, a schedule from MakeDecryptKey and rows shifted the
// other way.
void DecryptBlock(const std::uint32_t* rk, const std::uint8_t in[16], std::uint8_t out[16]) {
    std::uint32_t s0 = LoadBE(in) ^ rk[0], s1 = LoadBE(in + 4) ^ rk[1];
    std::uint32_t s2 = LoadBE(in + 8) ^ rk[2], s3 = LoadBE(in + 12) ^ rk[3];
    for (int round = 1; round < Rounds; ++round) {
        rk += 4;
        // Output column c takes row r from column c-r, modulo 4, which is the inverse ShiftRows.
        const std::uint32_t t0 =
            Td.t[0][B(s0, 0)] ^ Td.t[1][B(s3, 1)] ^ Td.t[2][B(s2, 2)] ^ Td.t[3][B(s1, 3)] ^ rk[0];
        const std::uint32_t t1 =
            Td.t[0][B(s1, 0)] ^ Td.t[1][B(s0, 1)] ^ Td.t[2][B(s3, 2)] ^ Td.t[3][B(s2, 3)] ^ rk[1];
        const std::uint32_t t2 =
            Td.t[0][B(s2, 0)] ^ Td.t[1][B(s1, 1)] ^ Td.t[2][B(s0, 2)] ^ Td.t[3][B(s3, 3)] ^ rk[2];
        const std::uint32_t t3 =
            Td.t[0][B(s3, 0)] ^ Td.t[1][B(s2, 1)] ^ Td.t[2][B(s1, 2)] ^ Td.t[3][B(s0, 3)] ^ rk[3];
        s0 = t0, s1 = t1, s2 = t2, s3 = t3;
    }
    rk += 4;
    // The final round uses the inverse S-box alone.
    const auto& S = SBox.inverse;
    StoreBE(out, Word(S[B(s0, 0)], S[B(s3, 1)], S[B(s2, 2)], S[B(s1, 3)]) ^ rk[0]);
    StoreBE(out + 4, Word(S[B(s1, 0)], S[B(s0, 1)], S[B(s3, 2)], S[B(s2, 3)]) ^ rk[1]);
    StoreBE(out + 8, Word(S[B(s2, 0)], S[B(s1, 1)], S[B(s0, 2)], S[B(s3, 3)]) ^ rk[2]);
    StoreBE(out + 12, Word(S[B(s3, 0)], S[B(s2, 1)], S[B(s1, 2)], S[B(s0, 3)]) ^ rk[3]);
}

void Xor16(std::uint8_t* dst, const std::uint8_t* src) {
    for (int i = 0; i < 16; ++i)
        dst[i] ^= src[i];
}

// ---- Engine choice ----

std::atomic<AesCipher::Engine>& EngineSlot() {
    // The engine is chosen once, on first use, from the CPU; ForceEngine may replace it later.
    static std::atomic<AesCipher::Engine> engine{
        AesCipher::HardwareAvailable() ? AesCipher::Engine::AesNi : AesCipher::Engine::Portable};
    return engine;
}

// Number of whole blocks in `bits`; negative lengths process nothing.
std::size_t BlocksIn(long bits) {
    // 300 bits give 2 blocks; a trailing partial block is neither processed nor counted.
    return bits > 0 ? static_cast<std::size_t>(bits) / 128 : 0;
}

} // namespace

bool AesCipher::HardwareAvailable() {
#ifdef HL_HAVE_AESNI
    // The CPU is queried once and the static keeps the answer; both AES and SSE4.1 support are
    // required.
    static const bool available = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("aes") && __builtin_cpu_supports("sse4.1");
    }();
    return available;
#else
    return false;
#endif
}

void AesCipher::ForceEngine(Engine engine) {
    // A request for the hardware engine on a CPU without it becomes Portable, so the slot never
    // names an engine that cannot run.
    if (engine == Engine::AesNi && !HardwareAvailable())
        engine = Engine::Portable;
    // Relaxed order is used because the slot is a lone value and no other data is published
    // through it.
    EngineSlot().store(engine, std::memory_order_relaxed);
}

AesCipher::Engine AesCipher::ActiveEngine() {
    return EngineSlot().load(std::memory_order_relaxed);
}

AesCipher::~AesCipher() {
    // Both schedules are wiped when the object is destroyed.
    SecureWipe(m_schedule.data(), sizeof m_schedule);
    SecureWipe(m_scheduleBytes.data(), sizeof m_scheduleBytes);
}

void AesCipher::Init(Direction direction, const std::uint8_t key[KeySize]) {
    std::array<std::uint32_t, 60> encrypt;
    // The portable schedule is built in both directions, so the portable engine can serve the
    // calls whatever the slot says later.
    ExpandKey(key, encrypt.data());
    if (direction == Direction::Encrypt)
        m_schedule = encrypt;
    else
        MakeDecryptKey(encrypt.data(), m_schedule.data());
    // The temporary expansion is wiped once it has been copied or converted.
    SecureWipe(encrypt.data(), sizeof encrypt);
#ifdef HL_HAVE_AESNI
    // The byte schedule is built only when the CPU has the instructions; otherwise the slot can
    // only hold Portable.
    if (HardwareAvailable()) {
        if (direction == Direction::Encrypt) {
            aesni::ExpandEncryptKey(key, m_scheduleBytes.data());
        } else {
            alignas(16) std::array<std::uint8_t, 240> bytes;
            aesni::ExpandEncryptKey(key, bytes.data());
            aesni::MakeDecryptSchedule(bytes.data(), m_scheduleBytes.data());
            SecureWipe(bytes.data(), sizeof bytes);
        }
    }
#endif
    // The direction and the initialised flag are set last, after both schedules exist.
    m_direction = direction;
    m_initialised = true;
}

long AesCipher::EncryptBlocks(const std::uint8_t* in, long bits, std::uint8_t* out) {
    // -1 means Init has not run or ran for the other direction; nothing is written.
    if (!m_initialised || m_direction != Direction::Encrypt)
        return -1;
    const std::size_t blocks = BlocksIn(bits);
#ifdef HL_HAVE_AESNI
    if (ActiveEngine() == Engine::AesNi) {
        aesni::EncryptCbc(m_scheduleBytes.data(), ZeroIv, in, out, blocks);
        // The result is the bits processed, whole blocks only: 300 bits in gives 256.
        return static_cast<long>(blocks * 128);
    }
#endif
    // Each plaintext block is xored into chain, which starts at zero and then holds the previous
    // ciphertext, and is encrypted in place. Because in is read before out is written, in and out
    // may be the same buffer.
    std::uint8_t chain[BlockSize] = {};
    for (std::size_t i = 0; i < blocks; ++i, in += BlockSize, out += BlockSize) {
        Xor16(chain, in);
        EncryptBlock(m_schedule.data(), chain, chain);
        std::copy(chain, chain + BlockSize, out);
    }
    return static_cast<long>(blocks * 128);
}

long AesCipher::DecryptBlocks(const std::uint8_t* in, long bits, std::uint8_t* out) {
    if (!m_initialised || m_direction != Direction::Decrypt)
        return -1;
    const std::size_t blocks = BlocksIn(bits);
#ifdef HL_HAVE_AESNI
    if (ActiveEngine() == Engine::AesNi) {
        aesni::DecryptCbc(m_scheduleBytes.data(), ZeroIv, in, out, blocks);
        return static_cast<long>(blocks * 128);
    }
#endif
    std::uint8_t chain[BlockSize] = {}, cipher[BlockSize];
    for (std::size_t i = 0; i < blocks; ++i, in += BlockSize, out += BlockSize) {
        std::copy(in, in + BlockSize, cipher); // keep it: out may overwrite in
        DecryptBlock(m_schedule.data(), cipher, out);
        // The plaintext is the decrypted block xored with the previous ciphertext, or with zero
        // for the first block.
        Xor16(out, chain);
        std::copy(cipher, cipher + BlockSize, chain);
    }
    return static_cast<long>(blocks * 128);
}

// Each block is encrypted on its own, with no chaining; a missing Init or the wrong direction
// returns false.
bool AesCipher::EncryptIndependentBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) {
    if (!m_initialised || m_direction != Direction::Encrypt)
        return false;
#ifdef HL_HAVE_AESNI
    if (ActiveEngine() == Engine::AesNi) {
        aesni::EncryptEcb(m_scheduleBytes.data(), in, out, blocks);
        return true;
    }
#endif
    // With a zero chaining vector a one-block CBC call is the bare block cipher.
    for (std::size_t i = 0; i < blocks; ++i)
        EncryptBlock(m_schedule.data(), in + i * BlockSize, out + i * BlockSize);
    return true;
}

bool AesCipher::DecryptIndependentBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) {
    if (!m_initialised || m_direction != Direction::Decrypt)
        return false;
#ifdef HL_HAVE_AESNI
    if (ActiveEngine() == Engine::AesNi) {
        aesni::DecryptEcb(m_scheduleBytes.data(), in, out, blocks);
        return true;
    }
#endif
    // Each block is decrypted on its own with the decryption schedule.
    for (std::size_t i = 0; i < blocks; ++i)
        DecryptBlock(m_schedule.data(), in + i * BlockSize, out + i * BlockSize);
    return true;
}

} // namespace hl
