#pragma once

#include <QDialog>

#include "widgets/DialogUnits.h"

class QScreen;

namespace hl {

class SoftKeyBar;

// A modal form with a body of controls placed in dialog units and the soft-key bar below it
// ("OK" / "Cancel" unless the dialog says otherwise). Enter and Escape act as OK and Cancel;
// accept() and reject() run the dialog's checks first, so the title-bar buttons, the keys and the
// soft keys behave alike.
class CSoftKeyDialog : public QDialog {
    Q_OBJECT
public:
    CSoftKeyDialog(QWidget* parent, const QString& title, QSize sizeDu);

    SoftKeyBar* SoftKeys() const { return m_softKeys; }
    QWidget* Body() const { return m_body; }
    const DialogUnits& Units() const { return m_units; }

    QSize sizeHint() const override;
    void accept() override;
    void reject() override;

protected:
    // Checks before the dialog closes with OK; false keeps it open.
    virtual bool OnOK() { return true; }
    // Asked before the dialog closes with Cancel (soft key, Escape, title-bar close); false keeps
    // it open, so a dialog holding unsaved edits can ask first.
    virtual bool OnCancel() { return true; }
    // Places the controls of the body for its current size.
    virtual void LayoutBody(QSize size) = 0;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_body;
    SoftKeyBar* m_softKeys;
    DialogUnits m_units;
    QSize m_sizeDu;
};

// A screen smaller than 640 x 480: windows and dialogs fill it.
bool IsHandheldScreen(const QScreen* screen);

// On a screen narrower than the widest dialog, makes the application font smaller so that the
// dialog units of the layouts fit, as they did on the handheld the layouts were drawn for.
void FitApplicationFont(const QScreen* screen, int widestDialogDu);

// A bold copy of a widget's font.
QFont BoldFont(const QFont& font);

} // namespace hl
