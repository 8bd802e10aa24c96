// Built with -maes -msse4.1 on x86 only; AesCipher calls in here after checking the CPU.
#ifdef HL_HAVE_AESNI

#include "storage/AesCipherNi.h"

#include <immintrin.h>

#include "storage/SecureWipe.h"

namespace hl::aesni {

namespace {

constexpr int Rounds = 14;
// Independent blocks kept in flight: enough to cover the latency of one aesenc/aesdec.
constexpr std::size_t Lanes = 8;

inline __m128i Load(const std::uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void Store(std::uint8_t* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// w ^= w << 32 ^ w << 64 ^ w << 96: the running xor of the previous round key's words.
inline __m128i PrefixXor(__m128i w) {
    w = _mm_xor_si128(w, _mm_slli_si128(w, 4));
    w = _mm_xor_si128(w, _mm_slli_si128(w, 4));
    return _mm_xor_si128(w, _mm_slli_si128(w, 4));
}

// Even round key: SubWord(RotWord(last word)) ^ rcon of the odd key before it.
template <int Rcon> inline __m128i NextEven(__m128i even, __m128i odd) {
    __m128i assist = _mm_shuffle_epi32(_mm_aeskeygenassist_si128(odd, Rcon), 0xff);
    return _mm_xor_si128(PrefixXor(even), assist);
}

// Odd round key: SubWord(last word) of the even key before it, no rotation or rcon.
inline __m128i NextOdd(__m128i odd, __m128i even) {
    __m128i assist = _mm_shuffle_epi32(_mm_aeskeygenassist_si128(even, 0), 0xaa);
    return _mm_xor_si128(PrefixXor(odd), assist);
}

// Round keys are read from the caller's schedule at each use rather than copied to the stack,
// so no second copy of the key material is left behind; the loads hit L1 and are cheap.
struct Schedule {
    const std::uint8_t* bytes; // 16-byte aligned
    __m128i operator[](int round) const {
        return _mm_load_si128(reinterpret_cast<const __m128i*>(bytes + 16 * round));
    }
};

// One block through all rounds: for chained blocks and the tail of a wide run.
template <bool Encrypt> inline __m128i RoundsOne(const Schedule& s, __m128i x) {
    x = _mm_xor_si128(x, s[0]);
    for (int r = 1; r < Rounds; ++r)
        x = Encrypt ? _mm_aesenc_si128(x, s[r]) : _mm_aesdec_si128(x, s[r]);
    return Encrypt ? _mm_aesenclast_si128(x, s[Rounds]) : _mm_aesdeclast_si128(x, s[Rounds]);
}

// Runs the rounds over Lanes blocks at once so the pipelined AES unit stays busy. The lane
// loops are unrolled explicitly: left as loops at -O2, the blocks live on the stack.
template <bool Encrypt> inline void RoundsWide(const Schedule& s, __m128i (&x)[Lanes]) {
#pragma GCC unroll 8
    for (std::size_t i = 0; i < Lanes; ++i)
        x[i] = _mm_xor_si128(x[i], s[0]);
#pragma GCC unroll 13
    for (int r = 1; r < Rounds; ++r) {
        const __m128i key = s[r];
#pragma GCC unroll 8
        for (std::size_t i = 0; i < Lanes; ++i)
            x[i] = Encrypt ? _mm_aesenc_si128(x[i], key) : _mm_aesdec_si128(x[i], key);
    }
#pragma GCC unroll 8
    for (std::size_t i = 0; i < Lanes; ++i)
        x[i] = Encrypt ? _mm_aesenclast_si128(x[i], s[Rounds]) : _mm_aesdeclast_si128(x[i], s[Rounds]);
}

template <bool Encrypt>
void Ecb(const std::uint8_t* schedule, const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) {
    const Schedule s{schedule};
    for (; blocks >= Lanes; blocks -= Lanes, in += 16 * Lanes, out += 16 * Lanes) {
        __m128i x[Lanes];
#pragma GCC unroll 8
        for (std::size_t i = 0; i < Lanes; ++i)
            x[i] = Load(in + 16 * i);
        RoundsWide<Encrypt>(s, x);
#pragma GCC unroll 8
        for (std::size_t i = 0; i < Lanes; ++i)
            Store(out + 16 * i, x[i]);
    }
    for (; blocks > 0; --blocks, in += 16, out += 16)
        Store(out, RoundsOne<Encrypt>(s, Load(in)));
}

} // namespace

void ExpandEncryptKey(const std::uint8_t key[32], std::uint8_t schedule[240]) {
    __m128i k[Rounds + 1];
    k[0] = Load(key);
    k[1] = Load(key + 16);
    k[2] = NextEven<0x01>(k[0], k[1]);
    k[3] = NextOdd(k[1], k[2]);
    k[4] = NextEven<0x02>(k[2], k[3]);
    k[5] = NextOdd(k[3], k[4]);
    k[6] = NextEven<0x04>(k[4], k[5]);
    k[7] = NextOdd(k[5], k[6]);
    k[8] = NextEven<0x08>(k[6], k[7]);
    k[9] = NextOdd(k[7], k[8]);
    k[10] = NextEven<0x10>(k[8], k[9]);
    k[11] = NextOdd(k[9], k[10]);
    k[12] = NextEven<0x20>(k[10], k[11]);
    k[13] = NextOdd(k[11], k[12]);
    k[14] = NextEven<0x40>(k[12], k[13]);
    for (int i = 0; i <= Rounds; ++i)
        Store(schedule + 16 * i, k[i]);
    SecureWipe(k, sizeof k);
}

void MakeDecryptSchedule(const std::uint8_t encrypt[240], std::uint8_t decrypt[240]) {
    // Equivalent inverse cipher: keys in reverse order, inner ones through InvMixColumns.
    Store(decrypt, Load(encrypt + 16 * Rounds));
    for (int i = 1; i < Rounds; ++i) {
        Store(decrypt + 16 * i, _mm_aesimc_si128(Load(encrypt + 16 * (Rounds - i))));
    }
    Store(decrypt + 16 * Rounds, Load(encrypt));
}

void EncryptCbc(const std::uint8_t* schedule, const std::uint8_t iv[16], const std::uint8_t* in,
                std::uint8_t* out, std::size_t blocks) {
    // Each block needs the previous ciphertext, so there is nothing to pipeline here.
    const Schedule s{schedule};
    __m128i chain = Load(iv);
    for (; blocks > 0; --blocks, in += 16, out += 16) {
        chain = RoundsOne<true>(s, _mm_xor_si128(Load(in), chain));
        Store(out, chain);
    }
}

void DecryptCbc(const std::uint8_t* schedule, const std::uint8_t iv[16], const std::uint8_t* in,
                std::uint8_t* out, std::size_t blocks) {
    const Schedule s{schedule};
    __m128i chain = Load(iv);
    for (; blocks >= Lanes; blocks -= Lanes, in += 16 * Lanes, out += 16 * Lanes) {
        // All ciphertext is loaded before any store, so in == out works.
        __m128i c[Lanes], x[Lanes];
#pragma GCC unroll 8
        for (std::size_t i = 0; i < Lanes; ++i)
            x[i] = c[i] = Load(in + 16 * i);
        RoundsWide<false>(s, x);
        Store(out, _mm_xor_si128(x[0], chain));
#pragma GCC unroll 8
        for (std::size_t i = 1; i < Lanes; ++i)
            Store(out + 16 * i, _mm_xor_si128(x[i], c[i - 1]));
        chain = c[Lanes - 1];
    }
    for (; blocks > 0; --blocks, in += 16, out += 16) {
        const __m128i c = Load(in);
        Store(out, _mm_xor_si128(RoundsOne<false>(s, c), chain));
        chain = c;
    }
}

void EncryptEcb(const std::uint8_t* schedule, const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) {
    Ecb<true>(schedule, in, out, blocks);
}

void DecryptEcb(const std::uint8_t* schedule, const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) {
    Ecb<false>(schedule, in, out, blocks);
}

} // namespace hl::aesni

#endif // HL_HAVE_AESNI
