#pragma once

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include "widgets/Prompter.h"

namespace hl::test {

// Answers every prompt from a script set up by the test, and records what was asked. A prompt
// the script does not expect fails the test and is answered with Cancel.
class ScriptedPrompter : public Prompter {
public:
    struct Shown {
        QString text;
        MsgIcon icon;
        MsgButtons buttons;
    };
    // A step receives the real dialog, shown but not in a modal loop, and clicks or types in it.
    using DialogStep = std::function<void(QDialog&)>;

    std::deque<DialogStep> dialogs;
    std::deque<MsgAnswer> answers;
    std::deque<QString> openFiles;
    std::deque<QString> saveFiles;
    // The position of the entry to choose in the next popup menu, or -1 for none.
    std::deque<int> menuChoices;
    // The button to press in the next question with buttons of its own, or -1 to close it.
    std::deque<int> choices;

    std::vector<Shown> messages;
    std::vector<QString> dialogTitles;
    std::vector<QString> saveInitialPaths;
    int openPrompts = 0;
    std::vector<QStringList> menus;
    std::vector<QStringList> choiceButtons;

    int Exec(QDialog& dialog) override {
        dialogTitles.push_back(dialog.windowTitle());
        if (dialogs.empty()) {
            ADD_FAILURE() << "unexpected dialog " << dialog.windowTitle().toStdString();
            return QDialog::Rejected;
        }
        DialogStep step = std::move(dialogs.front());
        dialogs.pop_front();
        dialog.setResult(-1);
        dialog.show();
        step(dialog);
        if (dialog.isVisible()) {
            ADD_FAILURE() << "the script left " << dialog.windowTitle().toStdString() << " open";
            dialog.hide();
            return QDialog::Rejected;
        }
        return dialog.result();
    }

    MsgAnswer Message(QWidget*, const QString& text, MsgIcon icon, MsgButtons buttons) override {
        messages.push_back({text, icon, buttons});
        if (buttons == MsgButtons::Ok)
            return MsgAnswer::Ok;
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected question " << text.toStdString();
            return MsgAnswer::Cancel;
        }
        const MsgAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    int Choose(QWidget*, const QString& text, MsgIcon icon, const QStringList& buttons) override {
        messages.push_back({text, icon, MsgButtons::Ok});
        choiceButtons.push_back(buttons);
        if (choices.empty()) {
            ADD_FAILURE() << "unexpected question " << text.toStdString();
            return -1;
        }
        const int choice = choices.front();
        choices.pop_front();
        return choice;
    }

    QString OpenFileName(QWidget*, const QString&, const QStringList&) override {
        ++openPrompts;
        if (openFiles.empty()) {
            ADD_FAILURE() << "unexpected open-file dialog";
            return {};
        }
        QString path = openFiles.front();
        openFiles.pop_front();
        return path;
    }

    QString SaveFileName(QWidget*, const QString&, const QString& initialPath, const QStringList&,
                         const QString&) override {
        saveInitialPaths.push_back(initialPath);
        if (saveFiles.empty()) {
            ADD_FAILURE() << "unexpected save-file dialog";
            return {};
        }
        QString path = saveFiles.front();
        saveFiles.pop_front();
        return path;
    }

    QAction* ExecMenu(QMenu& menu, const QPoint&) override {
        QStringList texts;
        for (QAction* action : menu.actions())
            texts << action->text();
        menus.push_back(texts);
        if (menuChoices.empty()) {
            ADD_FAILURE() << "unexpected menu";
            return nullptr;
        }
        const int choice = menuChoices.front();
        menuChoices.pop_front();
        return choice >= 0 && choice < menu.actions().size() ? menu.actions().at(choice) : nullptr;
    }

    // Every scripted answer was used.
    void ExpectDone() const {
        EXPECT_TRUE(dialogs.empty()) << dialogs.size() << " dialog steps left";
        EXPECT_TRUE(answers.empty()) << answers.size() << " answers left";
        EXPECT_TRUE(openFiles.empty());
        EXPECT_TRUE(saveFiles.empty());
        EXPECT_TRUE(menuChoices.empty());
        EXPECT_TRUE(choices.empty());
    }
};

} // namespace hl::test
