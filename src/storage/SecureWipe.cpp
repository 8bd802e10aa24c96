#include "storage/SecureWipe.h"

#include <cstring>

namespace hl {

void SecureWipe(void* data, std::size_t size) noexcept {
    if (data && size)
        explicit_bzero(data, size);
}

} // namespace hl
