#pragma once

#include <array>

#include "model/NoteItem.h"
#include "widgets/SoftKeyDialog.h"

class QLabel;
class QLineEdit;

namespace hl {

class Prompter;

// "Customize Templates": one account type's title and its seven captions. The caller presets the
// texts and reads them back after OK; the dialog itself changes nothing in the database.
class CTemplateDlg : public CSoftKeyDialog {
    Q_OBJECT
public:
    using Captions = std::array<QString, kFieldCount>;

    explicit CTemplateDlg(Prompter& prompter, QWidget* parent = nullptr);

    void SetTexts(const QString& title, const Captions& captions);
    // The texts as typed (no trimming), taken from the boxes when OK was accepted.
    const QString& Title() const { return m_titleText; }
    const Captions& CaptionTexts() const { return m_captionTexts; }

    QLineEdit* TitleEdit() const { return m_title; }
    QLabel* TitleLabel() const { return m_titleLabel; }
    QLineEdit* CaptionEdit(int index) const { return m_captions.at(static_cast<std::size_t>(index)); }

protected:
    bool OnOK() override;
    void LayoutBody(QSize size) override;

private:
    Prompter& m_prompter;
    QLabel* m_titleLabel;
    QLineEdit* m_title;
    std::array<QLabel*, kFieldCount> m_captionLabels{};
    std::array<QLineEdit*, kFieldCount> m_captions{};
    QString m_titleText;
    Captions m_captionTexts;
};

} // namespace hl
