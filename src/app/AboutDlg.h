#pragma once

#include "widgets/SoftKeyDialog.h"

class QLabel;

namespace hl {

// The about box: the application icon, the product name and the version.
class CAboutDlg : public CSoftKeyDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

protected:
    void LayoutBody(QSize size) override;

private:
    QLabel* m_icon;
    QLabel* m_name;
    QLabel* m_version;
};

} // namespace hl
