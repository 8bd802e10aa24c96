#pragma once

namespace hl {

// Known answers from the published standards for AES-256 (both directions, on the engine that
// is active) and SHA-1. Cheap enough to run at every start; false means the build or the CPU
// computes wrong results and no database should be written with it.
bool CryptoSelfTest();

} // namespace hl
