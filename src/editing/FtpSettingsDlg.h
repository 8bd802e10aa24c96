#pragma once

#include "widgets/SoftKeyDialog.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace hl {

class Prompter;
class SecretStore;
class SettingsStore;

// "FTP Settings": the one FTP account. Reads the settings when it opens and writes them all
// back on OK; the password goes to the secret store, never to the settings file.
class CFTPSettingsDlg : public CSoftKeyDialog {
    Q_OBJECT
public:
    CFTPSettingsDlg(SettingsStore& settings, SecretStore& secrets, Prompter& prompter,
                    QWidget* parent = nullptr);

    QLineEdit* HostEdit() const { return m_host; }
    QLineEdit* PortEdit() const { return m_port; }
    QCheckBox* PassiveBox() const { return m_passive; }
    QCheckBox* RequireTlsBox() const { return m_requireTls; }
    QLineEdit* LoginEdit() const { return m_login; }
    QLineEdit* PasswordEdit() const { return m_password; }
    QCheckBox* AnonymousBox() const { return m_anonymous; }
    QLineEdit* DirectoryEdit() const { return m_directory; }

protected:
    bool OnOK() override;
    void LayoutBody(QSize size) override;

private:
    SettingsStore& m_settings;
    SecretStore& m_secrets;
    Prompter& m_prompter;
    QGroupBox* m_hostGroup;
    QLabel* m_hostLabel;
    QLineEdit* m_host;
    QLabel* m_portLabel;
    QLineEdit* m_port;
    QCheckBox* m_passive;
    QCheckBox* m_requireTls;
    QGroupBox* m_loginGroup;
    QLabel* m_loginLabel;
    QLineEdit* m_login;
    QLabel* m_passwordLabel;
    QLineEdit* m_password;
    QCheckBox* m_anonymous;
    QLabel* m_directoryLabel;
    QLineEdit* m_directory;
};

} // namespace hl
