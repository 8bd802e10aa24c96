#pragma once

#include <QString>
#include <cstdint>
#include <ctime>

#include "model/SystemTime.h"

namespace hl {

// "%d Kb" with the size divided by 1024, rounded down, above 1023 bytes; else "%d B".
QString FormatFileSize(std::uint32_t size);
// A time as "%I:%M %p, %x" in local time.
QString FormatFileTime(std::time_t time);
// A stored calendar time, taken as local time, as "%I:%M %p, %x"; empty for "never".
QString FormatSystemTime(const SYSTEMTIME& time);

} // namespace hl
