/*
 * Implements the application's Prompter with Qt widgets. Each call builds a QMessageBox or
 * QFileDialog on the stack, runs it modally with exec, and maps what the user did back to the
 * interface's plain results: a MsgAnswer, a button index, a path or an action. Every message box
 * takes the application title as its window title, and the file dialogs fill the screen when it
 * counts as handheld. Nothing is kept between calls.
 */
#include "widgets/Prompter.h"

#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>

#include "widgets/SoftKeyDialog.h"
#include "widgets/Strings.h"

namespace hl {

namespace {

// On a handheld screen the file dialog takes the whole screen.
void FitToScreen(QWidget& dialog) {
    // Runs after the dialog is set up and just before exec, so the dialog opens with this
    // geometry. The available geometry leaves out the areas the platform reserves.
    if (IsHandheldScreen(dialog.screen()))
        dialog.setGeometry(dialog.screen()->availableGeometry());
}

} // namespace

int QtPrompter::Exec(QDialog& dialog) {
    return dialog.exec();
}

namespace {

void SetIcon(QMessageBox& box, MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MsgIcon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case MsgIcon::Stop:
        box.setIcon(QMessageBox::Critical);
        break;
    case MsgIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    }
}

} // namespace

int QtPrompter::Choose(QWidget* parent, const QString& text, MsgIcon icon, const QStringList& buttons) {
    QMessageBox box(parent);
    box.setWindowTitle(Str(ids::AppTitle));
    box.setText(text);
    SetIcon(box, icon);
    QList<QPushButton*> pushButtons;
    // Every button but the last accepts and the last one rejects, so Escape picks it. With
    // {"Save", "Skip", "Back"}, only "Back" gets RejectRole.
    for (int i = 0; i < buttons.size(); ++i)
        pushButtons << box.addButton(buttons[i], i + 1 == buttons.size() ? QMessageBox::RejectRole
                                                                         : QMessageBox::AcceptRole);
    if (!pushButtons.isEmpty()) {
        box.setDefaultButton(pushButtons.constFirst());
        box.setEscapeButton(pushButtons.constLast());
    }
    box.exec();
    // indexOf gives -1 for a button that is not in the list.
    return static_cast<int>(pushButtons.indexOf(qobject_cast<QPushButton*>(box.clickedButton())));
}

MsgAnswer QtPrompter::Message(QWidget* parent, const QString& text, MsgIcon icon, MsgButtons buttons) {
    QMessageBox box(parent);
    box.setWindowTitle(Str(ids::AppTitle));
    box.setText(text);
    SetIcon(box, icon);
    QPushButton* ok = nullptr;
    QPushButton* yes = nullptr;
    QPushButton* no = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* discard = nullptr;
    switch (buttons) {
    case MsgButtons::Ok:
        ok = box.addButton(Str(ids::Ok), QMessageBox::AcceptRole);
        break;
    case MsgButtons::OkCancel:
        ok = box.addButton(Str(ids::Ok), QMessageBox::AcceptRole);
        cancel = box.addButton(Str(ids::Cancel), QMessageBox::RejectRole);
        break;
    case MsgButtons::YesNoCancel:
        yes = box.addButton(Str(ids::Yes), QMessageBox::YesRole);
        no = box.addButton(Str(ids::No), QMessageBox::NoRole);
        cancel = box.addButton(Str(ids::Cancel), QMessageBox::RejectRole);
        break;
    case MsgButtons::DiscardKeepEditing:
        discard = box.addButton(Str(ids::Discard), QMessageBox::DestructiveRole);
        cancel = box.addButton(Str(ids::KeepEditing), QMessageBox::RejectRole);
        break;
    }
    // Where edits would be lost, Enter keeps them.
    box.setDefaultButton(ok ? ok : yes ? yes : cancel);
    if (cancel)
        box.setEscapeButton(cancel);
    box.exec();
    const auto* clicked = box.clickedButton();
    // Each test also checks the pointer. Buttons that were not added stay null, and a null
    // clickedButton would otherwise match them.
    if (clicked == yes && yes)
        return MsgAnswer::Yes;
    if (clicked == no && no)
        return MsgAnswer::No;
    if (clicked == ok && ok)
        return MsgAnswer::Ok;
    if (clicked == discard && discard)
        return MsgAnswer::Discard;
    // A box closed without one of the listed buttons answers Cancel when it has a way out, and Ok
    // otherwise. So an Ok-only box closed by its frame answers Ok.
    return cancel ? MsgAnswer::Cancel : MsgAnswer::Ok;
}

QString QtPrompter::OpenFileName(QWidget* parent, const QString& title, const QStringList& filters) {
    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setNameFilters(filters);
    FitToScreen(dialog);
    // A rejected dialog, or an accepted one with nothing selected, gives an empty path.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString QtPrompter::SaveFileName(QWidget* parent, const QString& title, const QString& initialPath,
                                 const QStringList& filters, const QString& defaultSuffix) {
    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(defaultSuffix);
    // A bare file name starts in the user's documents rather than wherever the program was started.
    if (QFileInfo(initialPath).isRelative())
        dialog.setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    // Called after setDirectory, so a bare name is shown inside the documents folder, while an
    // absolute path picks its own folder.
    dialog.selectFile(initialPath);
    FitToScreen(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QAction* QtPrompter::ExecMenu(QMenu& menu, const QPoint& globalPos) {
    return menu.exec(globalPos);
}

} // namespace hl
