/*
 * Builds the database properties dialog: a title line, a multi-line description and two password
 * fields, placed in dialog units. SetTexts records the texts it was given, and Description and
 * OnCancel compare against them to tell an edit from no edit, while OnOK refuses an empty title or
 * two differing passwords. The description's line ends round-trip: an untouched description comes
 * back exactly as given, an edited one gets CR LF back when the original used it.
 */
#include "editing/DatabaseProperties.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <algorithm>

#include "widgets/Icons.h"
#include "widgets/Prompter.h"
#include "widgets/Strings.h"

namespace hl {

namespace {

// The layout's design width in dialog units, which LayoutBody fits to the real width.
constexpr int kWidthDu = 160;
constexpr int kMargin = 5;         // pixels on each side of the client area
constexpr int kDescriptionGap = 3; // pixels between the description and the password row

// The editor's text with one '\n' per line end, whatever line ends the stored text used.
QString EditorText(const QPlainTextEdit& edit) {
    // Raw text keeps no-break spaces, which the plain-text export would turn into spaces.
    return edit.document()->toRawText().replace(QChar::ParagraphSeparator, u'\n');
}

} // namespace

CDatabaseProperties::CDatabaseProperties(Prompter& prompter, QWidget* parent)
    : CSoftKeyDialog(parent, Str(ids::DatabasePropertiesTitle), QSize(kWidthDu, 115)), m_prompter(prompter),
      m_icon(new QLabel(Body())), m_titleLabel(new QLabel(Str(ids::DatabaseTitleLabel), Body())),
      m_title(new QLineEdit(Body())), m_description(new QPlainTextEdit(Body())),
      m_passwordLabel(new QLabel(Str(ids::PasswordLabel), Body())), m_password(new QLineEdit(Body())),
      m_repeatLabel(new QLabel(Str(ids::RepeatLabel), Body())), m_repeat(new QLineEdit(Body())) {
    // A 32-pixel icon is used when 20 vertical dialog units come to 32 pixels or more, otherwise
    // 16, so the icon fits its 20-unit cell.
    const int iconSize = Units().Y(20) >= 32 ? 32 : 16;
    m_icon->setPixmap(DatabaseIcon().pixmap(iconSize, iconSize));
    m_icon->setAlignment(Qt::AlignCenter);
    m_password->setEchoMode(QLineEdit::Password);
    m_repeat->setEchoMode(QLineEdit::Password);
    // Tab leaves the description instead of being typed into it, so the tab order set below can
    // reach the password fields.
    m_description->setTabChangesFocus(true);
    setTabOrder(m_title, m_description);
    setTabOrder(m_description, m_password);
    setTabOrder(m_password, m_repeat);
    m_title->setFocus();
}

void CDatabaseProperties::SetTexts(const QString& title, const QString& description, const QString& password,
                                   const QString& repeat) {
    m_givenTitle = title;
    m_givenDescription = description;
    m_givenPassword = password;
    m_givenRepeat = repeat;
    m_title->setText(title);
    // Descriptions written on other systems end their lines with CR LF; the editor shows one
    // line break for each.
    m_description->setPlainText(QString(description).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // The loaded text is kept in the editor's own form so that Description compares like with
    // like; comparing against the given text would treat every CR LF description as edited.
    m_loadedDescription = EditorText(*m_description);
    m_password->setText(password);
    m_repeat->setText(repeat);
}

QString CDatabaseProperties::Title() const {
    return m_title->text();
}

QString CDatabaseProperties::Description() const {
    QString text = EditorText(*m_description);
    // Unedited: the original comes back with its exact line ends and any characters the editor's
    // round trip would have altered.
    if (text == m_loadedDescription)
        return m_givenDescription;
    // Edited text from a CR LF description gets CR LF back, e.g. "a\r\nb" edited to "a\nbc" is
    // returned as "a\r\nbc"; a description that had only LF stays with LF.
    if (m_givenDescription.contains(QStringLiteral("\r\n")))
        return text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

QString CDatabaseProperties::Password() const {
    return m_password->text();
}

bool CDatabaseProperties::OnOK() {
    if (m_title->text().isEmpty()) {
        m_prompter.Message(this, Str(ids::TitleEmpty), MsgIcon::Stop);
        m_title->setFocus();
        return false;
    }
    // Focus goes to the repeat field, the one the user is expected to retype.
    if (m_password->text() != m_repeat->text()) {
        m_prompter.Message(this, Str(ids::PasswordMismatch), MsgIcon::Stop);
        m_repeat->setFocus();
        return false;
    }
    return true;
}

bool CDatabaseProperties::OnCancel() {
    // Description() returns the given text when the editor is untouched, so a CR LF description
    // that was only loaded never counts as a change.
    const bool changed = m_title->text() != m_givenTitle || Description() != m_givenDescription ||
                         m_password->text() != m_givenPassword || m_repeat->text() != m_givenRepeat;
    if (!changed)
        return true;
    return m_prompter.Message(this, Str(ids::DiscardDatabaseChanges), MsgIcon::Question,
                              MsgButtons::DiscardKeepEditing) == MsgAnswer::Discard;
}

void CDatabaseProperties::LayoutBody(QSize size) {
    // Horizontal positions shrink with a screen narrower than the layout; heights never do.
    const DialogUnits du = Units().FittedTo(kWidthDu, size.width());
    const int right = size.width() - kMargin;
    const int bottom = size.height() - kMargin;

    m_icon->setGeometry(du.Rect(3, 4, 20, 20));
    const QRect titleLabel = du.Rect(34, 4, 50, 8);
    // The label keeps at least its size hint's width, so a long label text is not cut to its
    // design width.
    m_titleLabel->setGeometry(titleLabel.left(), titleLabel.top(),
                              std::max(titleLabel.width(), m_titleLabel->sizeHint().width()),
                              titleLabel.height());
    const QRect title = du.Rect(33, 14, 124, 12);
    // The title edit stretches to the right margin instead of keeping its design width of 124
    // units.
    m_title->setGeometry(title.left(), title.top(), std::max(0, right - title.left()), title.height());

    const QRect password = du.Rect(39, 100, 40, 12);
    const QRect repeat = du.Rect(117, 100, 40, 12);
    // The password row is pinned to the bottom margin rather than its design top of 100 units, so
    // any extra height goes to the description.
    const int editTop = bottom - password.height();
    m_password->setGeometry(password.left(), editTop, password.width(), password.height());
    m_repeat->setGeometry(repeat.left(), editTop, repeat.width(), repeat.height());
    const QRect passwordLabel = du.Rect(3, 103, 34, 8);
    const QRect repeatLabel = du.Rect(88, 103, 27, 8);
    // Centres the labels on the edits: with edits 12 pixels high, labels 8 high and bottom at 200,
    // the edits start at 188 and the labels at 200 - 2 - 8 = 190.
    const int labelTop = bottom - (password.height() - passwordLabel.height()) / 2 - passwordLabel.height();
    // Each label reaches from its own left edge to its edit's left edge, so its width follows the
    // fitted positions.
    m_passwordLabel->setGeometry(passwordLabel.left(), labelTop, password.left() - passwordLabel.left(),
                                 passwordLabel.height());
    m_repeatLabel->setGeometry(repeatLabel.left(), labelTop, repeat.left() - repeatLabel.left(),
                               repeatLabel.height());

    const QRect description = du.Rect(3, 29, 154, 69);
    // The description fills the space from its design top down to 3 pixels above the password row;
    // std::max keeps a very short body from giving a negative height.
    m_description->setGeometry(description.left(), description.top(), std::max(0, right - description.left()),
                               std::max(0, editTop - kDescriptionGap - description.top()));
}

} // namespace hl
