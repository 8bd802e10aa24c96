#pragma once

#include "widgets/SoftKeyDialog.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace hl {

class Prompter;

// Edits the database's title, description and password. The dialog itself changes nothing in
// the database: the caller presets the texts and copies them back after OK. Cancel with changed
// texts asks before they are dropped.
class CDatabaseProperties : public CSoftKeyDialog {
    Q_OBJECT
public:
    CDatabaseProperties(Prompter& prompter, QWidget* parent = nullptr);

    void SetTexts(const QString& title, const QString& description, const QString& password,
                  const QString& repeat);
    QString Title() const;
    // Unedited, the description exactly as it was given; edited, with the line ends it came with.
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
    bool OnCancel() override;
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
    // The texts as given, to tell an edit and to store an unedited description back unchanged.
    QString m_givenTitle;
    QString m_givenDescription;
    QString m_givenPassword;
    QString m_givenRepeat;
    // The description as the editor holds it right after loading.
    QString m_loadedDescription;
};

} // namespace hl
