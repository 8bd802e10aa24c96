/*
 * Builds repeatable test databases. GenerateNotes resets a NotesMgr and adds a randomly nested
 * folder tree. It then adds notes round-robin over those folders, each with a MakeRtfBody body,
 * and gives every hundredth note a copy of one random attachment blob. All random draws come from
 * one mt19937 seeded with 42 inside GenerateNotes, so the content depends only on the note count.
 */
#include "NotesGenerator.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "model/NotesMgr.h"

namespace bench {

namespace {

constexpr const char16_t* kWords[] = {u"account",  u"bank",    u"café",   u"naïve",  u"résumé",
                                      u"password", u"meeting", u"Zürich", u"straße", u"note",
                                      u"remember", u"the",     u"card",   u"login",  u"ёлка",
                                      u"日本",     u"with",    u"and",    u"for",    u"PIN"};

} // namespace

std::u16string MakeRtfBody(std::mt19937& rng) {
    std::u16string body = u"{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Tahoma;}}"
                          u"{\\colortbl ;\\red128\\green0\\blue0;}\\uc1\\pard\\f0\\fs20 ";
    std::uniform_int_distribution<int> word(0, std::size(kWords) - 1);
    // Values 0 to 4 each emit one control word before the word and 5 to 9 emit none, so about half
    // the words keep the current format.
    std::uniform_int_distribution<int> style(0, 9);
    while (body.size() < 1000) {
        const int s = style(rng);
        if (s == 0)
            body += u"\\b ";
        else if (s == 1)
            body += u"\\i ";
        else if (s == 2)
            body += u"\\cf1 ";
        else if (s == 3)
            body += u"\\b0\\i0\\cf0 ";
        else if (s == 4)
            body += u"\\par ";
        for (char16_t c : std::u16string(kWords[word(rng)])) {
            if (c < 0x80) {
                body += c;
            } else {
                const std::string esc = "\\u" + std::to_string(static_cast<std::int16_t>(c)) + "?";
                body.append(esc.begin(), esc.end());
            }
        }
        body += u' ';
    }
    return body + u"\\par}";
}

void GenerateNotes(hl::NotesMgr& db, long notes) {
    db.NewDatabase();
    std::mt19937 rng(42);
    // One folder per ten notes, at least one. Each folder's parent is drawn from the entries
    // already in folderIds, so the tree nests unevenly.
    const long folders = std::max(1L, notes / 10);
    std::vector<std::int32_t> folderIds{0};
    std::uniform_int_distribution<int> pick(0, 1 << 30);
    const SYSTEMTIME now = hl::LocalNow();
    for (long f = 0; f < folders; ++f) {
        const std::int32_t parent = folderIds[static_cast<std::size_t>(pick(rng)) % folderIds.size()];
        folderIds.push_back(
            db.AddItem(parent, -1, true, u"Folder " + std::u16string(1, u'A' + f % 26), u"", u"", now));
    }
    // 64 MiB of attachments for 100000 notes, spread over every hundredth note.
    const std::size_t attachTotal = static_cast<std::size_t>(64.0 * 1024 * 1024 * notes / 100000);
    const long attached = std::max(1L, notes / 100);
    // For 100000 notes, attachTotal is 67108864 bytes and attached is 1000, so each blob is 67108
    // bytes.
    std::vector<std::uint8_t> blob(attachTotal / static_cast<std::size_t>(attached));
    for (auto& b : blob)
        b = static_cast<std::uint8_t>(rng());
    for (long n = 0; n < notes; ++n) {
        // Index 0 is skipped, so notes only go into generated folders: note n lands in folder n %
        // folders.
        const std::int32_t parent = folderIds[1 + static_cast<std::size_t>(n % folders)];
        const std::int32_t id = db.AddItem(parent, -1, false, u"Note " + std::u16string(1, u'a' + n % 26),
                                           MakeRtfBody(rng), u"", now);
        if (n % 100 == 0) {
            hl::NoteItem& item = *db.FindItem(id);
            item.AttachName = u"file.bin";
            item.AttachData = blob;
            item.AttachSize = static_cast<std::uint32_t>(blob.size());
        }
    }
}

} // namespace bench
