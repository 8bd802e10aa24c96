#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

#include "QtTestEnvironment.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "editing/NotePropData.h"
#include "editing/NotePropSheet.h"
#include "model/NotesMgr.h"
#include "model/TextUtil.h"
#include "widgets/SecretClipboard.h"
#include "widgets/SoftKeyBar.h"

namespace {

using hl::CNotePropData;
using hl::CNotePropSheet;
using hl::NoteItem;

constexpr int kCreditCard = 1;
constexpr int kWebSite = 4;

// A clearing timer the test fires by hand.
class ManualTimer : public hl::ClearTimer {
public:
    void Start(int milliseconds, std::function<void()> fire) override {
        *interval = milliseconds;
        *pending = std::move(fire);
    }
    std::shared_ptr<int> interval = std::make_shared<int>(0);
    std::shared_ptr<std::function<void()>> pending = std::make_shared<std::function<void()>>();
};

// For a person to look at, when the run asks for screenshots.
void SaveShot(QWidget& window, const QString& name) {
    if (!hl::test::ScreenshotDir().isEmpty())
        window.grab().save(hl::test::ScreenshotDir() + "/" + name + ".png");
}

QStringList ListTexts(const QComboBox& list) {
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.itemText(i);
    return texts;
}

class NotePropDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.NewDatabase();
        item.IsFolder = 0;
        item.Title = u"Visa";
    }
    void TearDown() override { prompter.ExpectDone(); }

    // A note's sheet, shown, on its Data page.
    std::unique_ptr<CNotePropSheet> OpenOnData(NoteItem& note, QSize size = QSize(600, 700)) {
        auto sheet = std::make_unique<CNotePropSheet>(db, note, false, prompter);
        sheet->resize(size);
        sheet->show();
        EXPECT_TRUE(sheet->SetActivePage(1));
        QCoreApplication::processEvents();
        return sheet;
    }
    static CNotePropData& DataPage(const CNotePropSheet& sheet) {
        return *dynamic_cast<CNotePropData*>(sheet.Page(1));
    }
    static void Choose(CNotePropData& page, const QString& type) {
        const int index = page.TypeList()->findText(type);
        ASSERT_GE(index, 0) << type.toStdString();
        // As a pick in the drop-down does it: the change, if any, then the activation.
        page.TypeList()->setCurrentIndex(index);
        Q_EMIT page.TypeList()->activated(index);
    }
    static QStringList VisibleCaptions(const CNotePropData& page) {
        QStringList captions;
        for (int i = 0; i < hl::kFieldCount; ++i) {
            EXPECT_EQ(page.CaptionLabel(i)->isVisible(), page.FieldEdit(i)->isVisible()) << i;
            captions << (page.FieldEdit(i)->isVisible() ? page.CaptionLabel(i)->text() : QString());
        }
        return captions;
    }

    hl::NotesMgr db;
    NoteItem item;
    hl::test::ScriptedPrompter prompter;
};

TEST_F(NotePropDataTest, AnUntypedNoteShowsNoneFirstThenTheTypesSortedAndStoresNoType) {
    db.AddTemplate(-1).Name = u"blog account"; // differs from a default only in case
    db.Templates.back().Captions[0] = u"Handle:";
    item.Fields[3] = u"left over";
    auto sheet = OpenOnData(item);
    CNotePropData& page = DataPage(*sheet);

    EXPECT_EQ(sheet->Tabs()->tabText(1), QStringLiteral("Data"));
    EXPECT_EQ(page.TypeLabel()->text(), QStringLiteral("Account Type:"));
    EXPECT_TRUE(page.TypeLabel()->font().bold());
    EXPECT_TRUE(page.TypeList()->font().bold());
    const QStringList texts = ListTexts(*page.TypeList());
    ASSERT_EQ(texts.size(), 18);
    EXPECT_EQ(texts.first(), QStringLiteral("None"));
    EXPECT_EQ(page.TypeList()->itemData(0).toInt(), 0);
    EXPECT_EQ(texts.mid(1, 4), (QStringList{"Blog account", "blog account", "Car Info", "Credit card"}));
    EXPECT_EQ(texts.last(), QStringLiteral("Web site"));
    EXPECT_EQ(page.TypeList()->currentIndex(), 0);
    EXPECT_EQ(VisibleCaptions(page), QStringList(7, QString()));
    // The database now keeps the list's order, which is also what the file gets.
    for (int i = 1; i < texts.size(); ++i)
        EXPECT_EQ(QString::fromStdU16String(db.Templates[static_cast<std::size_t>(i - 1)].Name), texts[i]);

    sheet->SoftKeys()->Left()->click();
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    EXPECT_EQ(item.TemplateId, 0);
    // Every box is written, hidden ones too: a value the type does not show stays as stored.
    EXPECT_EQ(item.Fields, (std::array<std::u16string, 7>{u"", u"", u"", u"left over", u"", u"", u""}));
}

TEST_F(NotePropDataTest, ATypedNoteSurvivesOkReopenAndSaveAndLoad) {
    {
        auto sheet = OpenOnData(item);
        CNotePropData& page = DataPage(*sheet);
        Choose(page, "Credit card");
        EXPECT_EQ(VisibleCaptions(page), (QStringList{"Cardholder name:", "Card number:", "Expires:", "CVC:",
                                                      "PIN:", "Card Provider:", "Card Type:"}));
        for (int i = 0; i < hl::kFieldCount; ++i) {
            EXPECT_TRUE(page.FieldEdit(i)->text().isEmpty());
            QTest::keyClicks(page.FieldEdit(i), QStringLiteral("v%1").arg(i + 1));
        }
        sheet->SoftKeys()->Left()->click();
        ASSERT_EQ(sheet->result(), QDialog::Accepted);
    }
    EXPECT_EQ(item.TemplateId, kCreditCard);
    EXPECT_EQ(item.Fields[0], u"v1");
    EXPECT_EQ(item.Fields[6], u"v7");

    // Stored, saved and loaded into another database; a renamed caption relabels its row and
    // the values keep their positions.
    const std::int32_t id = db.AddItem(0, 16, false, item.Title, u"", u"", item.LastEdited);
    db.FindItem(id)->ContentCopyFrom(item);
    TempDir dir;
    db.Save(dir / "cards.hlx");
    hl::NotesMgr loaded;
    ASSERT_TRUE(loaded.Load(dir / "cards.hlx"));
    // The file keeps the order the Data page sorted the types into.
    ASSERT_EQ(loaded.Templates.size(), db.Templates.size());
    for (std::size_t i = 0; i < db.Templates.size(); ++i)
        EXPECT_EQ(loaded.Templates[i].Id, db.Templates[i].Id) << i;
    for (std::size_t i = 1; i < loaded.Templates.size(); ++i)
        EXPECT_LE(hl::CompareNoCase(loaded.Templates[i - 1].Name, loaded.Templates[i].Name), 0) << i;
    const_cast<hl::NoteTemplate&>(loaded.FindTemplate(kCreditCard)).Captions[1] = u"Number on card:";
    NoteItem reopened = *loaded.FindItem(id);
    auto sheet = std::make_unique<CNotePropSheet>(loaded, reopened, false, prompter);
    sheet->show();
    ASSERT_TRUE(sheet->SetActivePage(1));
    CNotePropData& page = DataPage(*sheet);
    EXPECT_EQ(page.TypeList()->currentText(), QStringLiteral("Credit card"));
    EXPECT_EQ(page.CaptionLabel(1)->text(), QStringLiteral("Number on card:"));
    for (int i = 0; i < hl::kFieldCount; ++i)
        EXPECT_EQ(page.FieldEdit(i)->text(), QStringLiteral("v%1").arg(i + 1));
}

TEST_F(NotePropDataTest, ChangingTheTypeEmptiesEveryBoxAndReselectingTheSameTypeDoesNot) {
    const std::int32_t gappy = db.AddTemplate(-1).Id;
    db.Templates.back().Name = u"Gappy";
    db.Templates.back().Captions = {u"", u"Login:", u"", u"", u"Password:", u"", u""};
    auto sheet = OpenOnData(item);
    CNotePropData& page = DataPage(*sheet);

    Choose(page, "Web site"); // URL, Login, Password, Login page, E-mail used
    page.FieldEdit(1)->setText(QStringLiteral("me"));
    page.FieldEdit(2)->setText(QStringLiteral("secret"));
    Choose(page, "Web site");
    EXPECT_EQ(page.FieldEdit(2)->text(), QStringLiteral("secret"));

    // Leaving the tab and coming back goes through the working item and keeps the values.
    ASSERT_TRUE(sheet->SetActivePage(0));
    EXPECT_EQ(item.TemplateId, kWebSite);
    EXPECT_EQ(item.Fields[2], u"secret");
    ASSERT_TRUE(sheet->SetActivePage(1));
    EXPECT_EQ(page.FieldEdit(1)->text(), QStringLiteral("me"));

    // Same captions in the new type ("Login:"), still emptied; hidden rows keep their places.
    Choose(page, "Gappy");
    EXPECT_EQ(VisibleCaptions(page), (QStringList{"", "Login:", "", "", "Password:", "", ""}));
    for (int i = 0; i < hl::kFieldCount; ++i)
        EXPECT_TRUE(page.FieldEdit(i)->text().isEmpty()) << i;
    const int pitch = page.FieldEdit(2)->y() - page.FieldEdit(1)->y();
    EXPECT_GT(pitch, page.FieldEdit(1)->height());
    EXPECT_EQ(page.FieldEdit(4)->y(), page.FieldEdit(1)->y() + 3 * pitch);

    sheet->SoftKeys()->Left()->click();
    EXPECT_EQ(item.TemplateId, gappy);
    EXPECT_TRUE(item.Fields[1].empty());
    EXPECT_TRUE(item.Fields[2].empty());
}

TEST_F(NotePropDataTest, ANoteOfAnUnknownTypeKeepsItsIdAndValuesUntilATypeIsPicked) {
    item.TemplateId = 77;
    item.Fields = {u"one", u"", u"line\nbreak", u"\xD800 lone", u"five", u"six", u"seven"};
    const NoteItem stored = item;
    {
        auto sheet = OpenOnData(item);
        CNotePropData& page = DataPage(*sheet);
        EXPECT_EQ(page.TypeList()->currentIndex(), -1);
        for (int i = 0; i < hl::kFieldCount; ++i) {
            EXPECT_TRUE(page.FieldEdit(i)->isVisible());
            EXPECT_EQ(page.CaptionLabel(i)->text(), QStringLiteral("Field %1:").arg(i + 1));
        }
        EXPECT_EQ(page.FieldEdit(0)->text(), QStringLiteral("one"));
        EXPECT_EQ(page.FieldEdit(6)->text(), QStringLiteral("seven"));
        sheet->SoftKeys()->Left()->click();
        ASSERT_EQ(sheet->result(), QDialog::Accepted);
    }
    EXPECT_EQ(item.TemplateId, 77);
    EXPECT_EQ(item.Fields, stored.Fields) << "unedited values are stored back as they were";

    // An edited value is taken; picking a type then starts that type afresh.
    auto sheet = OpenOnData(item);
    CNotePropData& page = DataPage(*sheet);
    page.FieldEdit(4)->setText(QStringLiteral("5"));
    ASSERT_TRUE(sheet->SetActivePage(0));
    EXPECT_EQ(item.Fields[4], u"5");
    EXPECT_EQ(item.Fields[2], stored.Fields[2]);
    ASSERT_TRUE(sheet->SetActivePage(1));
    Choose(page, "Web site");
    for (int i = 0; i < hl::kFieldCount; ++i)
        EXPECT_TRUE(page.FieldEdit(i)->text().isEmpty()) << i;
    sheet->SoftKeys()->Left()->click();
    EXPECT_EQ(item.TemplateId, kWebSite);
    EXPECT_TRUE(item.Fields[0].empty());
}

TEST_F(NotePropDataTest, AnEmptyTitleKeepsTheSheetOnTheDataPage) {
    auto sheet = OpenOnData(item);
    Choose(DataPage(*sheet), "Credit card");
    item.Title.clear(); // the Notes page was left with a title; something cleared it since
    sheet->SoftKeys()->Left()->click();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, QStringLiteral("The title cannot be empty."));
    EXPECT_EQ(prompter.messages[0].icon, hl::MsgIcon::Exclamation);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->ActiveIndex(), 1);
    EXPECT_EQ(item.TemplateId, 0);
    prompter.answers.push_back(hl::MsgAnswer::Discard); // the type was changed: leaving asks
    sheet->reject();
}

TEST_F(NotePropDataTest, OnAShortScreenTheWholePageScrollsInLinesAndRows) {
    item.TemplateId = kCreditCard; // seven captions
    item.Fields = {u"J. Smith", u"4111 1111 1111 1111", u"03/29", u"123", u"1234", u"Visa", u"Debit"};
    auto sheet = OpenOnData(item, QSize(240, 320));
    SaveShot(*sheet, "data-page-240x320");
    CNotePropData& page = DataPage(*sheet);
    QScrollBar* bar = page.ScrollBar();
    ASSERT_TRUE(bar->isVisible()) << page.height() << " " << page.FieldEdit(6)->geometry().bottom();
    ASSERT_GT(page.ScrollMaximum(), 2 * 7);
    EXPECT_EQ(bar->maximum(), page.ScrollMaximum());
    EXPECT_EQ(page.RowHeight(), page.FieldEdit(0)->height());
    EXPECT_EQ(bar->pageStep(), page.RowHeight());
    // The list and every box end on the right margin, left of the bar.
    const int right = page.width() - bar->width() - 5;
    EXPECT_EQ(page.TypeList()->geometry().right() + 1, right);
    for (int i = 0; i < hl::kFieldCount; ++i) {
        const QWidget* end =
            page.CopyButton(i)->isVisible() ? static_cast<QWidget*>(page.CopyButton(i)) : page.FieldEdit(i);
        EXPECT_EQ(end->geometry().right() + 1, right) << i;
    }

    // Too narrow for caption and box side by side: the caption goes above its box.
    EXPECT_TRUE(page.StackedRows());
    EXPECT_LE(page.CaptionLabel(0)->geometry().bottom(), page.FieldEdit(0)->y());
    EXPECT_EQ(page.FieldEdit(0)->x(), page.CaptionLabel(0)->x());

    const int listTop = page.TypeList()->y();
    const int labelTop = page.TypeLabel()->y();
    const int lastTop = page.FieldEdit(6)->y();
    struct Step {
        QAbstractSlider::SliderAction action;
        int expected;
    };
    const int row = page.RowHeight();
    const int max = page.ScrollMaximum();
    const Step steps[] = {
        {QAbstractSlider::SliderSingleStepAdd, 7},
        {QAbstractSlider::SliderSingleStepAdd, 14},
        {QAbstractSlider::SliderPageStepAdd, 14 + row},
        {QAbstractSlider::SliderSingleStepSub, 7 + row},
        {QAbstractSlider::SliderPageStepSub, 7},
        {QAbstractSlider::SliderSingleStepSub, 0},
        {QAbstractSlider::SliderSingleStepSub, 0}, // clamped at the top
        {QAbstractSlider::SliderToMaximum, max},
        {QAbstractSlider::SliderSingleStepAdd, max}, // and at the bottom
    };
    for (const Step& step : steps) {
        bar->triggerAction(step.action);
        EXPECT_EQ(page.ScrollPosition(), step.expected) << step.action;
        // Label, list and rows move together.
        EXPECT_EQ(page.TypeLabel()->y(), labelTop - step.expected);
        EXPECT_EQ(page.TypeList()->y(), listTop - step.expected);
        EXPECT_EQ(page.FieldEdit(6)->y(), lastTop - step.expected);
    }
    // At the end of the range the last box sits fully inside the page.
    EXPECT_LE(page.FieldEdit(6)->geometry().bottom(), page.height() - 5);
    bar->setValue(max / 2);
    EXPECT_EQ(page.TypeList()->y(), listTop - max / 2);
    SaveShot(*sheet, "data-page-240x320-half-way");

    // A resize lays out anew from the top; a tall page needs no bar.
    sheet->resize(1280, 800);
    QCoreApplication::processEvents();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(page.StackedRows());
    EXPECT_EQ(page.CaptionLabel(0)->y(), page.FieldEdit(0)->y());
    EXPECT_EQ(page.ScrollPosition(), 0);
    EXPECT_EQ(page.TypeList()->y(), listTop);
    EXPECT_EQ(page.TypeList()->geometry().right() + 1, page.width() - 5);
    EXPECT_TRUE(page.CopyButton(0)->isVisible()) << "a wide row has room for its copy button";
    EXPECT_EQ(page.CopyButton(0)->geometry().right() + 1, page.width() - 5);
    EXPECT_LT(page.FieldEdit(0)->geometry().right(), page.CopyButton(0)->x());
    SaveShot(*sheet, "data-page-1280x800");
    // On a desktop screen the sheet opens at its own size, which needs no bar either.
    sheet->resize(sheet->sizeHint());
    QCoreApplication::processEvents();
    EXPECT_FALSE(bar->isVisible());
    SaveShot(*sheet, "data-page-desktop");
}

TEST_F(NotePropDataTest, ACopiedFieldIsMarkedSecretAndClearedLaterUnlessReplaced) {
    auto timer = std::make_unique<ManualTimer>();
    const auto interval = timer->interval;
    const auto pending = timer->pending;
    hl::SecretClipboard clipboard(std::move(timer));
    item.TemplateId = kCreditCard;
    item.Fields[1] = u"4111 1111 1111 1111";
    item.Fields[4] = u"1234";
    auto sheet = OpenOnData(item);
    CNotePropData& page = DataPage(*sheet);
    page.SetClipboard(&clipboard);
    QClipboard* system = QGuiApplication::clipboard();

    // From the field's context menu: our Copy takes the place of the plain one. A first look
    // finds it, a second run chooses it.
    system->setText(QStringLiteral("before"));
    prompter.menuChoices = {-1};
    Q_EMIT page.FieldEdit(1)->customContextMenuRequested(QPoint(2, 2));
    ASSERT_EQ(prompter.menus.size(), 1u);
    EXPECT_EQ(prompter.menus[0].count(QStringLiteral("Copy")), 1)
        << prompter.menus[0].join('|').toStdString();
    EXPECT_EQ(system->text(), QStringLiteral("before"));
    prompter.menuChoices = {static_cast<int>(prompter.menus[0].indexOf(QStringLiteral("Copy")))};
    Q_EMIT page.FieldEdit(1)->customContextMenuRequested(QPoint(2, 2));
    ASSERT_EQ(system->text(), QStringLiteral("4111 1111 1111 1111"));
    EXPECT_EQ(system->mimeData()->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
    EXPECT_EQ(*interval, 30000);
    EXPECT_TRUE(page.StatusLabel()->isVisible());
    EXPECT_EQ(page.StatusLabel()->text(), QStringLiteral("Copied; the clipboard is cleared in 30 s"));
    (*pending)();
    EXPECT_TRUE(system->text().isEmpty());

    // From the row's button; the user copies something else before the time is up.
    ASSERT_TRUE(page.CopyButton(4)->isVisible());
    page.CopyButton(4)->click();
    EXPECT_EQ(system->text(), QStringLiteral("1234"));
    system->setText(QStringLiteral("shopping list"));
    (*pending)();
    EXPECT_EQ(system->text(), QStringLiteral("shopping list"));

    // The keyboard's copy of a selection is a secret too.
    page.FieldEdit(1)->setFocus();
    page.FieldEdit(1)->setSelection(0, 4);
    QTest::keySequence(page.FieldEdit(1), QKeySequence::Copy);
    EXPECT_EQ(system->text(), QStringLiteral("4111"));
    EXPECT_TRUE(system->mimeData()->hasFormat(QStringLiteral("x-kde-passwordManagerHint")));
    (*pending)();
    EXPECT_TRUE(system->text().isEmpty());
}

} // namespace
