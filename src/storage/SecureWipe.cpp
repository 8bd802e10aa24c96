/*
 * Wraps prctl to block core dumps and explicit_bzero to zero memory.
 */
#include "storage/SecureWipe.h"

#include <cstring>
#include <sys/prctl.h>

namespace hl {

bool ForbidMemoryInspection() noexcept {
    return ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
}

void SecureWipe(void* data, std::size_t size) noexcept {
    // Null or empty ranges are skipped.
    if (data && size)
        explicit_bzero(data, size);
}

} // namespace hl
