#include <QString>
#include <cstdlib>
#include <gtest/gtest.h>

#include "model/Settings.h"
#include "platform/SecretStore.h"

namespace hl {
namespace {

const QString kKey = QString::fromLatin1(SecretStore::FtpPasswordKey);

TEST(SecretStore, WithoutADesktopStoreThePasswordStaysInMemoryAndInTheFile) {
    SecretStore secrets(QStringLiteral("hl-test-memory"), false);
    EXPECT_FALSE(secrets.IsPersistent());
    EXPECT_FALSE(secrets.Write(kKey, QStringLiteral("pw1")));
    EXPECT_EQ(secrets.Read(kKey), QStringLiteral("pw1"));
    // Another store object of the run sees it too; an empty value removes it.
    EXPECT_EQ(SecretStore(QStringLiteral("hl-test-memory"), false).Read(kKey), QStringLiteral("pw1"));
    secrets.Write(kKey, QString());
    EXPECT_TRUE(secrets.Read(kKey).isEmpty());

    // A password left in the settings file is used, and kept there: nothing could hold it instead.
    MemorySettingsStore settings;
    Write(settings, settings::FTPPassword, u"from file");
    EXPECT_EQ(ReadFtpPassword(settings, secrets), QStringLiteral("from file"));
    EXPECT_EQ(Read(settings, settings::FTPPassword), u"from file");
}

// Run by CTest under a private session bus with its own keyring (tests/platform/with_keyring.sh).
TEST(SecretStoreKeyring, PasswordIsKeptInTheDesktopStoreAndMovedOutOfTheFile) {
    if (!std::getenv("HL_TEST_KEYRING"))
        GTEST_SKIP() << "needs the private keyring of with_keyring.sh";
    const QString service = QStringLiteral("hl-test-keyring");
    SecretStore secrets(service, true);
    ASSERT_TRUE(secrets.IsPersistent());
    ASSERT_TRUE(secrets.Write(kKey, QStringLiteral("s3cr\u00e9t")));
    // A fresh object reads it from the desktop's store, not from this run's memory.
    EXPECT_EQ(SecretStore(service, true).Read(kKey), QStringLiteral("s3cr\u00e9t"));

    MemorySettingsStore settings;
    Write(settings, settings::FTPPassword, u"moved");
    EXPECT_EQ(ReadFtpPassword(settings, secrets), QStringLiteral("moved"));
    EXPECT_TRUE(Read(settings, settings::FTPPassword).empty());
    EXPECT_EQ(SecretStore(service, true).Read(kKey), QStringLiteral("moved"));

    ASSERT_TRUE(secrets.Write(kKey, QString()));
    EXPECT_TRUE(SecretStore(service, true).Read(kKey).isEmpty());
}

} // namespace
} // namespace hl
