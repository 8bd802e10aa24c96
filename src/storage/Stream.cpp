/*
 * Encodes and decodes the stream's little-endian values. StreamWriter appends to a byte vector.
 * StreamReader pulls from a StreamSource capped at a total byte count, through a window it tops up
 * in multiples of 16 bytes and wipes when destroyed. String, Time6 and Time8 are built on the
 * fixed-size readers, and Fill, Read, Skip and String throw StreamEnd when asked for more than
 * Remaining().
 */
#include "storage/Stream.h"

#include <algorithm>

#include "storage/SecureWipe.h"

#include <bit>

namespace hl {

void StreamWriter::U16(std::uint16_t v) {
    const std::uint8_t b[2] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
    m_out.insert(m_out.end(), b, b + 2);
}

void StreamWriter::U32(std::uint32_t v) {
    const std::uint8_t b[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                               static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
    m_out.insert(m_out.end(), b, b + 4);
}

void StreamWriter::Bytes(const std::uint8_t* data, std::size_t count) {
    if (count != 0)
        m_out.insert(m_out.end(), data, data + count);
}

// Always the wide form: 0xFF, the word 0xFFFE, then the length. "abc" becomes FF FE FF 03 and then
// 61 00 62 00 63 00; 300 units take FF FE FF FF 2C 01 before the text, and 0xFFFE or more take FF
// FE FF FF FF FF followed by four length bytes.
void StreamWriter::String(const std::u16string& s) {
    m_out.push_back(0xFF);
    U16(0xFFFE);
    const std::size_t length = s.size();
    if (length < 0xFF) {
        m_out.push_back(static_cast<std::uint8_t>(length));
    } else if (length < 0xFFFE) {
        m_out.push_back(0xFF);
        U16(static_cast<std::uint16_t>(length));
    } else {
        m_out.push_back(0xFF);
        U16(0xFFFF);
        U32(static_cast<std::uint32_t>(length));
    }
    if (length == 0)
        return;
    const std::size_t start = m_out.size();
    m_out.resize(start + length * 2);
    std::uint8_t* p = m_out.data() + start;
    // On a little-endian host the char16_t units already have the stream's byte order.
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(p, s.data(), length * 2);
    } else {
        for (char16_t c : s) {
            *p++ = static_cast<std::uint8_t>(c);
            *p++ = static_cast<std::uint8_t>(c >> 8);
        }
    }
}

// Seconds and milliseconds are not stored, so each time takes 12 bytes.
void StreamWriter::Time6(const SYSTEMTIME& t) {
    U16(t.wYear);
    U16(t.wMonth);
    U16(t.wDayOfWeek);
    U16(t.wDay);
    U16(t.wHour);
    U16(t.wMinute);
}

StreamReader::StreamReader(StreamSource& source, std::uint64_t total)
    : m_data(nullptr), m_size(0), m_source(&source), m_sourceLeft(total) {}

StreamReader::~StreamReader() {
    if (!m_window.empty())
        SecureWipe(m_window.data(), m_window.size());
}

// Never asks for more than the bytes the stream still owns, so the total given to the constructor
// ends reading even when the file holds more.
std::size_t StreamReader::FromSource(std::uint8_t* dst, std::size_t max) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(max, m_sourceLeft));
    const std::size_t got = want ? m_source->Read(dst, want) : 0;
    // A count above what was asked is treated as the end too, and reports nothing read.
    if (got == 0 || got > want) {
        m_sourceLeft = 0; // the source ended early (the file shrank): what is missing is missing
        return got > want ? 0 : got;
    }
    m_sourceLeft -= got;
    return got;
}

void StreamReader::Fill(std::size_t count) {
    if (count > Remaining())
        throw StreamEnd();
    if (m_window.empty())
        m_window.resize(kWindow);
    // Keep the unread bytes, then top the window up in whole 16-byte units.
    const std::size_t kept = m_size - m_pos;
    if (kept && m_data + m_pos != m_window.data())
        std::memmove(m_window.data(), m_data + m_pos, kept);
    m_data = m_window.data();
    m_pos = 0;
    m_size = kept;
    while (m_size < count) {
        // Requests stay whole multiples of 16, so DecipheringSource deciphers complete AES blocks.
        // A shorter request happens when m_sourceLeft is smaller, at the tail whose partial block
        // EncipherImage leaves unenciphered.
        const std::size_t room = (kWindow - m_size) / 16 * 16;
        const std::size_t got = FromSource(m_window.data() + m_size, room);
        if (got == 0)
            throw StreamEnd();
        m_size += got;
    }
}

void StreamReader::Read(std::uint8_t* dst, std::size_t count) {
    if (count > Remaining())
        throw StreamEnd();
    // Bytes already in the window go first; any tail under 16 bytes goes back through the window
    // after the direct runs.
    const std::size_t inWindow = std::min(count, m_size - m_pos);
    if (inWindow)
        std::memcpy(dst, m_data + m_pos, inWindow);
    m_pos += inWindow;
    dst += inWindow;
    count -= inWindow;
    // Large runs go straight from the source into their destination.
    while (count >= 16) {
        const std::size_t got = FromSource(dst, count / 16 * 16);
        if (got == 0)
            throw StreamEnd();
        dst += got;
        count -= got;
    }
    if (count) {
        Need(count);
        std::memcpy(dst, m_data + m_pos, count);
        m_pos += count;
    }
}

// Refills the window whenever it is used up, so a long skip never needs a buffer of its own.
void StreamReader::Skip(std::uint64_t count) {
    if (count > Remaining())
        throw StreamEnd();
    while (count) {
        if (m_pos == m_size)
            Fill(1);
        const std::size_t step = static_cast<std::size_t>(std::min<std::uint64_t>(count, m_size - m_pos));
        m_pos += step;
        count -= step;
    }
}

std::uint8_t StreamReader::U8() {
    Need(1);
    return m_data[m_pos++];
}

std::uint16_t StreamReader::U16() {
    Need(2);
    const std::uint8_t* p = m_data + m_pos;
    m_pos += 2;
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t StreamReader::U32() {
    Need(4);
    const std::uint8_t* p = m_data + m_pos;
    m_pos += 4;
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::int64_t StreamReader::I64() {
    const std::uint64_t low = U32();
    const std::uint64_t high = U32();
    return static_cast<std::int64_t>(low | (high << 32));
}

// A first byte under 0xFF is the length of a narrow CP1252 string. After 0xFF, the word 0xFFFE
// marks wide UTF-16 and a new length byte follows; any other word is a narrow length. 0xFFFF then
// means a 32-bit length follows, and 0xFFFFFFFF a 64-bit one; FF FE FF FF 2C 01 gives a wide
// length of 300.
std::u16string StreamReader::String() {
    bool wide = false;
    std::uint64_t length = U8();
    if (length == 0xFF) {
        std::uint16_t w = U16();
        if (w == 0xFFFE) {
            wide = true;
            length = U8();
            if (length == 0xFF)
                w = U16();
        }
        if (length == 0xFF) {
            if (w < 0xFFFF) {
                length = w;
            } else {
                const std::uint32_t d = U32();
                if (d != 0xFFFFFFFFu) {
                    length = d;
                } else {
                    const std::uint64_t q = static_cast<std::uint64_t>(I64());
                    // 64-bit lengths of 2^31 or more are refused.
                    if (q >= 0x80000000ull)
                        throw StreamEnd();
                    length = q;
                }
            }
        }
    }
    const std::uint64_t bytes = wide ? length * 2 : length;
    // Checked before allocating, so a damaged length cannot force a large string; a wide length
    // counts two bytes per unit.
    if (bytes > Remaining())
        throw StreamEnd();
    std::u16string s(static_cast<std::size_t>(length), u'\0');
    if (wide) {
        Read(reinterpret_cast<std::uint8_t*>(s.data()), static_cast<std::size_t>(bytes));
        if constexpr (std::endian::native != std::endian::little) {
            for (auto& c : s)
                c = static_cast<char16_t>((c >> 8) | (c << 8));
        }
    } else {
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = Cp1252ToUtf16(U8());
    }
    return s;
}

SYSTEMTIME StreamReader::Time6() {
    SYSTEMTIME t;
    t.wYear = U16();
    t.wMonth = U16();
    t.wDayOfWeek = U16();
    t.wDay = U16();
    t.wHour = U16();
    t.wMinute = U16();
    return t;
}

bool StreamReader::Time8(SYSTEMTIME& t) {
    const std::uint32_t first = U32();
    // 0x8000000A flags a 64-bit seconds count that follows; any other word is itself signed 32-bit
    // seconds, so 0xFFFFFFFF reads as -1.
    const std::int64_t seconds = first == 0x8000000Au ? I64() : static_cast<std::int32_t>(first);
    return UnixSecondsToLocal(seconds, t);
}

// CP1252 agrees with Latin-1 outside 0x80..0x9F, so only that range goes through kHigh: byte 0x85
// reads kHigh[5].
char16_t Cp1252ToUtf16(std::uint8_t byte) {
    static constexpr char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                           0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    if (byte >= 0x80 && byte < 0xA0)
        return kHigh[byte - 0x80];
    return static_cast<char16_t>(byte);
}

} // namespace hl
