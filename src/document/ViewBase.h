#pragma once

#include <QWidget>

#include "document/CommandTarget.h"

namespace hl {

class CNotesDoc;

// The main window's one client: the first link of the command chain. The notes tree derives
// from this.
class CViewBase : public QWidget, public CommandTarget {
    Q_OBJECT
public:
    CViewBase(CNotesDoc& doc, QWidget* parent) : QWidget(parent), m_doc(doc) {}

    CNotesDoc& Doc() const { return m_doc; }
    // The document changed as a whole (New, Open, properties): rebuild.
    virtual void OnUpdate() = 0;

Q_SIGNALS:
    // The enabling rules of the menu bar and toolbar depend on the selection.
    void SelectionChanged();

private:
    CNotesDoc& m_doc;
};

} // namespace hl
