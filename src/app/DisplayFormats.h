#pragma once

#include <QString>
#include <cstdint>
#include <ctime>

namespace hl {

// "%d Kb" with the size divided by 1024, rounded down, above 1023 bytes; else "%d B".
QString FormatFileSize(std::uint32_t size);
// A time as "%I:%M %p, %x" in local time.
QString FormatFileTime(std::time_t time);

} // namespace hl
