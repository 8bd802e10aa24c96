#pragma once

namespace hl {

// The GUI library is static: its resource files are registered by hand. Safe to call often.
void InitAppResources();

} // namespace hl
