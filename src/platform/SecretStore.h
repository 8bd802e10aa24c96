#pragma once

#include <QString>

namespace hl {

// Secrets kept outside the settings file: the desktop's secret store (Secret Service) where one
// answers, else memory until the program ends. A secret never falls back to a file.
class SecretStore {
public:
    // The application's entries in the desktop's store.
    SecretStore();
    // Entries under another service name (tests), or only in memory when desktop is false.
    SecretStore(const QString& service, bool desktop);

    QString Read(const QString& key);
    // True when the desktop's store holds the value; false when it is only kept in memory.
    // An empty value removes the entry.
    bool Write(const QString& key, const QString& value);
    // False once the desktop's store failed to answer (or was never to be used).
    bool IsPersistent() const { return m_desktop; }

    static constexpr const char* FtpPasswordKey = "FTPPassword";

private:
    QString m_service;
    bool m_desktop;
};

} // namespace hl

namespace hl {

class SettingsStore;

// The FTP password. A value an older settings file still holds is moved into the secret store
// first and removed from the file.
QString ReadFtpPassword(SettingsStore& settings, SecretStore& secrets);

} // namespace hl
