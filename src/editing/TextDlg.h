#pragma once

#include "widgets/SoftKeyDialog.h"

class QLabel;
class QLineEdit;

namespace hl {

// "Enter Name": one line of text. The caller presets the text and reads it back after OK.
class CTextDlg : public CSoftKeyDialog {
    Q_OBJECT
public:
    explicit CTextDlg(QWidget* parent = nullptr);

    void SetText(const QString& text);
    QString Text() const;
    QLineEdit* Edit() const { return m_edit; }

protected:
    void LayoutBody(QSize size) override;

private:
    QLabel* m_label;
    QLineEdit* m_edit;
};

} // namespace hl
