#pragma once

#include "widgets/SoftKeyDialog.h"

class QLabel;
class QLineEdit;

namespace hl {

// "Enter Name": asks for one line of text. The caller presets the text and reads it after OK;
// the dialog checks nothing.
class CTextDlg : public CSoftKeyDialog {
    Q_OBJECT
public:
    explicit CTextDlg(QWidget* parent = nullptr);

    void SetText(const QString& text);
    // The text as typed, read when the dialog ends with OK.
    QString Text() const { return m_text; }

    QLabel* Label() const { return m_label; }
    QLineEdit* Edit() const { return m_edit; }

protected:
    bool OnOK() override;
    void LayoutBody(QSize size) override;

private:
    QLabel* m_label;
    QLineEdit* m_edit;
    QString m_text;
};

} // namespace hl
