#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/NoteItem.h"

namespace hl {

// An account type: a name and the captions of up to seven fields (empty = field not used).
struct NoteTemplate {
    std::int32_t Id = 0;
    std::u16string Name;
    std::array<std::u16string, kFieldCount> Captions{};
};

} // namespace hl
