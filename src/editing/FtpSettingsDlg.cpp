/*
 * Shows a soft-key dialog that edits the single FTP account. The constructor loads every control
 * from the SettingsStore, taking the password from ReadFtpPassword over both stores. OnOK writes
 * all the values back, converting text settings through the local Text and Write helpers between
 * QString and UTF-16. LayoutBody places the controls in dialog units fitted to the available
 * width. The password is written to the secret store, and the settings file's password entry is
 * cleared only when that write succeeds.
 */
#include "editing/FtpSettingsDlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "ftp/FtpPaths.h"
#include "model/Settings.h"
#include "platform/SecretStore.h"
#include "widgets/Prompter.h"
#include "widgets/Strings.h"

namespace hl {

namespace {

// Design width of the dialog in dialog units, and the reference width that LayoutBody narrows
// horizontal positions against.
constexpr int kWidthDu = 160;

QString Text(SettingsStore& store, const TextSetting& key) {
    return QString::fromStdU16String(Read(store, key));
}

// The call is qualified because an unqualified Write inside this helper would find the helper
// itself before the store's own overload.
void Write(SettingsStore& store, const TextSetting& key, const QString& value) {
    hl::Write(store, key, value.toStdU16String());
}

// Told once per run: the password will be gone at the next start.
bool g_toldPasswordInMemory = false;

} // namespace

CFTPSettingsDlg::CFTPSettingsDlg(SettingsStore& settings, SecretStore& secrets, Prompter& prompter,
                                 QWidget* parent)
    : CSoftKeyDialog(parent, Str(ids::FtpSettingsTitle), QSize(kWidthDu, 140)), m_settings(settings),
      m_secrets(secrets), m_prompter(prompter), m_hostGroup(new QGroupBox(Str(ids::FtpHostGroup), Body())),
      m_hostLabel(new QLabel(Str(ids::FtpHostLabel), Body())), m_host(new QLineEdit(Body())),
      m_portLabel(new QLabel(Str(ids::FtpPortLabel), Body())), m_port(new QLineEdit(Body())),
      m_passive(new QCheckBox(Str(ids::FtpPassiveMode), Body())),
      m_requireTls(new QCheckBox(Str(ids::FtpRequireTls), Body())),
      m_loginGroup(new QGroupBox(Str(ids::FtpLoginGroup), Body())),
      m_loginLabel(new QLabel(Str(ids::FtpLoginLabel), Body())), m_login(new QLineEdit(Body())),
      m_passwordLabel(new QLabel(Str(ids::FtpPasswordLabel), Body())), m_password(new QLineEdit(Body())),
      m_anonymous(new QCheckBox(Str(ids::FtpAnonymous), Body())),
      m_directoryLabel(new QLabel(Str(ids::FtpDirectoryLabel), Body())), m_directory(new QLineEdit(Body())) {
    // The group boxes are siblings of the fields drawn inside their frames, so they are lowered to
    // stay behind those fields in stacking order.
    m_hostGroup->lower();
    m_loginGroup->lower();
    m_password->setEchoMode(QLineEdit::Password);

    m_host->setText(Text(settings, settings::FTPHost));
    // The port is kept as a number and shown signed, as it was typed.
    m_port->setText(QString::number(static_cast<std::int32_t>(Read(settings, settings::FTPPort))));
    // Flags are stored as numbers, and any nonzero value counts as checked.
    m_passive->setChecked(Read(settings, settings::FTPPassiveMode) != 0);
    m_requireTls->setChecked(Read(settings, settings::FTPRequireTls) != 0);
    m_login->setText(Text(settings, settings::FTPLogin));
    m_password->setText(ReadFtpPassword(settings, secrets));
    m_anonymous->setChecked(Read(settings, settings::FTPAnonymous) != 0);
    m_directory->setText(Text(settings, settings::FTPDirectory));

    // Tab order follows the visual order, top to bottom and left to right; labels and group boxes
    // are left out.
    setTabOrder(m_host, m_port);
    setTabOrder(m_port, m_passive);
    setTabOrder(m_passive, m_requireTls);
    setTabOrder(m_requireTls, m_login);
    setTabOrder(m_login, m_password);
    setTabOrder(m_password, m_anonymous);
    setTabOrder(m_anonymous, m_directory);
    m_host->setFocus();
}

bool CFTPSettingsDlg::OnOK() {
    // The folder is trimmed by ftp::TrimFolder before it is stored, so the setting holds the
    // trimmed form rather than the raw typed text.
    const QString folder = QString::fromStdString(ftp::TrimFolder(m_directory->text().toStdString()));
    Write(m_settings, settings::FTPHost, m_host->text());
    // The typed port text goes through ftp::PortFromText and is stored as an unsigned number; the
    // constructor shows it signed again on the next opening.
    hl::Write(m_settings, settings::FTPPort,
              static_cast<std::uint32_t>(ftp::PortFromText(m_port->text().toStdString())));
    hl::Write(m_settings, settings::FTPPassiveMode, m_passive->isChecked() ? 1u : 0u);
    Write(m_settings, settings::FTPLogin, m_login->text());
    // The return value tells whether the secret store kept the password, and it decides both the
    // clearing below and the notice at the end.
    const bool kept = m_secrets.Write(QString::fromLatin1(SecretStore::FtpPasswordKey), m_password->text());
    if (kept)
        hl::Write(m_settings, settings::FTPPassword, u""); // an older file's copy goes too
    hl::Write(m_settings, settings::FTPAnonymous, m_anonymous->isChecked() ? 1u : 0u);
    Write(m_settings, settings::FTPDirectory, folder);
    hl::Write(m_settings, settings::FTPRequireTls, m_requireTls->isChecked() ? 1u : 0u);
    // The notice appears only for a non-empty password the secret store did not keep, and only
    // once per run, since the flag is set before the message shows.
    if (!kept && !m_password->text().isEmpty() && !g_toldPasswordInMemory) {
        g_toldPasswordInMemory = true;
        m_prompter.Message(this, Str(ids::FtpPasswordInMemory), MsgIcon::Information);
    }
    // OK always closes the dialog; no value is rejected here.
    return true;
}

void CFTPSettingsDlg::LayoutBody(QSize size) {
    // Horizontal positions shrink with a screen narrower than the layout; heights never do.
    const DialogUnits du = Units().FittedTo(kWidthDu, size.width());
    // A caption reaches up to its edit box, whatever the narrowing did to the two.
    auto row = [](QLabel* caption, const QRect& captionRect, QWidget* edit, const QRect& editRect) {
        // The caption's width is the gap from its left edge to the edit's left edge, at least 1
        // pixel; for the host row that is 35 − 11 = 24 units before narrowing.
        caption->setGeometry(captionRect.left(), captionRect.top(),
                             std::max(1, editRect.left() - captionRect.left()), captionRect.height());
        edit->setGeometry(editRect);
    };
    // A check box is never narrower than its text.
    auto check = [](QCheckBox* box, const QRect& r) {
        box->setGeometry(r.left(), r.top(), std::max(r.width(), box->sizeHint().width()), r.height());
    };
    // The group frame runs from 3 to 157 units, inside the 160-unit design width.
    m_hostGroup->setGeometry(du.Rect(3, 3, 154, 55));
    row(m_hostLabel, du.Rect(11, 17, 24, 8), m_host, du.Rect(35, 14, 115, 12));
    row(m_portLabel, du.Rect(11, 30, 24, 8), m_port, du.Rect(35, 28, 115, 12));
    check(m_passive, du.Rect(35, 43, 59, 10));
    check(m_requireTls, du.Rect(96, 43, 56, 10));

    m_loginGroup->setGeometry(du.Rect(3, 60, 154, 52));
    row(m_loginLabel, du.Rect(11, 73, 39, 8), m_login, du.Rect(50, 70, 100, 12));
    row(m_passwordLabel, du.Rect(11, 87, 39, 8), m_password, du.Rect(50, 84, 100, 12));
    check(m_anonymous, du.Rect(50, 99, 53, 10));

    // The folder row sits below both groups, outside either frame.
    row(m_directoryLabel, du.Rect(3, 119, 51, 8), m_directory, du.Rect(54, 116, 96, 12));
}

} // namespace hl
