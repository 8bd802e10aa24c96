#pragma once

#include <random>
#include <string>

namespace hl {
class NotesMgr;
}

namespace bench {

// An RTF body of about 1 KB with mixed formats; characters outside ASCII as \uN? escapes.
std::u16string MakeRtfBody(std::mt19937& rng);

// A new database holding `notes` notes in notes / 10 folders nested at random, each note with a
// body from MakeRtfBody, and every hundredth with an attachment (64 MiB in all for 100000 notes).
// The same seed every time, so runs compare.
void GenerateNotes(hl::NotesMgr& db, long notes);

} // namespace bench
