#pragma once

#include "app/ViewBase.h"

class QLabel;

namespace hl {

// Shows the open database's name and size until the notes tree takes its place. It handles
// none of the item commands; the web-site entry needs no tree.
class CPlaceholderView : public CViewBase {
    Q_OBJECT
public:
    CPlaceholderView(CNotesDoc& doc, QWidget* parent = nullptr);

    void OnUpdate() override;
    bool HandlesCommand(CommandId id) const override;
    void RunCommand(CommandId id) override;

    QString Caption() const;

private:
    QLabel* m_icon;
    QLabel* m_title;
    QLabel* m_counts;
};

} // namespace hl
