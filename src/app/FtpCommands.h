#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "document/CommandTarget.h"

namespace hl {

class CNotesDoc;
class Prompter;
class SecretStore;
class SettingsStore;

// The FTP Settings and FTP Manager commands.
class CFtpCommands : public CommandTarget {
public:
    // secrets may be null: the desktop's secret store is then used.
    CFtpCommands(CNotesDoc& doc, SettingsStore& settings, Prompter& prompter, SecretStore* secrets = nullptr);
    ~CFtpCommands() override;

    void SetDialogParent(QWidget* parent) { m_parent = parent; }

    bool HandlesCommand(CommandId id) const override;
    void RunCommand(CommandId id) override;

    void OnFtpSettings();
    void OnFtpManager();

private:
    CNotesDoc& m_doc;
    SettingsStore& m_settings;
    Prompter& m_prompter;
    std::unique_ptr<SecretStore> m_ownSecrets;
    SecretStore* m_secrets;
    QPointer<QWidget> m_parent;
};

} // namespace hl
