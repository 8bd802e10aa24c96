#pragma once

#include "widgets/SoftKeyDialog.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace hl {

class Prompter;

// Edits the database's title, description and password. The dialog itself changes nothing in
// the database: the caller presets the texts and copies them back after OK.
class CDatabaseProperties : public CSoftKeyDialog {
    Q_OBJECT
public:
    CDatabaseProperties(Prompter& prompter, QWidget* parent = nullptr);

    void SetTexts(const QString& title, const QString& description, const QString& password,
                  const QString& repeat);
    QString Title() const;
    QString Description() const;
    QString Password() const;

    QLineEdit* TitleEdit() const { return m_title; }
    QPlainTextEdit* DescriptionEdit() const { return m_description; }
    QLineEdit* PasswordEdit() const { return m_password; }
    QLineEdit* RepeatEdit() const { return m_repeat; }
    QLabel* PasswordLabel() const { return m_passwordLabel; }
    QLabel* RepeatLabel() const { return m_repeatLabel; }

protected:
    bool OnOK() override;
    void LayoutBody(QSize size) override;

private:
    Prompter& m_prompter;
    QLabel* m_icon;
    QLabel* m_titleLabel;
    QLineEdit* m_title;
    QPlainTextEdit* m_description;
    QLabel* m_passwordLabel;
    QLineEdit* m_password;
    QLabel* m_repeatLabel;
    QLineEdit* m_repeat;
};

} // namespace hl
