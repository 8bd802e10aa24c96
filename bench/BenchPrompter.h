#pragma once

#include <QDialog>

#include "widgets/Prompter.h"

// Answers every question the same way and counts the messages; runs no dialog (a benchmark
// that needs its dialogs shown overrides Exec).
class BenchPrompter : public hl::Prompter {
public:
    explicit BenchPrompter(hl::MsgAnswer answer) : m_answer(answer) {}

    int messages = 0;

    int Exec(QDialog&) override { return QDialog::Rejected; }
    hl::MsgAnswer Message(QWidget*, const QString&, hl::MsgIcon, hl::MsgButtons) override {
        ++messages;
        return m_answer;
    }
    int Choose(QWidget*, const QString&, hl::MsgIcon, const QStringList&) override {
        return m_answer == hl::MsgAnswer::Cancel ? -1 : 0;
    }
    QString OpenFileName(QWidget*, const QString&, const QStringList&) override { return {}; }
    QString SaveFileName(QWidget*, const QString&, const QString&, const QStringList&,
                         const QString&) override {
        return {};
    }
    QAction* ExecMenu(QMenu&, const QPoint&) override { return nullptr; }

private:
    hl::MsgAnswer m_answer;
};
