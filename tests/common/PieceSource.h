#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "storage/Stream.h"

// Hands out bytes in memory at most `chunk` at a time, like a file read in pieces.
class PieceSource : public hl::StreamSource {
public:
    PieceSource(const std::uint8_t* data, std::size_t size, std::size_t chunk)
        : m_data(data), m_size(size), m_chunk(chunk) {}

    std::size_t Read(std::uint8_t* dst, std::size_t max) override {
        const std::size_t n = std::min({max, m_chunk, m_size - m_pos});
        std::copy(m_data + m_pos, m_data + m_pos + n, dst);
        m_pos += n;
        return n;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_chunk;
    std::size_t m_pos = 0;
};
