#pragma once

#include <cstddef>

namespace hl {

// Zeroes memory that held key material. The volatile stores keep the compiler from dropping
// the wipe as a dead store just before the object goes away.
inline void SecureWipe(void* data, std::size_t size) noexcept {
    volatile unsigned char* p = static_cast<volatile unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i)
        p[i] = 0;
}

} // namespace hl
