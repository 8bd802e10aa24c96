#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTreeView>
#include <gtest/gtest.h>

#include "ScriptedPrompter.h"
#include "document/NotesDoc.h"
#include "editing/FindDlg.h"
#include "editing/NotePropNotes.h"
#include "editing/NotePropSheet.h"
#include "model/NotesMgr.h"
#include "model/TextUtil.h"
#include "views/NotesTreeModel.h"
#include "views/NotesView.h"
#include "widgets/SoftKeyBar.h"

namespace {

using hl::CommandId;
using hl::FindScope;
using hl::test::ScriptedPrompter;

const QString kNotFound = QStringLiteral("The specified text was not found.");

// The notes tree with two folders, each holding a note titled Bank, and a note with a rich body:
//   database, Accounts (Bank), Old (Bank), Groceries.
class FindTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc.NewDocument();
        const SYSTEMTIME t = hl::LocalNow();
        accounts = Mgr().AddItem(0, 3, true, u"Accounts", u"", u"", t);
        old = Mgr().AddItem(0, 3, true, u"Old", u"", u"", t);
        groceries = Mgr().AddItem(0, 16, false, u"Groceries", u"{\\rtf1 Milk and {\\b bread}\\par}", u"", t);
        bank1 = Mgr().AddItem(accounts, 16, false, u"Bank", u"Savings", u"", t);
        bank2 = Mgr().AddItem(old, 16, false, u"Bank", u"Closed in May", u"", t);
        view.resize(240, 320);
        view.show();
        view.RebuildTree();
    }
    void TearDown() override {
        prompter.ExpectDone();
        // Every search gives the cursor back.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }

    hl::NotesMgr& Mgr() { return doc.Mgr(); }
    hl::CFindDlg& Dialog() {
        if (!view.FindDialog())
            view.RunCommand(CommandId::Find);
        return *view.FindDialog();
    }
    // Sets the controls as a user would.
    void Set(const QString& text, FindScope scope = FindScope::TitleAndDescription, bool matchCase = false,
             bool wholeWord = false) {
        Dialog().TextEdit()->setText(text);
        Dialog().ScopeList()->setCurrentIndex(static_cast<int>(scope));
        Dialog().MatchCaseBox()->setChecked(matchCase);
        Dialog().WholeWordBox()->setChecked(wholeWord);
    }
    // Presses "Find"; the Id then selected, or -1 after the not-found message.
    std::int32_t Press() {
        const std::size_t before = prompter.messages.size();
        Dialog().SoftKeys()->Left()->click();
        if (prompter.messages.size() > before) {
            EXPECT_EQ(prompter.messages.back().text, kNotFound);
            EXPECT_EQ(prompter.messages.back().icon, hl::MsgIcon::Stop);
            return -1;
        }
        return view.SelectedId();
    }
    // A fresh search from the top.
    std::int32_t FindFromTop(const QString& text, FindScope scope = FindScope::TitleAndDescription,
                             bool matchCase = false, bool wholeWord = false) {
        view.RunCommand(CommandId::Find);
        Set(text, scope, matchCase, wholeWord);
        return Press();
    }
    bool Expanded(std::int32_t id) { return view.Tree()->isExpanded(view.Model()->IndexOf(id)); }

    ScriptedPrompter prompter;
    hl::CNotesDoc doc{nullptr, prompter};
    hl::CNotesView view{doc, nullptr};
    std::int32_t accounts = 0, old = 0, groceries = 0, bank1 = 0, bank2 = 0;
};

TEST_F(FindTest, EachFindSelectsTheNextMatchInTreeOrderThenSaysNoneThenStartsAgain) {
    view.RunCommand(CommandId::Find);
    ASSERT_NE(view.FindDialog(), nullptr);
    EXPECT_TRUE(Dialog().isVisible());
    EXPECT_FALSE(Dialog().isModal());
    EXPECT_EQ(Dialog().windowTitle(), QStringLiteral("Find"));
    EXPECT_EQ(Dialog().ScopeList()->currentText(), QStringLiteral("Title and Description"));
    EXPECT_EQ(view.SelectedId(), 0);
    EXPECT_FALSE(Expanded(accounts));

    Set("bank");
    EXPECT_EQ(Press(), bank1);
    // The collapsed folder opened to show it.
    EXPECT_TRUE(Expanded(accounts));
    EXPECT_EQ(Press(), bank2);
    EXPECT_TRUE(Expanded(old));
    EXPECT_EQ(Press(), -1);
    EXPECT_EQ(view.SelectedId(), bank2); // the selection stays
    EXPECT_TRUE(Dialog().PassedSelection());
    EXPECT_EQ(Press(), bank1);
    EXPECT_FALSE(Dialog().PassedSelection());

    // Showing the dialog again goes back to the database item: the next search starts at the top.
    view.RunCommand(CommandId::Find);
    EXPECT_EQ(view.SelectedId(), 0);
    EXPECT_EQ(Dialog().TextEdit()->text(), QStringLiteral("bank")); // kept between showings
    EXPECT_EQ(Press(), bank1);
}

TEST_F(FindTest, ScopeCaseAndBlankText) {
    struct Case {
        const char* text;
        FindScope scope;
        bool matchCase;
        std::int32_t expected; // -1: not found
    } cases[] = {
        {"Bank", FindScope::TitleAndDescription, true, bank1},
        {"bank", FindScope::TitleAndDescription, true, -1},
        {"milk", FindScope::TitleOnly, false, -1},
        {"milk", FindScope::DescriptionOnly, false, groceries},
        {"milk", FindScope::TitleAndDescription, false, groceries},
        {"Milk", FindScope::DescriptionOnly, true, groceries},
        {"milk", FindScope::DescriptionOnly, true, -1},
        {"  bread \t", FindScope::DescriptionOnly, false, groceries}, // inside a bold group
        {"rtf1", FindScope::DescriptionOnly, false, -1},              // markup is not text
        {"may", FindScope::DescriptionOnly, false, bank2},            // a plain body
        {"grocer", FindScope::DescriptionOnly, false, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindFromTop(c.text, c.scope, c.matchCase), c.expected)
            << c.text << " scope " << int(c.scope);
    }

    // Blank text: no message, nothing moves.
    view.SelectItem(bank2);
    for (const char* blank : {"", "   ", "\t \n"}) {
        Set(blank);
        EXPECT_FALSE(Dialog().OnFind());
        EXPECT_EQ(view.SelectedId(), bank2);
    }
    EXPECT_EQ(prompter.messages.size(), 5u); // the five not-found cases above, nothing more
}

TEST_F(FindTest, WholeWordOnly) {
    struct Case {
        const char16_t* title;
        const char* text;
        bool found;
    } cases[] = {
        {u"Bank account", "ban", false}, {u"Bank account", "bank", true}, {u"bank-card", "bank", true},
        {u"(bank)", "bank", true},       {u"banking", "bank", false},     {u"banking bank", "bank", true},
        {u"Zürich–bank", "bank", true}, // an en dash is punctuation
        {u"bank\u00A0x", "bank", true}, // a no-break space parts words too
        {u"x\u3000bank", "bank", true}, // and an ideographic space
    };
    for (const Case& c : cases) {
        // A database of its own for each case: the kept texts of the last one must not count.
        doc.NewDocument();
        view.OnUpdate();
        const std::int32_t id = Mgr().AddItem(0, 16, false, c.title, u"", u"", hl::LocalNow());
        view.RebuildTree();
        EXPECT_EQ(FindFromTop(c.text, FindScope::TitleOnly, false, true), c.found ? id : -1)
            << hl::ToUtf8(c.title) << " / " << c.text;
        // Without the rule every case holds the text.
        EXPECT_EQ(FindFromTop(c.text, FindScope::TitleOnly, false, false), id);
    }
}

TEST_F(FindTest, AnEditedBodyIsSearchedAsItNowReads) {
    EXPECT_EQ(FindFromTop("milk"), groceries);
    EXPECT_EQ(FindFromTop("kiwi"), -1);

    view.SelectItem(groceries);
    prompter.dialogs.push_back([](QDialog& dialog) {
        auto& sheet = dynamic_cast<hl::CNotePropSheet&>(dialog);
        // As the user edits it: everything selected and typed over.
        QTextEdit* body = sheet.NotesPage()->BodyEdit();
        body->selectAll();
        QTest::keyClicks(body, "Kiwi and lemons");
        sheet.SoftKeys()->Left()->click();
    });
    view.RunCommand(CommandId::OpenItem);
    EXPECT_EQ(FindFromTop("kiwi"), groceries);
    EXPECT_EQ(FindFromTop("milk"), -1);

    // A pasted copy is found where it was put; a deleted note no more.
    view.SelectItem(groceries);
    view.RunCommand(CommandId::Copy);
    view.SelectItem(old);
    view.RunCommand(CommandId::Paste);
    const std::int32_t copy = view.SelectedId();
    EXPECT_EQ(FindFromTop("lemons"), copy); // Old comes before Groceries
    prompter.answers.push_back(hl::MsgAnswer::Ok);
    view.RunCommand(CommandId::Delete);
    EXPECT_EQ(FindFromTop("lemons"), groceries);

    // A database replaced as a whole is searched anew, although its Ids are the same.
    hl::NoteItem& item = *Mgr().FindItem(groceries);
    item.Text = u"plums";
    view.OnUpdate();
    EXPECT_EQ(FindFromTop("plums"), groceries);
}

TEST_F(FindTest, FindNextOpensTheDialogFirstThenSearches) {
    ASSERT_TRUE(view.HandlesCommand(CommandId::FindNext));
    ASSERT_TRUE(view.HandlesCommand(CommandId::FindAlt));
    view.SelectItem(groceries);
    view.RunCommand(CommandId::FindNext);
    ASSERT_NE(view.FindDialog(), nullptr);
    EXPECT_TRUE(Dialog().isVisible());
    EXPECT_EQ(view.SelectedId(), 0);

    Set("bank");
    view.RunCommand(CommandId::FindNext);
    EXPECT_EQ(view.SelectedId(), bank1);
    // Cancel hides the dialog and keeps it; Find Next still searches, and so does Enter.
    Dialog().SoftKeys()->Right()->click();
    EXPECT_FALSE(Dialog().isVisible());
    view.RunCommand(CommandId::FindNext);
    EXPECT_EQ(view.SelectedId(), bank2);
    view.RunCommand(CommandId::FindAlt);
    QTest::keyClick(Dialog().TextEdit(), Qt::Key_Return);
    EXPECT_TRUE(Dialog().isVisible());
    EXPECT_EQ(view.SelectedId(), bank1);

    // With nothing selected (after a rebuild) the search starts at the top.
    view.RebuildTree();
    EXPECT_EQ(view.SelectedId(), -2);
    view.RunCommand(CommandId::FindNext);
    EXPECT_EQ(view.SelectedId(), bank1);
}

TEST_F(FindTest, OpeningTheFoundItemSelectsTheOccurrence) {
    struct Case {
        const char* text;
        FindScope scope;
        const char* inTitle; // the selected title text, or nullptr when the body holds it
        const char* inBody;
    } cases[] = {
        {"bread", FindScope::TitleAndDescription, nullptr, "bread"},
        {"GROCER", FindScope::TitleAndDescription, "Grocer", nullptr},
        {"and", FindScope::DescriptionOnly, nullptr, "and"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(FindFromTop(c.text, c.scope), groceries);
        QString title, body;
        prompter.dialogs.push_back([&](QDialog& dialog) {
            auto& sheet = dynamic_cast<hl::CNotePropSheet&>(dialog);
            title = sheet.NotesPage()->TitleEdit()->selectedText();
            body = sheet.NotesPage()->BodyEdit()->textCursor().selectedText();
            sheet.SoftKeys()->Right()->click();
        });
        view.RunCommand(CommandId::OpenItem);
        EXPECT_EQ(title, c.inTitle ? QString(c.inTitle) : QString()) << c.text;
        EXPECT_EQ(body, c.inBody ? QString(c.inBody) : QString()) << c.text;
    }
    // An item that Find did not select opens as always.
    view.SelectItem(bank1);
    QString selected = QStringLiteral("unset");
    prompter.dialogs.push_back([&](QDialog& dialog) {
        auto& sheet = dynamic_cast<hl::CNotePropSheet&>(dialog);
        selected = sheet.NotesPage()->TitleEdit()->selectedText() +
                   sheet.NotesPage()->BodyEdit()->textCursor().selectedText();
        sheet.SoftKeys()->Right()->click();
    });
    view.RunCommand(CommandId::OpenItem);
    EXPECT_EQ(selected, QString());
}

TEST_F(FindTest, TheFoundRowIsNotLeftUnderTheDialog) {
    // A long folder whose last note lies far below the first screen.
    const SYSTEMTIME t = hl::LocalNow();
    std::int32_t last = 0;
    for (int i = 0; i < 60; ++i)
        last = Mgr().AddItem(accounts, 16, false,
                             u"Note " + std::u16string(1, u'A' + i / 26) + std::u16string(1, u'a' + i % 26),
                             u"", u"", t);
    Mgr().FindItem(last)->Text = u"needle";
    view.RebuildTree();
    view.RunCommand(CommandId::Find);
    // The dialog over the lower half of the tree, as on a phone.
    const QRect tree(view.Tree()->viewport()->mapToGlobal(QPoint(0, 0)), view.Tree()->viewport()->size());
    Dialog().setGeometry(tree.left(), tree.center().y(), tree.width(), tree.height() / 2);
    Set("needle");
    ASSERT_EQ(Press(), last);
    const QRect row = view.Tree()->visualRect(view.Model()->IndexOf(last));
    const QRect rowOnScreen(view.Tree()->viewport()->mapToGlobal(row.topLeft()), row.size());
    EXPECT_TRUE(tree.contains(rowOnScreen));
    EXPECT_FALSE(rowOnScreen.intersects(Dialog().frameGeometry()));
    EXPECT_TRUE(view.Tree()->viewport()->rect().contains(row));

    // Hidden, the dialog gives the tree its whole height back.
    Dialog().SoftKeys()->Right()->click();
    EXPECT_EQ(view.Tree()->viewport()->height(), tree.height());
}

TEST(FindDialogRect, LowerPartOfAPhoneCentredOnADesktop) {
    // A phone: full width at the bottom, as high as the dialog needs.
    const QRect phone(0, 0, 240, 320);
    EXPECT_EQ(hl::FindDialogRect(phone, QSize(300, 120), true, phone.center()), QRect(0, 200, 240, 120));
    // A desktop: centred over the window, kept on the screen.
    const QRect desk(0, 0, 1280, 800);
    const QRect centred = hl::FindDialogRect(desk, QSize(300, 120), false, QPoint(640, 400));
    EXPECT_EQ(centred.center(), QPoint(640, 400));
    EXPECT_EQ(centred.size(), QSize(300, 120));
    EXPECT_EQ(hl::FindDialogRect(desk, QSize(300, 120), false, QPoint(1270, 10)), QRect(980, 0, 300, 120));
}

} // namespace
