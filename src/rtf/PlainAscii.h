#pragma once

// Telling and copying the characters of RTF that are text as they stand. Internal to the reader.
#include <array>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace hl::rtf {

// Printable ASCII that is text as it stands (no backslash or brace); the upper half is false, so
// a byte needs no range check.
inline constexpr std::array<bool, 256> kPlainAscii = [] {
    std::array<bool, 256> t{};
    for (int c = 0x20; c < 0x7F; ++c)
        t[static_cast<std::size_t>(c)] = c != '\\' && c != '{' && c != '}';
    return t;
}();

template <class Ch> bool IsPlainAscii(Ch c) {
    const auto v = static_cast<std::uint32_t>(c);
    return v < 0x100 && kPlainAscii[v];
}

// Copies whole blocks of 16 plain ASCII bytes, widened to UTF-16, for as long as they come, and
// stops at the first other byte; p and out end after what was copied. Needs room for (stop - p)
// characters at out, since a block is stored whole before it is looked at. Runs of text are most
// of a document. Wider characters, and processors without SSE2, leave it all to the byte loop.
template <class Ch> void CopyPlainAsciiBlocks(const Ch*& p, const Ch* stop, char16_t*& out) {
#if defined(__SSE2__)
    if constexpr (sizeof(Ch) == 1) {
        const __m128i belowSpace = _mm_set1_epi8(0x1F);
        const __m128i del = _mm_set1_epi8(0x7F);
        const __m128i backslash = _mm_set1_epi8('\\');
        const __m128i open = _mm_set1_epi8('{');
        const __m128i close = _mm_set1_epi8('}');
        const __m128i zero = _mm_setzero_si128();
        while (stop - p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            // Signed compares: bytes from 0x80 up are negative, so not above 0x1F.
            const __m128i printable = _mm_and_si128(_mm_cmpgt_epi8(v, belowSpace), _mm_cmplt_epi8(v, del));
            const __m128i special = _mm_or_si128(_mm_cmpeq_epi8(v, backslash),
                                                 _mm_or_si128(_mm_cmpeq_epi8(v, open), _mm_cmpeq_epi8(v, close)));
            const auto plain = static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(special, printable)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(v, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(v, zero));
            if (plain != 0xFFFFu) {
                const auto n = static_cast<std::size_t>(__builtin_ctz(~plain));
                p += n;
                out += n;
                return;
            }
            p += 16;
            out += 16;
        }
    }
#else
    (void)p;
    (void)stop;
    (void)out;
#endif
}

} // namespace hl::rtf
