/*
 * Tests the binary stream that NotesMgr::Store writes and LoadStream reads. It covers the exact
 * bytes of an empty database, the length forms of strings, round trips of every field, older
 * versions and string forms, times, and refusal of cut, oversized or wrongly checked streams.
 * StreamWriter appends little-endian values to a byte vector. StreamReader reads them from memory
 * or a chunked PieceSource and throws StreamEnd when data runs out, or StreamBadFormat or
 * WrongPassword for other faults. Failing loads must leave the target database as it was.
 */
#include <gtest/gtest.h>

#include "PieceSource.h"
#include "model/NotesMgr.h"
#include "storage/FileError.h"
#include "storage/Stream.h"

using namespace hl;
using Bytes = std::vector<std::uint8_t>;

namespace {
Bytes StoreStream(NotesMgr& db) {
    Bytes out;
    StreamWriter w(out);
    db.Store(w);
    return out;
}

void LoadFrom(NotesMgr& db, const Bytes& bytes) {
    StreamReader r(bytes.data(), bytes.size());
    db.LoadStream(r);
}

// Encodes a lone string so its length prefix can be inspected.
Bytes StringBytes(const std::u16string& s) {
    Bytes out;
    StreamWriter(out).String(s);
    return out;
}

// Header of an older stream (no templates).
Bytes OldHeader(std::uint32_t version, std::uint32_t nextId, std::int32_t items) {
    // 0x1234 fills the nonce slot and 777 is the check word LoadStream accepts. Then come the
    // version, the next item id, the title "Old", an empty description and the item count.
    Bytes b;
    StreamWriter w(b);
    w.U16(0x1234);
    w.U16(777);
    w.U32(version);
    w.U32(nextId);
    w.String(u"Old");
    w.String(u"");
    w.I32(items);
    return b;
}
} // namespace

TEST(Stream, EmptyDatabaseBytes) {
    NotesMgr db;
    db.NextItemId = 5;
    db.NextTemplateId = 0x0102;
    const Bytes s = StoreStream(db);
    // The expected bytes are the nonce, check word 777, version 7 and NextItemId 5. Next, title
    // and description are empty UTF-16 strings (marker FF FE FF, then length 0), and bytes 24 to
    // 27 hold NextTemplateId 0x0102 little-endian. The 16 zero bytes appended next are the filler
    // the stream ends with.
    Bytes expected = {static_cast<std::uint8_t>(db.Nonce),
                      static_cast<std::uint8_t>(db.Nonce >> 8),
                      0x09,
                      0x03,
                      7,
                      0,
                      0,
                      0,
                      5,
                      0,
                      0,
                      0,
                      0xFF,
                      0xFE,
                      0xFF,
                      0x00,
                      0xFF,
                      0xFE,
                      0xFF,
                      0x00,
                      0,
                      0,
                      0,
                      0,
                      0x02,
                      0x01,
                      0,
                      0,
                      0,
                      0,
                      0,
                      0};
    expected.resize(expected.size() + 16, 0);
    EXPECT_EQ(s, expected);
    EXPECT_LE(db.Nonce, 32767);
}

TEST(Stream, StringLengthForms) {
    // The marker FF FE FF announces UTF-16 and a single length byte follows for short text. 300
    // takes the escape FF and a u16 (0x012C), and 70000 takes FF, then FF FF, then a u32
    // (0x00011170).
    EXPECT_EQ(StringBytes(u"abc"), (Bytes{0xFF, 0xFE, 0xFF, 0x03, 0x61, 0, 0x62, 0, 0x63, 0}));
    const Bytes s300 = StringBytes(std::u16string(300, u'x'));
    EXPECT_EQ(Bytes(s300.begin(), s300.begin() + 6), (Bytes{0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01}));
    EXPECT_EQ(s300.size(), 6u + 600u);
    const Bytes s70k = StringBytes(std::u16string(70000, u'y'));
    EXPECT_EQ(Bytes(s70k.begin(), s70k.begin() + 10),
              (Bytes{0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}));
    // Lengths on both sides of the switches between length forms must read back whole and consume
    // every byte.
    for (std::size_t n : {0u, 254u, 255u, 0xFFFDu, 0xFFFEu, 70000u}) {
        const std::u16string text(n, u'\u00E9');
        const Bytes b = StringBytes(text);
        StreamReader r(b.data(), b.size());
        EXPECT_EQ(r.String(), text) << n;
        EXPECT_EQ(r.Remaining(), 0u) << n;
    }
}

TEST(Stream, ReadsOlderStringForms) {
    // Older forms lack the UTF-16 marker: a length byte, then single-byte characters, with the
    // same FF and FF FF escapes to wider lengths. A u32 of FFFFFFFF escapes on to an 8-byte
    // length.
    struct Case {
        Bytes bytes;
        std::u16string expected;
    } cases[] = {
        {{0x03, 0x61, 0x62, 0x63}, u"abc"},
        {{0x02, 0x80, 0xE9}, u"\u20AC\u00E9"},                           // Windows-1252
        {{0xFF, 0x03, 0x00, 0x61, 0x62, 0x63}, u"abc"},                  // single-byte, u16 length
        {{0xFF, 0xFF, 0xFF, 0x02, 0x00, 0x00, 0x00, 0x68, 0x69}, u"hi"}, // single-byte, u32 length
        {{0xFF, 0xFE, 0xFF, 0xFF, 0x01, 0x00, 0x41, 0x00}, u"A"},        // UTF-16, u16 length
        {{0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0, 0x42, 0x00},
         u"B"}, // UTF-16, 8-byte length
    };
    for (const auto& c : cases) {
        StreamReader r(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(r.String(), c.expected);
        EXPECT_EQ(r.Remaining(), 0u);
    }
}

// Every bad length must raise StreamEnd, whether the text is cut short or the announced size
// exceeds what remains or what fits below 2^31.
TEST(Stream, BadStringLengthsFailBeforeAllocating) {
    const Bytes cases[] = {
        {0x05, 0x61},                                                 // shorter than announced
        {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, // 2 GiB of UTF-16 in a tiny buffer
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x80, 0, 0, 0, 0}, // 8-byte length >= 2^31
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 1, 0, 0, 0},    // upper half not zero
        {0xFF, 0xFE},                                                          // marker cut short
    };
    for (const auto& bytes : cases) {
        StreamReader r(bytes.data(), bytes.size());
        EXPECT_THROW(r.String(), StreamEnd);
    }
}

TEST(Stream, Version7RoundTripKeepsEveryField) {
    NotesMgr db;
    db.NewDatabase();
    db.Title = u"Wallet \u00FC";
    db.Description = std::u16string(400, u'd');
    db.Templates[0].Name = u"Edited";
    // Adds a seventeenth template, which the copy must keep along with NextTemplateId 51.
    db.AddTemplate(-1).Captions[6] = u"Last:";
    // SYSTEMTIME fields in order: year, month, day of week, day, hour, minute, second,
    // milliseconds.
    const SYSTEMTIME t{2026, 12, 0, 13, 9, 30, 0, 0};
    const auto folder = db.AddItem(0, 3, true, u"Banking", u"", u"", t);
    const auto note = db.AddItem(folder, 40, false, u"Card", u"{\\rtf1 hello}", u"http://x", t);
    NoteItem& n = *db.FindItem(note);
    n.ReminderOn = 1;
    n.ReminderTime = SYSTEMTIME{2027, 1, 5, 1, 7, 45, 0, 0};
    n.ReminderLastFired = SYSTEMTIME{2026, 12, 3, 10, 7, 45, 0, 0};
    n.ReminderKind = 3;
    n.ReminderDays = 0x01010100;
    n.TemplateId = 1;
    // The last field is 70000 units long, forcing the u32 length form inside an item.
    n.Fields = {u"a", u"b", u"c", u"d", u"e", u"f", std::u16string(70000, u'g')};
    n.AttachName = u"scan.pdf";
    n.AttachData.emplace(Bytes{1, 2, 3, 0, 255});
    n.AttachSize = 5;
    n.AttachTime = SYSTEMTIME{2025, 2, 6, 7, 8, 9, 0, 0};

    const Bytes s = StoreStream(db);
    NotesMgr copy;
    // The password is not part of the stream, so loading must keep the copy's own.
    copy.Password = u"kept";
    LoadFrom(copy, s);
    EXPECT_EQ(copy.Title, db.Title);
    EXPECT_EQ(copy.Description, db.Description);
    EXPECT_EQ(copy.NextItemId, db.NextItemId);
    EXPECT_EQ(copy.NextTemplateId, 51u);
    ASSERT_EQ(copy.Templates.size(), 17u);
    EXPECT_EQ(copy.Templates[0].Name, u"Edited");
    EXPECT_EQ(copy.Templates[16].Captions[6], u"Last:");
    EXPECT_EQ(copy.Password, u"kept");
    ASSERT_EQ(copy.Items.size(), 3u);
    const NoteItem& c = copy.Items.at(note);
    EXPECT_EQ(c.ParentId, folder);
    EXPECT_EQ(c.Icon, 40);
    EXPECT_EQ(c.IsFolder, 0);
    EXPECT_EQ(c.Text, n.Text);
    EXPECT_EQ(c.Link, n.Link);
    EXPECT_EQ(c.LastEdited, t);
    EXPECT_EQ(c.ReminderOn, 1);
    EXPECT_EQ(c.ReminderTime, n.ReminderTime);
    EXPECT_EQ(c.ReminderLastFired, n.ReminderLastFired);
    EXPECT_EQ(c.ReminderKind, 3);
    EXPECT_EQ(c.ReminderDays, 0x01010100u);
    EXPECT_EQ(c.TemplateId, 1);
    EXPECT_EQ(c.Fields, n.Fields);
    EXPECT_EQ(c.AttachName, u"scan.pdf");
    EXPECT_EQ(c.AttachSize, 5u);
    EXPECT_EQ(c.AttachTime, n.AttachTime);
    ASSERT_TRUE(c.AttachData.has_value());
    EXPECT_EQ(*c.AttachData, *n.AttachData);
    // Writing the loaded copy again gives the same bytes but for the nonce.
    Bytes again = StoreStream(copy);
    again[0] = s[0];
    again[1] = s[1];
    EXPECT_EQ(again, s);
}

TEST(Stream, ItemWithoutAttachmentEndsWithAttachTime) {
    NotesMgr db;
    const SYSTEMTIME t{2026, 1, 1, 1, 1, 1, 0, 0};
    db.AddItem(-1, 0, true, u"", u"", u"", t);
    // Distinct bytes in the year, month and minute words show Time6 writing the first six words
    // little-endian: year, month, day of week, day, hour, minute.
    db.Items.at(0).AttachTime = SYSTEMTIME{0x0A0B, 0x0C0D, 0, 0, 0, 0x0E0F, 0, 0};
    const Bytes s = StoreStream(db);
    // ... AttachSize (0), AttachTime, then the 16 filler bytes.
    const std::size_t end = s.size() - 16;
    EXPECT_EQ(Bytes(s.begin() + end - 16, s.begin() + end),
              (Bytes{0, 0, 0, 0, 0x0B, 0x0A, 0x0D, 0x0C, 0, 0, 0, 0, 0, 0, 0x0F, 0x0E}));
}

TEST(Stream, ReadsOlderVersions) {
    const SYSTEMTIME t6{2024, 2, 4, 29, 23, 59, 0, 0};
    // Version 1: Id, ParentId, IsFolder, Title, u16, Time8, u16, Text.
    Bytes v1 = OldHeader(1, 3, 2);
    {
        // Two items in the version 1 layout. The root's time uses the 4-byte Time8 form, and the
        // note's uses the marker 0x8000000A followed by a 64-bit value.
        StreamWriter w(v1);
        w.I32(0);
        w.I32(-1);
        w.I32(1);
        w.String(u"root");
        w.U16(9);
        w.U32(1000);
        w.U16(9);
        w.String(u"");
        w.I32(1);
        w.I32(0);
        w.I32(0);
        w.String(u"note");
        w.U16(9);
        w.U32(0x8000000A);
        w.U32(5);
        w.U32(0);
        w.U16(9);
        w.String(u"text");
    }
    // Version 3: as 2 with Time6 reminders.
    Bytes v3 = OldHeader(3, 2, 1);
    {
        StreamWriter w(v3);
        w.I32(1);
        w.I32(0);
        w.I32(0);
        w.String(u"r");
        w.String(u"body");
        // ReminderOn 1 and ReminderTime, then another time and a zero, then ReminderDays
        // 0x10000000.
        w.I32(1);
        w.Time6(t6);
        w.Time6(SYSTEMTIME{});
        w.I32(0);
        w.U32(0x10000000);
    }
    // Version 5: TemplateId and Fields right after LastEdited.
    Bytes v5 = OldHeader(5, 2, 1);
    {
        StreamWriter w(v5);
        w.I32(1);
        w.I32(0);
        w.I32(-1);
        w.I32(0);
        w.String(u"card");
        w.String(u"");
        w.String(u"lnk");
        w.Time6(t6);
        // TemplateId 1 followed by seven field strings, "a" to "g".
        w.I32(1);
        for (int i = 0; i < 7; ++i)
            w.String(std::u16string(1, char16_t(u'a' + i)));
        w.I32(0);
        w.Time6(t6);
        w.Time6(t6);
        w.I32(4);
        w.U32(0);
    }
    NotesMgr db;
    LoadFrom(db, v1);
    // An older stream loads as version 7 with the 16 default templates and NextTemplateId 50.
    EXPECT_EQ(db.Version, 7u);
    EXPECT_EQ(db.Templates.size(), 16u);
    EXPECT_EQ(db.NextTemplateId, 50u);
    // Version 1 stores no icon, so the loaded root gets icon 1 and the note icon 16.
    EXPECT_EQ(db.Items.at(0).Icon, 1);
    const NoteItem& n1 = db.Items.at(1);
    EXPECT_EQ(n1.Icon, 16);
    EXPECT_EQ(n1.Text, u"text");
    EXPECT_EQ(n1.Link, NoteItem().Link);
    EXPECT_EQ(n1.ReminderOn, 0);
    EXPECT_FALSE(n1.AttachData.has_value());

    // Loading into the same db replaces its items, so Items.at(1) is now the version 3 note.
    LoadFrom(db, v3);
    const NoteItem& n3 = db.Items.at(1);
    EXPECT_EQ(n3.Text, u"body");
    EXPECT_EQ(n3.ReminderOn, 1);
    EXPECT_EQ(n3.ReminderTime, t6);
    EXPECT_EQ(n3.ReminderDays, 0x10000000u);

    LoadFrom(db, v5);
    const NoteItem& n5 = db.Items.at(1);
    EXPECT_EQ(n5.Icon, 16);
    EXPECT_EQ(n5.Link, u"lnk");
    EXPECT_EQ(n5.TemplateId, 1);
    EXPECT_EQ(n5.Fields[6], u"g");
    EXPECT_EQ(n5.ReminderKind, 4);
    // Template 1 is one of the defaults, and its second caption reads "Card number:".
    EXPECT_EQ(db.FindTemplate(n5.TemplateId).Captions[1], u"Card number:");

    // The next save writes version 7 with all templates.
    const Bytes again = StoreStream(db);
    NotesMgr reread;
    LoadFrom(reread, again);
    EXPECT_EQ(reread.Templates.size(), 16u);
    EXPECT_EQ(reread.Items.at(1).Fields[0], u"a");
}

TEST(Stream, Time8ConvertsOrLeavesNewRecordValue) {
    // Time8 takes either four bytes of seconds or the marker 0x8000000A plus eight bytes. Values
    // before 1970 or far ahead return false and leave t untouched, yet their bytes are still
    // consumed.
    struct Case {
        Bytes bytes;
        bool converts;
    } cases[] = {
        {{0x00, 0xE1, 0xF5, 0x05}, true},                                     // 100000000 s
        {{0x0A, 0x00, 0x00, 0x80, 0x00, 0xE1, 0xF5, 0x05, 0, 0, 0, 0}, true}, // 8-byte form
        {{0xFF, 0xFF, 0xFF, 0xFF}, false},                                    // -1: before 1970
        {{0x0A, 0x00, 0x00, 0x80, 0, 0, 0, 0, 0, 0x10, 0, 0}, false},         // far beyond 3000
    };
    for (const auto& c : cases) {
        StreamReader r(c.bytes.data(), c.bytes.size());
        SYSTEMTIME t{1, 2, 3, 4, 5, 6, 7, 8};
        EXPECT_EQ(r.Time8(t), c.converts);
        if (c.converts) {
            // 100000000 seconds lands in 1973; 1974 is accepted too, and milliseconds come out 0.
            EXPECT_TRUE(t.wYear == 1973 || t.wYear == 1974) << t.wYear;
            EXPECT_EQ(t.wMilliseconds, 0);
        } else {
            EXPECT_EQ(t, (SYSTEMTIME{1, 2, 3, 4, 5, 6, 7, 8}));
        }
        EXPECT_EQ(r.Remaining(), 0u);
    }
}

// Two version 4 items both claim id 1; the loader keeps the first and drops the second.
TEST(Stream, DuplicateIdsKeepTheFirst) {
    Bytes s = OldHeader(4, 2, 2);
    StreamWriter w(s);
    for (const char16_t* title : {u"first", u"second"}) {
        w.I32(1);
        w.I32(0);
        w.I32(2);
        w.I32(0);
        w.String(title);
        w.String(u"");
        w.String(u"");
        w.Time6(SYSTEMTIME{});
        w.I32(0);
        w.Time6(SYSTEMTIME{});
        w.Time6(SYSTEMTIME{});
        w.I32(0);
        w.U32(0);
    }
    NotesMgr db;
    LoadFrom(db, s);
    ASSERT_EQ(db.Items.size(), 1u);
    EXPECT_EQ(db.Items.at(1).Title, u"first");
}

TEST(Stream, LoadRaisesCountersPastUsedIds) {
    // Counters at or below used ids come from older writers; a higher counter is kept as stored.
    struct Case {
        std::uint32_t nextItem, nextTemplate, expectedItem, expectedTemplate;
    } cases[] = {
        {0, 0, 6, 61},
        {5, 60, 6, 61},
        {6, 61, 6, 61},
        {100, 200, 100, 200},
    };
    for (const auto& c : cases) {
        NotesMgr db;
        db.NewDatabase();
        db.AddItem(0, 16, false, u"note", u"", u"", LocalNow());
        // Copies of the note under ids 5 and -7, plus template 60, make the highest used ids 5 and
        // 60. A stored counter at or below them loads as 6 or 61.
        db.Items[5] = db.Items.at(1);
        db.Items[5].Id = 5;
        db.Items[-7] = db.Items.at(1); // negative ids never raise a counter
        db.Items[-7].Id = -7;
        db.AddTemplate(60).Name = u"Late";
        db.NextItemId = c.nextItem;
        db.NextTemplateId = c.nextTemplate;
        NotesMgr loaded;
        LoadFrom(loaded, StoreStream(db));
        EXPECT_EQ(loaded.NextItemId, c.expectedItem) << c.nextItem;
        EXPECT_EQ(loaded.NextTemplateId, c.expectedTemplate) << c.nextTemplate;
        EXPECT_EQ(loaded.Items.size(), 4u);
    }
}

TEST(Stream, WrongCheckWordChangesNothing) {
    NotesMgr db;
    db.NewDatabase();
    db.Title = u"open";
    Bytes s = StoreStream(db);
    s[2] = 0x0A; // 778
    NotesMgr target;
    target.NewDatabase();
    target.Title = u"mine";
    target.SetModified(true);
    // The check word is tested before anything is replaced, so the open database keeps its title,
    // item and modified flag.
    EXPECT_THROW(LoadFrom(target, s), WrongPassword);
    EXPECT_EQ(target.Title, u"mine");
    EXPECT_EQ(target.Items.size(), 1u);
    EXPECT_TRUE(target.IsModified());
}

TEST(Stream, RefusesBrokenStreams) {
    NotesMgr db;
    db.NewDatabase();
    db.AddItem(0, 1, false, u"n", u"body", u"", LocalNow());
    const Bytes good = StoreStream(db);

    // Cut anywhere before the filler: end of data. The filler itself may be short.
    for (std::size_t cut = 0; cut < good.size() - 16; ++cut) {
        NotesMgr target;
        EXPECT_THROW(LoadFrom(target, Bytes(good.begin(), good.begin() + cut)), StreamEnd) << cut;
    }
    NotesMgr shortFiller;
    // good.end() - 9 leaves 7 of the 16 filler bytes, and that still loads.
    EXPECT_NO_THROW(LoadFrom(shortFiller, Bytes(good.begin(), good.end() - 9)));

    // Bytes 4 to 7 hold the version. The low byte is set and the other three copy version >> 8,
    // which gives exactly 0, 8 and 0xFFFFFFFF for these values.
    for (std::uint32_t version : {0u, 8u, 0xFFFFFFFFu}) {
        Bytes bad = good;
        bad[4] = static_cast<std::uint8_t>(version);
        bad[5] = bad[6] = bad[7] = static_cast<std::uint8_t>(version >> 8);
        NotesMgr target;
        EXPECT_THROW(LoadFrom(target, bad), StreamBadFormat) << version;
    }

    // Counts far beyond what the bytes can hold fail at once.
    for (std::int32_t count : {0x7FFFFFFF, 100000}) {
        // An item count with no item bytes after it must end in StreamEnd; a negative count, by
        // contrast, loads as no items.
        Bytes bad = OldHeader(4, 0, count);
        NotesMgr target;
        EXPECT_THROW(LoadFrom(target, bad), StreamEnd);
    }
    Bytes negative = OldHeader(4, 0, -5);
    NotesMgr target;
    EXPECT_NO_THROW(LoadFrom(target, negative));
    EXPECT_TRUE(target.Items.empty());
}

TEST(Stream, AttachmentLargerThanDataFails) {
    NotesMgr db;
    db.AddItem(-1, 0, false, u"", u"", u"", LocalNow());
    db.Items.at(0).AttachData.emplace(Bytes(10, 7));
    Bytes s = StoreStream(db);
    // AttachSize sits 16 + 12 bytes before the end of the item; make it announce 2 GiB.
    const std::size_t sizeAt = s.size() - 16 - 10 - 12 - 4;
    ASSERT_EQ(s[sizeAt], 10);
    // Byte 3 is the high byte of the little-endian u32, turning 10 into 0x7F00000A; the ASSERT
    // first confirms the offset by finding the 10.
    s[sizeAt + 3] = 0x7F;
    NotesMgr target;
    EXPECT_THROW(LoadFrom(target, s), StreamEnd);
}

TEST(Stream, ChunkedSourceReadsWhatMemoryReads) {
    NotesMgr db;
    db.NewDatabase();
    for (int i = 0; i < 40; ++i) {
        // Titles of up to 299 and texts of up to 69999 characters vary per item, and every ninth
        // item carries an attachment of over 300000 bytes, so reads cross chunk edges inside each
        // kind of field.
        const auto id =
            db.AddItem(0, 16, false, std::u16string(static_cast<std::size_t>(i * 997 % 300), u'\u0436'),
                       std::u16string(static_cast<std::size_t>(i * 7919 % 70000), u'x'), u"", LocalNow());
        if (i % 9 == 0)
            db.FindItem(id)->AttachData.emplace(static_cast<std::size_t>(300000 + i),
                                                static_cast<std::uint8_t>(i));
    }
    const Bytes s = StoreStream(db);
    // Chunks of 16 bytes, 4 KiB and 1 MiB; each copy must match titles, texts and attachments and
    // store back to the same size.
    for (std::size_t chunk : {std::size_t{16}, std::size_t{4096}, std::size_t{1} << 20}) {
        PieceSource source(s.data(), s.size(), chunk);
        StreamReader reader(source, s.size());
        NotesMgr copy;
        copy.LoadStream(reader);
        EXPECT_EQ(StoreStream(copy).size(), s.size()) << chunk;
        ASSERT_EQ(copy.Items.size(), db.Items.size());
        for (const auto& [id, item] : db.Items) {
            const NoteItem& c = copy.Items.at(id);
            EXPECT_EQ(c.Title, item.Title);
            EXPECT_EQ(c.Text, item.Text);
            EXPECT_EQ(c.AttachData, item.AttachData);
        }
    }
    // A source that ends before the announced total is an end of data, not a hang.
    const Bytes cut(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(s.size() / 2));
    PieceSource shortSource(cut.data(), cut.size(), 4096);
    // The reader is told s.size() bytes but the source holds half, so running dry must raise
    // StreamEnd.
    StreamReader reader(shortSource, s.size());
    NotesMgr target;
    EXPECT_THROW(target.LoadStream(reader), StreamEnd);
}
