/*
 * Computes SHA-1 incrementally: Update gathers bytes into 64-byte blocks and hands each full block
 * to Transform, which folds it into the five state words. Final feeds the padding and length
 * through Update, then writes the state out big-endian as the digest. GetHash only copies that
 * digest, so it gives zeros until Final has run after Reset.
 */
#include "storage/Sha1Hash.h"

#include <algorithm>
#include <cstring>

#include "storage/SecureWipe.h"

namespace hl {

namespace {

// n must lie in 1..31, since a shift by 32 is undefined; the calls here use 1, 5 and 30.
constexpr std::uint32_t RotL(std::uint32_t w, int n) {
    return (w << n) | (w >> (32 - n));
}

} // namespace

Sha1Hash::~Sha1Hash() {
    SecureWipe(m_state.data(), sizeof m_state);
    SecureWipe(&m_bitCount, sizeof m_bitCount);
    SecureWipe(m_buffer.data(), sizeof m_buffer);
    SecureWipe(m_digest.data(), sizeof m_digest);
}

void Sha1Hash::Reset() {
    m_state = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    m_bitCount = 0;
    m_buffer.fill(0);
    m_buffered = 0;
    m_digest.fill(0);
}

void Sha1Hash::Update(const std::uint8_t* data, std::size_t count) {
    m_bitCount += static_cast<std::uint64_t>(count) * 8;
    // A partial block is completed first; if the input still leaves it short, the method returns
    // with the bytes buffered.
    if (m_buffered > 0) {
        const std::size_t take = std::min(count, m_buffer.size() - m_buffered);
        std::memcpy(m_buffer.data() + m_buffered, data, take);
        m_buffered += take;
        data += take;
        count -= take;
        if (m_buffered < m_buffer.size())
            return;
        Transform(m_buffer.data());
        m_buffered = 0;
    }
    // Whole blocks straight from the caller's buffer, without a copy.
    for (; count >= m_buffer.size(); count -= m_buffer.size(), data += m_buffer.size())
        Transform(data);
    if (count > 0) {
        std::memcpy(m_buffer.data(), data, count);
        m_buffered = count;
    }
}

void Sha1Hash::Final() {
    // Taken before the padding's own Update call raises the count.
    const std::uint64_t bits = m_bitCount;
    // A single 1 bit, zeros up to 56 mod 64 bytes, then the message length in bits, big-endian.
    std::uint8_t pad[72] = {0x80};
    // With 10 bytes buffered, zeros is 46: 46 pad bytes and 8 length bytes complete one 64-byte
    // block. With 60 buffered, 60 + 8 bytes spill into a second block and reach 128.
    const std::size_t zeros = (m_buffered < 56 ? 56 : 120) - m_buffered;
    for (int i = 0; i < 8; ++i)
        pad[zeros + i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
    Update(pad, zeros + 8);
    for (std::size_t i = 0; i < m_state.size(); ++i)
        for (int b = 0; b < 4; ++b)
            m_digest[4 * i + b] = static_cast<std::uint8_t>(m_state[i] >> (24 - 8 * b));
}

void Sha1Hash::GetHash(std::uint8_t out[DigestSize]) const {
    std::memcpy(out, m_digest.data(), DigestSize);
}

void Sha1Hash::Transform(const std::uint8_t block[64]) {
    // The message schedule is kept as a 16-word ring instead of 80 words.
    std::uint32_t w[16];
    for (int i = 0; i < 16; ++i)
        w[i] = (std::uint32_t(block[4 * i]) << 24) | (std::uint32_t(block[4 * i + 1]) << 16) |
               (std::uint32_t(block[4 * i + 2]) << 8) | block[4 * i + 3];
    std::uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3], e = m_state[4];
    for (int t = 0; t < 80; ++t) {
        // w[t & 15] still holds word t-16, so this is w[t-3] ^ w[t-8] ^ w[t-14] ^ w[t-16] rotated
        // left by one.
        if (t >= 16)
            w[t & 15] = RotL(w[(t - 3) & 15] ^ w[(t - 8) & 15] ^ w[(t - 14) & 15] ^ w[t & 15], 1);
        // Choose, parity, majority, then parity again, each for twenty rounds with its own
        // constant.
        std::uint32_t f, k;
        if (t < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999;
        } else if (t < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1;
        } else if (t < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDC;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6;
        }
        const std::uint32_t temp = RotL(a, 5) + f + e + k + w[t & 15];
        e = d;
        d = c;
        c = RotL(b, 30);
        b = a;
        a = temp;
    }
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
    m_state[4] += e;
    SecureWipe(w, sizeof w);
}

} // namespace hl
