// The database stream: version 7 written, versions 1 to 7 read.
#include <algorithm>

#include "model/NotesMgr.h"
#include "storage/DatabaseFile.h"
#include "storage/FileError.h"
#include "storage/Stream.h"

namespace hl {

namespace {
// Sixteen zero bytes close every written stream; LoadStream skips up to this many, however many of
// them remain.
constexpr std::size_t kFillerSize = 16;
// The fewest bytes a record can take, to refuse absurd counts before looping over them.
constexpr std::size_t kMinTemplateBytes = 4 + 8;
constexpr std::size_t kMinItemBytes = 12 + 1 + 1 + 4 + 2 + 1; // version 1: ids, strings, skipped fields

// Bytes StreamWriter::String spends on s: three marker bytes, a length of 1, 3 or 7 bytes, then
// two bytes per unit. For 10 units that is 3 + 1 + 20 = 24; for 300 units it is 3 + 3 + 600 = 606.
std::size_t StringBytes(const std::u16string& s) {
    const std::size_t n = s.size();
    return 3 + (n < 0xFF ? 1 : n < 0xFFFE ? 3 : 7) + 2 * n;
}

// Writes one item in the version 7 layout; the order of calls must match, field for field, the
// version 6 and later branch of ReadItem.
void WriteItem(StreamWriter& out, const NoteItem& item) {
    out.I32(item.Id);
    out.I32(item.ParentId);
    out.I32(item.Icon);
    out.I32(item.IsFolder);
    out.String(item.Title);
    out.String(item.Text);
    out.String(item.Link);
    out.Time6(item.LastEdited);
    out.I32(item.ReminderOn);
    out.Time6(item.ReminderTime);
    out.Time6(item.ReminderLastFired);
    out.I32(item.ReminderKind);
    out.U32(item.ReminderDays);
    out.I32(item.TemplateId);
    for (const auto& field : item.Fields)
        out.String(field);
    out.String(item.AttachName);
    // The size written always matches the bytes that follow, whatever AttachSize says.
    const std::size_t size = item.AttachData ? item.AttachData->size() : 0;
    out.U32(static_cast<std::uint32_t>(size));
    out.Time6(item.AttachTime);
    if (size)
        out.Bytes(item.AttachData->data(), size);
}

// Version 2 stored both reminder times as Time8 seconds, later versions as Time6; the bool Time8
// returns is not checked.
void ReadReminder(StreamReader& in, NoteItem& item, bool time8) {
    item.ReminderOn = in.I32();
    if (time8) {
        in.Time8(item.ReminderTime);
        in.Time8(item.ReminderLastFired);
    } else {
        item.ReminderTime = in.Time6();
        item.ReminderLastFired = in.Time6();
    }
    item.ReminderKind = in.I32();
    item.ReminderDays = in.U32();
}

// One string is read for each element of the item's Fields, so the stream holds no count of its
// own for them.
void ReadFields(StreamReader& in, NoteItem& item) {
    item.TemplateId = in.I32();
    for (auto& field : item.Fields)
        field = in.String();
}

// Every version starts an item with Id and ParentId; the rest depends on the version, and each
// branch returns once its last field is read.
void ReadItem(StreamReader& in, std::uint32_t version, NoteItem& item) {
    item.Id = in.I32();
    item.ParentId = in.I32();
    if (version <= 3) {
        item.IsFolder = in.I32();
        item.Title = in.String();
        // Version 1 holds a word, a Time8 and another word between title and text; they are read
        // only to move past them.
        if (version == 1) {
            in.U16();
            SYSTEMTIME ignored;
            in.Time8(ignored);
            in.U16();
            item.Text = in.String();
            return;
        }
        item.Text = in.String();
        // Versions 2 and 3 differ only in how the reminder times are stored.
        ReadReminder(in, item, version == 2);
        return;
    }
    item.Icon = in.I32();
    item.IsFolder = in.I32();
    item.Title = in.String();
    item.Text = in.String();
    item.Link = in.String();
    item.LastEdited = in.Time6();
    if (version == 4) {
        ReadReminder(in, item, false);
        return;
    }
    // Version 5 kept template fields before the reminder; versions 6 and 7 keep them after it and
    // add the attachment.
    if (version == 5) {
        ReadFields(in, item);
        ReadReminder(in, item, false);
        return;
    }
    ReadReminder(in, item, false);
    ReadFields(in, item);
    item.AttachName = in.String();
    item.AttachSize = in.U32();
    item.AttachTime = in.Time6();
    if (item.AttachSize != 0) {
        // A size beyond the bytes left is refused before the buffer is allocated, so a damaged
        // size cannot force a huge allocation.
        if (item.AttachSize > in.Remaining())
            throw StreamEnd();
        item.AttachData.emplace(item.AttachSize);
        in.Read(item.AttachData->data(), item.AttachSize);
    }
}

// Refuses a count that cannot fit in the bytes left at minBytes each: with 100 bytes and 12 per
// record, 9 or more fails. Zero and negative counts pass, and the reading loops then run no times.
void CheckCount(std::int32_t count, std::uint64_t remaining, std::size_t minBytes) {
    if (count > 0 && static_cast<std::uint64_t>(count) > remaining / minBytes)
        throw StreamEnd();
}
} // namespace

// Only reserves the output buffer; the constants mirror Store and WriteItem, e.g. 16 for four I32
// values and 12 for each Time6 of six U16 words.
std::size_t EstimatedStreamSize(const NotesMgr& db) {
    std::size_t total =
        2 + 2 + 4 + 4 + StringBytes(db.Title) + StringBytes(db.Description) + 4 + 4 + 4 + kFillerSize;
    for (const auto& t : db.Templates) {
        total += 4 + StringBytes(t.Name);
        for (const auto& c : t.Captions)
            total += StringBytes(c);
    }
    for (const auto& [id, item] : db.Items) {
        total += 16 + StringBytes(item.Title) + StringBytes(item.Text) + StringBytes(item.Link) + 12 + 4 +
                 12 + 12 + 4 + 4 + 4 + StringBytes(item.AttachName) + 4 + 12;
        for (const auto& f : item.Fields)
            total += StringBytes(f);
        if (item.AttachData)
            total += item.AttachData->size();
    }
    return total;
}

void NotesMgr::Store(StreamWriter& out) {
    // Every save gets a new nonce; LoadStream discards the stored one.
    Nonce = NextRandom();
    out.U16(Nonce);
    // After deciphering, LoadStream compares this word and throws WrongPassword when it differs.
    out.U16(kCheckWord);
    out.U32(kStreamVersion);
    out.U32(NextItemId);
    out.String(Title);
    out.String(Description);
    out.I32(static_cast<std::int32_t>(Templates.size()));
    for (const auto& tmpl : Templates) {
        out.U32(static_cast<std::uint32_t>(tmpl.Id));
        out.String(tmpl.Name);
        for (const auto& caption : tmpl.Captions)
            out.String(caption);
    }
    out.U32(NextTemplateId);
    out.I32(static_cast<std::int32_t>(Items.size()));
    // Items go out in the map's iteration order.
    for (const auto& [id, item] : Items)
        WriteItem(out, item);
    const std::uint8_t filler[kFillerSize] = {};
    out.Bytes(filler, kFillerSize);
}

void NotesMgr::LoadStream(StreamReader& in) {
    Nonce = NextRandom();
    in.U16(); // the stored nonce has no meaning
    if (in.U16() != kCheckWord)
        throw WrongPassword();
    // Clearing only after the check word matches means a wrong password throws before anything is
    // lost.
    Clear();
    Version = in.U32();
    // Version 0 and any version newer than this code writes are refused.
    if (Version < 1 || Version > kStreamVersion)
        throw StreamBadFormat();
    NextItemId = in.U32();
    Title = in.String();
    Description = in.String();

    // Streams before version 7 hold no templates or template counter, so the defaults take their
    // place.
    if (Version < 7) {
        CreateDefaultTemplates();
    } else {
        const std::int32_t count = in.I32();
        CheckCount(count, in.Remaining(), kMinTemplateBytes);
        for (std::int32_t i = 0; i < count; ++i) {
            NoteTemplate& tmpl = AddTemplate(0);
            tmpl.Id = static_cast<std::int32_t>(in.U32());
            tmpl.Name = in.String();
            for (auto& caption : tmpl.Captions)
                caption = in.String();
        }
        NextTemplateId = in.U32();
    }

    const std::int32_t count = in.I32();
    CheckCount(count, in.Remaining(), kMinItemBytes);
    const SYSTEMTIME now = LocalNow();
    for (std::int32_t i = 0; i < count; ++i) {
        // Each item starts from the values NoteItem(now) gives, so fields an older version lacks
        // keep them.
        NoteItem item(now);
        ReadItem(in, Version, item);
        item.UpgradeIcon();
        const std::int32_t id = item.Id;
        Items.try_emplace(Items.end(), id, std::move(item)); // the first item with an Id stays
    }
    in.Skip(std::min<std::uint64_t>(kFillerSize, in.Remaining()));
    // The model now counts as current, so the next Store writes version 7 whatever was read.
    Version = kStreamVersion;
    // Called after every item is read, so it sees all the ids.
    RaiseCountersPastUsedIds();
}

} // namespace hl
