#include "platform/SecretStore.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHash>
#include <QMutex>
#include <memory>
#include <qt6keychain/keychain.h>

namespace hl {

namespace {

// What the desktop's store could not keep, for the rest of the run.
struct MemoryStore {
    QMutex mutex;
    QHash<QString, QString> values;
};

MemoryStore& Memory() {
    static MemoryStore store;
    return store;
}

QString MemoryKey(const QString& service, const QString& key) {
    return service + QLatin1Char('/') + key;
}

// Runs a keychain job to its end; false when the store did not answer usefully.
bool RunJob(QKeychain::Job& job) {
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    return job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound;
}

bool HaveSessionBus() {
    // Without a session bus the library would try to start one, which can hang for long.
    return !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") && QCoreApplication::instance();
}

} // namespace

SecretStore::SecretStore() : SecretStore(QStringLiteral("Tarnwicke Hushledger"), true) {}

SecretStore::SecretStore(const QString& service, bool desktop)
    : m_service(service), m_desktop(desktop && HaveSessionBus()) {}

QString SecretStore::Read(const QString& key) {
    {
        MemoryStore& memory = Memory();
        QMutexLocker lock(&memory.mutex);
        const auto it = memory.values.constFind(MemoryKey(m_service, key));
        if (it != memory.values.cend())
            return *it;
    }
    if (!m_desktop)
        return {};
    QKeychain::ReadPasswordJob job(m_service);
    job.setKey(key);
    if (!RunJob(job)) {
        m_desktop = false;
        return {};
    }
    return job.error() == QKeychain::NoError ? job.textData() : QString();
}

bool SecretStore::Write(const QString& key, const QString& value) {
    if (m_desktop) {
        bool ok;
        if (value.isEmpty()) {
            QKeychain::DeletePasswordJob job(m_service);
            job.setKey(key);
            ok = RunJob(job);
        } else {
            QKeychain::WritePasswordJob job(m_service);
            job.setKey(key);
            job.setTextData(value);
            ok = RunJob(job);
        }
        if (ok) {
            MemoryStore& memory = Memory();
            QMutexLocker lock(&memory.mutex);
            memory.values.remove(MemoryKey(m_service, key));
            return true;
        }
        m_desktop = false;
    }
    MemoryStore& memory = Memory();
    QMutexLocker lock(&memory.mutex);
    if (value.isEmpty())
        memory.values.remove(MemoryKey(m_service, key));
    else
        memory.values.insert(MemoryKey(m_service, key), value);
    return false;
}

} // namespace hl

#include "model/Settings.h"

namespace hl {

QString ReadFtpPassword(SettingsStore& settings, SecretStore& secrets) {
    const std::u16string stored = Read(settings, settings::FTPPassword);
    if (!stored.empty()) {
        // Removed from the file only once the secret store keeps it: without one, removing it
        // would lose it when the program ends.
        const QString password = QString::fromStdU16String(stored);
        if (!secrets.Write(QString::fromLatin1(SecretStore::FtpPasswordKey), password))
            return password;
        Write(settings, settings::FTPPassword, u"");
    }
    return secrets.Read(QString::fromLatin1(SecretStore::FtpPasswordKey));
}

} // namespace hl
