#pragma once

#include <QString>
#include <QStringList>

class QAction;
class QDialog;
class QMenu;
class QPoint;
class QWidget;

namespace hl {

enum class MsgIcon { Information, Exclamation, Stop, Question };
enum class MsgButtons { Ok, OkCancel, YesNoCancel, DiscardKeepEditing };
// "Keep editing" answers Cancel.
enum class MsgAnswer { Ok, Cancel, Yes, No, Discard };

// Everything that waits for the user in a modal loop goes through here: the application runs
// real dialogs, tests answer from a script and never block.
class Prompter {
public:
    virtual ~Prompter() = default;

    // Runs a dialog modally and returns its result (QDialog::Accepted or Rejected).
    virtual int Exec(QDialog& dialog) = 0;
    virtual MsgAnswer Message(QWidget* parent, const QString& text, MsgIcon icon,
                              MsgButtons buttons = MsgButtons::Ok) = 0;
    // A question with buttons of its own; the last one is the way out. Returns the index of the
    // button chosen, or -1 when the box was closed without one.
    virtual int Choose(QWidget* parent, const QString& text, MsgIcon icon, const QStringList& buttons) = 0;
    // An existing file, or empty when cancelled.
    virtual QString OpenFileName(QWidget* parent, const QString& title, const QStringList& filters) = 0;
    // The chosen path with the default suffix added when none was typed, or empty when cancelled.
    virtual QString SaveFileName(QWidget* parent, const QString& title, const QString& initialPath,
                                 const QStringList& filters, const QString& defaultSuffix) = 0;
    // Pops a menu up at a global position and returns the chosen action, or nullptr.
    virtual QAction* ExecMenu(QMenu& menu, const QPoint& globalPos) = 0;
};

// The prompter of the running application: Qt's message boxes and file dialogs.
class QtPrompter : public Prompter {
public:
    int Exec(QDialog& dialog) override;
    MsgAnswer Message(QWidget* parent, const QString& text, MsgIcon icon, MsgButtons buttons) override;
    int Choose(QWidget* parent, const QString& text, MsgIcon icon, const QStringList& buttons) override;
    QString OpenFileName(QWidget* parent, const QString& title, const QStringList& filters) override;
    QString SaveFileName(QWidget* parent, const QString& title, const QString& initialPath,
                         const QStringList& filters, const QString& defaultSuffix) override;
    QAction* ExecMenu(QMenu& menu, const QPoint& globalPos) override;
};

} // namespace hl
