/*
 * Tests the rules around templates. CheckTemplateForm reports an empty title before an empty first
 * caption and does not trim spaces. FirstNoteUsingTemplate returns the lowest-id note, never a
 * folder, that names a template, or null if there is none. TemplatePosition maps an Id to an index
 * in Templates. User templates take ids from the counter, so a removed id is not handed out again.
 */
#include <gtest/gtest.h>

#include "model/NotesMgr.h"
#include "model/TemplateRules.h"
#include "model/TextUtil.h"

namespace {

using hl::NotesMgr;
using hl::TemplateFormProblem;

TEST(TemplateRules, FormChecksTheTitleFirstThenTheFirstCaptionAndTakesTextsAsTyped) {
    struct Case {
        std::u16string title, caption;
        TemplateFormProblem expected;
    };
    // The first two rows have an empty title, and both report EmptyTitle whatever the caption, so
    // the title is checked first.
    const Case cases[] = {
        {u"", u"", TemplateFormProblem::EmptyTitle},
        {u"", u"Login:", TemplateFormProblem::EmptyTitle},
        {u"Bank", u"", TemplateFormProblem::EmptyFirstCaption},
        {u"   ", u" ", TemplateFormProblem::None}, // spaces are text
        {u"Bank", u"Login:", TemplateFormProblem::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hl::CheckTemplateForm(c.title, c.caption), c.expected)
            << hl::ToUtf8(c.title) << "/" << hl::ToUtf8(c.caption);
}

TEST(TemplateRules, TheNoteThatBlocksADeleteIsTheLowestIdNoteAndNeverAFolder) {
    NotesMgr db;
    db.NewDatabase();
    const SYSTEMTIME now{};
    // Notes are added under the root with ids in order, so shop + 1 is the "Forum" note.
    const auto add = [&](bool folder, const char16_t* title, std::int32_t templateId) {
        const std::int32_t id = db.AddItem(0, 16, folder, title, u"", u"", now);
        db.FindItem(id)->TemplateId = templateId;
        return id;
    };
    add(true, u"Folder with a type", 4);
    add(false, u"Bank card", 1);
    const std::int32_t shop = add(false, u"Shop", 4);
    add(false, u"Forum", 4);

    // The map order is the Id order, whatever order the notes were stored in.
    const hl::NoteItem* user = hl::FirstNoteUsingTemplate(db, 4);
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->Id, shop);
    EXPECT_EQ(user->Title, u"Shop");
    // A template only a folder names is free to go, as is one nothing names.
    db.FindItem(shop)->TemplateId = 0;
    // The folder still names template 4, yet the result becomes null.
    db.FindItem(shop + 1)->TemplateId = 0;
    EXPECT_EQ(hl::FirstNoteUsingTemplate(db, 4), nullptr);
    // Template 9 belongs to the default set, but no item names it.
    EXPECT_EQ(hl::FirstNoteUsingTemplate(db, 9), nullptr);
}

TEST(TemplateRules, UserTemplatesTakeIdsFromTheCounterSoADeletedIdIsNeverReused) {
    NotesMgr db;
    db.NewDatabase();
    hl::NoteTemplate& first = db.AddTemplate(-1);
    // The counter starts at 50 after NewDatabase.
    EXPECT_EQ(first.Id, 50);
    const auto position = hl::TemplatePosition(db, 50);
    ASSERT_TRUE(position.has_value());
    EXPECT_EQ(db.Templates[*position].Id, 50);
    // RemoveTemplate takes the index that TemplatePosition returned, not the Id.
    db.RemoveTemplate(*position);
    EXPECT_FALSE(hl::TemplatePosition(db, 50).has_value());
    // 50 is free again, but the counter has already moved on to 51.
    EXPECT_EQ(db.AddTemplate(-1).Id, 51);
}

} // namespace
