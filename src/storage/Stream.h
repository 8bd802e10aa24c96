#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "model/SystemTime.h"

namespace hl {

// Thrown by StreamReader when the data ends before a field is complete or announces more
// than remains; Load turns it into a FileError naming the file.
class StreamEnd : public std::exception {
public:
    const char* what() const noexcept override { return "unexpected end of data"; }
};

// A stream whose version this program does not know.
class StreamBadFormat : public std::exception {
public:
    const char* what() const noexcept override { return "unsupported stream version"; }
};

// Appends the little-endian encodings of the database stream.
class StreamWriter {
public:
    explicit StreamWriter(std::vector<std::uint8_t>& out) : m_out(out) {}

    void U16(std::uint16_t v);
    void U32(std::uint32_t v);
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void Bytes(const std::uint8_t* data, std::size_t count);
    // Always the UTF-16 form: FF FE FF, the length, the code units.
    void String(const std::u16string& s);
    void Time6(const SYSTEMTIME& t);

private:
    std::vector<std::uint8_t>& m_out;
};

// Where a chunked StreamReader gets its bytes: Read fills up to max bytes (max is a multiple of
// 16 except at the very end) and returns how many it wrote, 0 at the end.
class StreamSource {
public:
    virtual ~StreamSource() = default;
    virtual std::size_t Read(std::uint8_t* dst, std::size_t max) = 0;
};

// Reads the encodings back, checking every length against the bytes that remain before
// anything is allocated. Either over bytes in memory, or over a source that delivers a known
// number of bytes in chunks, so a whole file never needs a second full-size buffer.
class StreamReader {
public:
    StreamReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    StreamReader(StreamSource& source, std::uint64_t total);
    ~StreamReader();
    StreamReader(const StreamReader&) = delete;
    StreamReader& operator=(const StreamReader&) = delete;

    std::uint64_t Remaining() const { return (m_size - m_pos) + m_sourceLeft; }

    std::uint8_t U8();
    std::uint16_t U16();
    std::uint32_t U32();
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    std::int64_t I64();
    // Both the UTF-16 form and the older single-byte form (Windows-1252 text).
    std::u16string String();
    SYSTEMTIME Time6();
    // Seconds since 1970 as local calendar time; false (and `t` untouched) when out of range.
    bool Time8(SYSTEMTIME& t);
    void Skip(std::uint64_t count);
    // Copies count bytes out; StreamEnd when fewer remain (checked before anything is copied).
    void Read(std::uint8_t* dst, std::size_t count);

private:
    static constexpr std::size_t kWindow = 256 * 1024;

    void Need(std::size_t count) {
        if (count > m_size - m_pos)
            Fill(count);
    }
    void Fill(std::size_t count);
    std::size_t FromSource(std::uint8_t* dst, std::size_t max);

    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
    StreamSource* m_source = nullptr;
    std::uint64_t m_sourceLeft = 0;
    std::vector<std::uint8_t> m_window;
};

// Windows-1252 byte to UTF-16 code unit (the five undefined bytes map to U+0081 etc.).
char16_t Cp1252ToUtf16(std::uint8_t byte);

} // namespace hl
