/*
 * Edits one template's title and its caption texts in a column of labelled boxes. The caller
 * presets the texts with SetTexts and reads them back after OK. OK first copies every box into the
 * stored texts, then refuses when the title or the first caption is empty and moves focus to the
 * box at fault. LayoutBody places the title and each caption on its own row at a shared pitch.
 */
#include "editing/TemplateDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "model/TemplateRules.h"
#include "widgets/Prompter.h"
#include "widgets/Strings.h"
#include "widgets/Utf16.h"

namespace hl {

namespace {

constexpr int kWidthDu = 150;
constexpr int kMargin = 5;   // pixels between the boxes and the client area's right edge
constexpr int kLabelDu = 45; // width of the label column
constexpr int kRowDu = 14;   // distance between rows
constexpr int kEditDu = 12;  // height of an edit box

} // namespace

// The design height allows one row of kRowDu + 2 du for the title and for each caption, plus 12
// du.
CTemplateDlg::CTemplateDlg(Prompter& prompter, QWidget* parent)
    : CSoftKeyDialog(parent, Str(ids::CustomizeTemplatesTitle),
                     QSize(kWidthDu, 12 + (kFieldCount + 1) * (kRowDu + 2))),
      m_prompter(prompter), m_titleLabel(new QLabel(Str(ids::TemplateTitleLabel), Body())),
      m_title(new QLineEdit(Body())) {
    m_titleLabel->setFont(BoldFont(m_titleLabel->font()));
    m_title->setFont(BoldFont(m_title->font()));
    // Buddies let each label's access key move focus to its box. The tab order runs from the title
    // down through the captions in order.
    m_titleLabel->setBuddy(m_title);
    QWidget* previous = m_title;
    for (int i = 0; i < kFieldCount; ++i) {
        auto* label = new QLabel(Str(ids::TemplateCaptionLabel).arg(i + 1), Body());
        auto* edit = new QLineEdit(Body());
        label->setBuddy(edit);
        setTabOrder(previous, edit);
        previous = edit;
        m_captionLabels[static_cast<std::size_t>(i)] = label;
        m_captions[static_cast<std::size_t>(i)] = edit;
    }
    m_title->setFocus();
}

void CTemplateDlg::SetTexts(const QString& title, const Captions& captions) {
    // The stored texts are preset as well, so Title() and CaptionTexts() return these values until
    // an OK replaces them.
    m_titleText = title;
    m_captionTexts = captions;
    m_title->setText(title);
    for (std::size_t i = 0; i < captions.size(); ++i)
        m_captions[i]->setText(captions[i]);
}

bool CTemplateDlg::OnOK() {
    // The texts are taken before the check, so they hold what was typed even when OK is refused.
    m_titleText = m_title->text();
    for (std::size_t i = 0; i < m_captions.size(); ++i)
        m_captionTexts[i] = m_captions[i]->text();
    switch (CheckTemplateForm(ToU16(m_titleText), ToU16(m_captionTexts[0]))) {
    case TemplateFormProblem::EmptyTitle:
        m_prompter.Message(this, Str(ids::TitleEmpty), MsgIcon::Exclamation);
        m_title->setFocus();
        // Returning false refuses OK; focus is left on the empty box.
        return false;
    case TemplateFormProblem::EmptyFirstCaption:
        m_prompter.Message(this, Str(ids::CaptionOneEmpty), MsgIcon::Exclamation);
        m_captions[0]->setFocus();
        return false;
    case TemplateFormProblem::None:
        break;
    }
    return true;
}

void CTemplateDlg::LayoutBody(QSize size) {
    const DialogUnits du = Units().FittedTo(kWidthDu, size.width());
    const int right = size.width() - kMargin;
    // Labels start 4 du in, and boxes start after the 45-du label column. Each label is therefore
    // 43 du wide with a 2-du gap, and the boxes run to 5 px from the right edge.
    const int labelLeft = du.X(4);
    const int editLeft = du.X(4 + kLabelDu);
    // Rows keep their spacing in dialog units unless the style's boxes are taller.
    const int height = std::max(du.Y(kEditDu), m_title->sizeHint().height());
    // For example, if du.Y(14) is 28 px and the style's box is 30 px high, the pitch becomes 32,
    // keeping 2 px between rows.
    const int pitch = std::max(du.Y(kRowDu), height + 2);
    const auto place = [&](QLabel* label, QLineEdit* edit, int row) {
        const int top = du.Y(4) + row * pitch;
        label->setGeometry(labelLeft, top, editLeft - labelLeft - du.X(2), height);
        // A body narrower than the label column gives the boxes zero width rather than a negative
        // one.
        edit->setGeometry(editLeft, top, std::max(0, right - editLeft), height);
    };
    place(m_titleLabel, m_title, 0);
    for (int i = 0; i < kFieldCount; ++i)
        place(m_captionLabels[static_cast<std::size_t>(i)], m_captions[static_cast<std::size_t>(i)], i + 1);
}

} // namespace hl
