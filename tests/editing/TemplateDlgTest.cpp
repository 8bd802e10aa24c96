/*
 * Tests the single-template form (CTemplateDlg) and the template list dialog
 * (CCustomizeTemplateDlg) against a NotesMgr. The fixture adds four templates with ids 9, 1, 4 and
 * 2 in unsorted order and fixes the next id at 50, so new ids are predictable. ScriptedPrompter
 * runs queued steps on each modal form and answers message boxes while recording every message.
 * FillForm builds such a step. The tests cover form validation, a case-insensitive sort that the
 * database itself adopts, id allocation after deletes, refusal to delete templates that notes use,
 * editing by double tap, and layout at two sizes.
 */
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "QtTestEnvironment.h"
#include "ScriptedPrompter.h"
#include "editing/CustomizeTemplateDlg.h"
#include "editing/TemplateDlg.h"
#include "model/NotesMgr.h"
#include "widgets/SoftKeyBar.h"

namespace {

using hl::CCustomizeTemplateDlg;
using hl::CTemplateDlg;
using hl::MsgIcon;

// Row texts in display order, for comparing the whole list at once.
QStringList ListTexts(const QListWidget& list) {
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.item(i)->text();
    return texts;
}

// Names in the database's own vector order, used to show the database was reordered along with the
// list.
QStringList TemplateNames(const hl::NotesMgr& db) {
    QStringList names;
    for (const hl::NoteTemplate& tmpl : db.Templates)
        names << QString::fromStdU16String(tmpl.Name);
    return names;
}

// A dialog step that types a title and captions into the form and presses OK.
hl::test::ScriptedPrompter::DialogStep FillForm(QString title, QStringList captions) {
    // The step runs later, when the form is prompted, so title and captions are captured by value.
    // Captions past the given list are set empty, so every field is written.
    return [title, captions](QDialog& dialog) {
        auto& form = dynamic_cast<CTemplateDlg&>(dialog);
        form.TitleEdit()->setText(title);
        for (int i = 0; i < hl::kFieldCount; ++i)
            form.CaptionEdit(i)->setText(i < captions.size() ? captions.at(i) : QString());
        form.SoftKeys()->Left()->click();
    };
}

class TemplateDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        // AddTemplate returns the new template, and back() refers to that same entry, so the
        // following line fills in its captions.
        db.AddTemplate(9).Name = u"Blog account";
        db.Templates.back().Captions[0] = u"Nickname:";
        db.AddTemplate(1).Name = u"Credit card";
        db.Templates.back().Captions = {u"Cardholder name:", u"Card number:"};
        db.AddTemplate(4).Name = u"Web site";
        db.Templates.back().Captions[0] = u"URL:";
        db.AddTemplate(2).Name = u"apple ID";
        db.Templates.back().Captions[0] = u"Login:";
        // Set so that the first added template gets id 50 and the next one 51.
        db.NextTemplateId = 50;
    }
    void TearDown() override { prompter.ExpectDone(); }

    std::int32_t AddNote(bool folder, const char16_t* title, std::int32_t templateId) {
        // Creates the note, then sets its template id, so a folder or a note can be tied to any
        // template.
        const std::int32_t id = db.AddItem(0, 16, folder, title, u"", u"", SYSTEMTIME{});
        db.FindItem(id)->TemplateId = templateId;
        return id;
    }

    hl::NotesMgr db;
    hl::test::ScriptedPrompter prompter;
};

TEST_F(TemplateDlgTest, TheFormRefusesAnEmptyTitleThenAnEmptyFirstCaptionAndTakesTextsAsTyped) {
    struct Case {
        QString title;
        QString caption1;
        QString message; // empty: accepted
    };
    // The title is checked before caption 1, so an empty title wins even when caption 1 is also
    // empty. Whitespace counts as text, and accepted texts are kept untrimmed: " Bank " comes back
    // as " Bank ".
    const Case cases[] = {
        {"", "", "The title cannot be empty."},
        {"", "Login:", "The title cannot be empty."},
        {"Bank", "", "The 'Caption 1' cannot be empty."},
        {"  ", " ", ""},
        {" Bank ", "Login:", ""},
    };
    for (const Case& c : cases) {
        prompter.messages.clear();
        CTemplateDlg form(prompter);
        form.show();
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Customize Templates"));
        EXPECT_TRUE(form.TitleLabel()->font().bold());
        EXPECT_TRUE(form.TitleEdit()->font().bold());
        form.TitleEdit()->setText(c.title);
        form.CaptionEdit(0)->setText(c.caption1);
        // The last caption (index 6) is filled too, to check that it round-trips.
        form.CaptionEdit(6)->setText(QStringLiteral("Last:"));
        form.SoftKeys()->Left()->click();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(prompter.messages.empty()) << c.title.toStdString();
            EXPECT_EQ(form.result(), QDialog::Accepted);
            EXPECT_EQ(form.Title(), c.title);
            EXPECT_EQ(form.CaptionTexts()[0], c.caption1);
            EXPECT_EQ(form.CaptionTexts()[6], QStringLiteral("Last:"));
            EXPECT_TRUE(form.CaptionTexts()[1].isEmpty());
        } else {
            ASSERT_EQ(prompter.messages.size(), 1u);
            EXPECT_EQ(prompter.messages[0].text, c.message);
            EXPECT_EQ(prompter.messages[0].icon, MsgIcon::Exclamation);
            // A refused form stays open, so it is rejected here before the next case builds a new
            // one.
            EXPECT_TRUE(form.isVisible()) << "the form stays open";
            form.reject();
        }
    }
}

TEST_F(TemplateDlgTest, TheListIsSortedWithoutRegardToCaseAndTheDatabaseKeepsThatOrder) {
    CCustomizeTemplateDlg dialog(db, prompter);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Edit Templates"));
    EXPECT_EQ(dialog.SoftKeys()->Left()->text(), QStringLiteral("Menu"));
    EXPECT_EQ(dialog.SoftKeys()->Left()->menu(), dialog.Menu());
    EXPECT_EQ(dialog.SoftKeys()->Right()->text(), QStringLiteral("Close"));
    QStringList entries;
    for (QAction* action : dialog.Menu()->actions())
        entries << action->text();
    EXPECT_EQ(entries, (QStringList{"Add", "Edit", "Delete"}));

    // Case is ignored when sorting, so "apple ID" comes before "Blog account".
    const QStringList sorted{"apple ID", "Blog account", "Credit card", "Web site"};
    EXPECT_EQ(ListTexts(*dialog.List()), sorted);
    EXPECT_EQ(TemplateNames(db), sorted);
    EXPECT_EQ(dialog.List()->currentRow(), 0);
    // Row 2 is "Credit card", and its UserRole data holds the template id 1.
    EXPECT_EQ(dialog.List()->item(2)->data(Qt::UserRole).toInt(), 1);
    // Constructing the dialog reorders the database but does not mark it modified.
    EXPECT_FALSE(db.IsModified()) << "showing the list is no change";
}

TEST_F(TemplateDlgTest, AddingTakesTheNextIdEvenAfterADeleteAndListsTheNewTypeInItsPlace) {
    CCustomizeTemplateDlg dialog(db, prompter);
    prompter.dialogs.push_back(FillForm("bond account", {"Issuer:", "", "Amount:"}));
    dialog.AddAction()->trigger();
    EXPECT_EQ(ListTexts(*dialog.List()),
              (QStringList{"apple ID", "Blog account", "bond account", "Credit card", "Web site"}));
    // The new template takes id 50, the NextTemplateId set in SetUp.
    const hl::NoteTemplate& added = db.FindTemplate(50);
    EXPECT_EQ(added.Name, u"bond account");
    EXPECT_EQ(added.Captions[0], u"Issuer:");
    EXPECT_TRUE(added.Captions[1].empty());
    EXPECT_EQ(added.Captions[2], u"Amount:");
    EXPECT_TRUE(db.IsModified());

    // Delete it again, then add another: the id is not handed out twice.
    db.SetModified(false);
    // Row 2 is the newly added "bond account" in sorted order.
    dialog.List()->setCurrentRow(2);
    prompter.answers.push_back(hl::MsgAnswer::Ok);
    dialog.DeleteAction()->trigger();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text,
              QStringLiteral("Are you sure that you want to delete the selected template?"));
    EXPECT_EQ(prompter.messages[0].icon, MsgIcon::Question);
    EXPECT_EQ(prompter.messages[0].buttons, hl::MsgButtons::OkCancel);
    // After the delete, FindTemplate(50) gives back a template named "No Data".
    EXPECT_EQ(db.FindTemplate(50).Name, u"No Data");
    EXPECT_TRUE(db.IsModified());

    prompter.dialogs.push_back(FillForm("Zoo pass", {"Number:"}));
    dialog.AddAction()->trigger();
    // The new template gets 51 even though 50 was freed, and the counter moves on to 52.
    EXPECT_EQ(db.Templates.back().Id, 51);
    EXPECT_EQ(db.Templates.back().Name, u"Zoo pass");
    EXPECT_EQ(db.NextTemplateId, 52u);

    // A cancelled form adds nothing.
    db.SetModified(false);
    prompter.dialogs.push_back(
        [](QDialog& form) { dynamic_cast<CTemplateDlg&>(form).SoftKeys()->Right()->click(); });
    dialog.AddAction()->trigger();
    // Five is the four fixture templates plus "Zoo pass": "bond account" was deleted and the
    // cancelled form added nothing.
    EXPECT_EQ(db.Templates.size(), 5u);
    EXPECT_FALSE(db.IsModified());
}

TEST_F(TemplateDlgTest, ATemplateANoteUsesIsKeptAndTheMessageNamesTheLowestIdNote) {
    // Notes are added in order, so Visa gets a lower id than Amex and is the one the refusal
    // message names.
    AddNote(true, u"Cards folder", 1); // folders do not count
    AddNote(false, u"Visa", 1);
    AddNote(false, u"Amex", 1);
    AddNote(true, u"Sites", 4);
    CCustomizeTemplateDlg dialog(db, prompter);

    dialog.List()->setCurrentRow(2); // Credit card
    dialog.DeleteAction()->trigger();
    ASSERT_EQ(prompter.messages.size(), 1u);
    // Refused outright with a Stop icon and no question, and nothing changes.
    EXPECT_EQ(prompter.messages[0].text,
              QStringLiteral("The template 'Credit card' is used by the 'Visa' and cannot be deleted."));
    EXPECT_EQ(prompter.messages[0].icon, MsgIcon::Stop);
    EXPECT_EQ(db.Templates.size(), 4u);
    EXPECT_FALSE(db.IsModified());

    // Used by a folder only: asked, and kept on Cancel, removed on OK.
    dialog.List()->setCurrentRow(3); // Web site
    // The answers are consumed in order, one per Delete trigger.
    prompter.answers = {hl::MsgAnswer::Cancel, hl::MsgAnswer::Ok};
    dialog.DeleteAction()->trigger();
    EXPECT_EQ(db.Templates.size(), 4u);
    EXPECT_FALSE(db.IsModified());
    dialog.DeleteAction()->trigger();
    EXPECT_EQ(ListTexts(*dialog.List()), (QStringList{"apple ID", "Blog account", "Credit card"}));
    // After a removal the selection goes back to the first row.
    EXPECT_EQ(dialog.List()->currentRow(), 0);
    EXPECT_TRUE(db.IsModified());
}

TEST_F(TemplateDlgTest, EditCopiesTheFormBackOnlyOnOkAndNeedsASelectedEntry) {
    CCustomizeTemplateDlg dialog(db, prompter);
    dialog.show();

    // Nothing selected: no form.
    dialog.List()->clearSelection();
    // Both Edit and Delete need a selected row; here neither prompts a form or a question.
    dialog.EditAction()->trigger();
    dialog.DeleteAction()->trigger();
    EXPECT_TRUE(prompter.dialogTitles.empty());

    // A double tap edits. Clearing caption 1 is refused and the template stays as it was.
    QListWidgetItem* card = dialog.List()->item(2);
    prompter.dialogs.push_back([](QDialog& dialog) {
        auto& form = dynamic_cast<CTemplateDlg&>(dialog);
        EXPECT_EQ(form.TitleEdit()->text(), QStringLiteral("Credit card"));
        EXPECT_EQ(form.CaptionEdit(1)->text(), QStringLiteral("Card number:"));
        form.CaptionEdit(0)->clear();
        form.SoftKeys()->Left()->click();
        EXPECT_TRUE(form.isVisible());
        // After the refusal the form is cancelled, so nothing is written back.
        form.SoftKeys()->Right()->click();
    });
    const QRect cell = dialog.List()->visualItemRect(card);
    // A real double tap: the press, then the double click on the same entry.
    QTest::mousePress(dialog.List()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(dialog.List()->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, QStringLiteral("The 'Caption 1' cannot be empty."));
    EXPECT_EQ(db.FindTemplate(1).Captions[0], u"Cardholder name:");
    EXPECT_FALSE(db.IsModified());

    // Renaming the type re-sorts the list; the id stays.
    dialog.List()->setCurrentRow(2);
    prompter.dialogs.push_back(FillForm("Amex card", {"Holder:", "Card number:"}));
    dialog.EditAction()->trigger();
    // "Amex card" sorts first because "am" comes before "ap", and the list is re-sorted after the
    // rename.
    EXPECT_EQ(ListTexts(*dialog.List()), (QStringList{"Amex card", "apple ID", "Blog account", "Web site"}));
    EXPECT_EQ(db.FindTemplate(1).Name, u"Amex card");
    EXPECT_EQ(db.FindTemplate(1).Captions[0], u"Holder:");
    EXPECT_TRUE(db.IsModified());
}

TEST_F(TemplateDlgTest, TheListAndTheFormBoxesFollowTheDialogSize) {
    // Template 1 from the defaults fills the form, so the boxes are measured with real texts in
    // them.
    db.CreateDefaultTemplates();
    CCustomizeTemplateDlg dialog(db, prompter);
    CTemplateDlg form(prompter);
    const hl::NoteTemplate& card = db.FindTemplate(1);
    CTemplateDlg::Captions captions;
    for (int i = 0; i < hl::kFieldCount; ++i)
        captions[static_cast<std::size_t>(i)] =
            QString::fromStdU16String(card.Captions[static_cast<std::size_t>(i)]);
    form.SetTexts(QString::fromStdU16String(card.Name), captions);
    dialog.show();
    form.show();
    for (const QSize size : {QSize(240, 320), QSize(700, 500)}) {
        dialog.resize(size);
        form.resize(size);
        QCoreApplication::processEvents();
        const QWidget* body = dialog.List()->parentWidget();
        // The list fills its parent less a 5-pixel margin on every side.
        EXPECT_EQ(dialog.List()->geometry(), body->rect().adjusted(5, 5, -5, -5));
        const int right = form.TitleEdit()->parentWidget()->width() - 5;
        // QRect::right() is the last pixel inside, so right() + 1 is the exclusive edge, which
        // must sit 5 pixels in from the parent's width.
        EXPECT_EQ(form.TitleEdit()->geometry().right() + 1, right);
        for (int i = 0; i < hl::kFieldCount; ++i) {
            EXPECT_EQ(form.CaptionEdit(i)->geometry().right() + 1, right);
            // Each caption box starts at or below the bottom of the box above it.
            EXPECT_GE(form.CaptionEdit(i)->y(),
                      (i == 0 ? form.TitleEdit() : form.CaptionEdit(i - 1))->geometry().bottom())
                << "rows do not overlap";
        }
        EXPECT_LE(form.CaptionEdit(6)->geometry().bottom(), form.TitleEdit()->parentWidget()->height())
            << "the last caption fits";
    }
    // For a person to look at: the handheld screen, then the size a desktop opens them at.
    if (!hl::test::ScreenshotDir().isEmpty()) {
        for (const bool handheld : {true, false}) {
            const QString tag = handheld ? QStringLiteral("240x320") : QStringLiteral("desktop");
            dialog.resize(handheld ? QSize(240, 320) : dialog.sizeHint());
            form.resize(handheld ? QSize(240, 320) : form.sizeHint());
            QCoreApplication::processEvents();
            dialog.grab().save(hl::test::ScreenshotDir() + "/edit-templates-" + tag + ".png");
            form.grab().save(hl::test::ScreenshotDir() + "/customize-templates-" + tag + ".png");
        }
    }
}

} // namespace
