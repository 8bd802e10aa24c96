/*
 * Exercises the Qt-backed settings store against real INI files. It checks where the default file
 * lives, how typed values survive a second store instance, and how malformed numbers fall back to
 * defaults. It also checks that the FTP password stays out of the file and that recent-file slots
 * and non-UTF-8 path bytes survive. Most tests write through one store inside a scope, so that
 * store is destroyed, and then open a second store or a raw QSettings on the same path to see what
 * reached the file. Each test takes its own directory from test::FreshDir, so no file from another
 * test can leak in.
 */
#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

#include "QtTestEnvironment.h"
#include "model/NotesMgr.h"
#include "model/TextUtil.h"
#include "platform/QtSettingsStore.h"

namespace hl {
namespace {

// Gives the file's bytes decoded as UTF-8, or an empty string when the file cannot be opened, so a
// missing file simply makes the contains checks fail.
QString ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// With no path given, the store chooses its file under the test home's config folder; the checks
// read that raw file for a [Settings] group holding plain key=value lines.
TEST(QtSettingsStore, LivesInTheXdgConfigFolderUnderTheOrganisationAndApplication) {
    QtSettingsStore store;
    EXPECT_EQ(store.FileName(), test::TestHome() + "/config/Tarnwicke/Tarnwicke Hushledger.ini");
    Write(store, settings::StartUpPath, u"/home/me/Documents");
    Write(store, settings::FTPPort, 2121);
    // Reading the file right after the writes relies on the store having put them on disk by then.
    const QString ini = ReadAll(store.FileName());
    EXPECT_TRUE(ini.contains("[Settings]")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("StartUpPath=/home/me/Documents")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("FTPPort=2121")) << ini.toStdString();
}

TEST(QtSettingsStore, ValuesKeepTheirTypesAcrossInstancesAndMissingOnesYieldDefaults) {
    // The first scope checks the defaults of a fresh file (empty start-up path, port 21, passive
    // mode 1, anonymous 0) and then writes new values.
    const QString path = test::FreshDir("settings-types") + "/store.ini";
    {
        QtSettingsStore store(path);
        EXPECT_EQ(Read(store, settings::StartUpPath), u"");
        EXPECT_EQ(Read(store, settings::FTPPort), 21u);
        EXPECT_EQ(Read(store, settings::FTPPassiveMode), 1u);
        EXPECT_EQ(Read(store, settings::FTPAnonymous), 0u);
        Write(store, settings::FTPHost, u"ftp.example.org");
        // Commas, semicolons and non-ASCII characters are what an INI writer may quote or escape;
        // the read below must give back the identical text.
        Write(store, settings::FTPDirectory, u"/dir, with comma; and \u00e9\u4e2d");
        Write(store, settings::FTPPassiveMode, 0);
        // 4294967295 is the largest 32-bit unsigned value, so this checks that the port comes back
        // neither wrapped nor clamped.
        Write(store, settings::FTPPort, 4294967295u);
        // A text that looks like a number stays a text.
        Write(store, settings::FTPLogin, u"0042");
    }
    // Reopened on the same path after the first store has gone out of scope.
    QtSettingsStore store(path);
    EXPECT_EQ(Read(store, settings::FTPHost), u"ftp.example.org");
    EXPECT_EQ(Read(store, settings::FTPDirectory), u"/dir, with comma; and \u00e9\u4e2d");
    EXPECT_EQ(Read(store, settings::FTPPassiveMode), 0u);
    EXPECT_EQ(Read(store, settings::FTPPort), 4294967295u);
    EXPECT_EQ(Read(store, settings::FTPLogin), u"0042");
}

TEST(QtSettingsStore, ANumberThatIsNotANumberReadsAsTheDefault) {
    const QString path = test::FreshDir("settings-bad") + "/store.ini";
    {
        // A raw QSettings puts text into numeric keys as a damaged or hand-edited file would: a
        // word, a negative number and a value beyond 32 bits.
        QSettings raw(path, QSettings::IniFormat);
        raw.setValue("Settings/FTPPort", "twenty-one");
        raw.setValue("Settings/FTPPassiveMode", "-1");
        raw.setValue("Settings/FTPAnonymous", "99999999999");
    }
    QtSettingsStore store(path);
    // Each value that does not parse as a 32-bit unsigned number reads as its setting's default,
    // the same defaults a fresh file gives.
    EXPECT_EQ(Read(store, settings::FTPPort), 21u);
    EXPECT_EQ(Read(store, settings::FTPPassiveMode), 1u);
    EXPECT_EQ(Read(store, settings::FTPAnonymous), 0u);
}

TEST(QtSettingsStore, TheFtpPasswordIsNeverWrittenInTheClear) {
    const QString path = test::FreshDir("settings-secret") + "/store.ini";
    {
        // Seeds a password stored in clear text under the key the store itself uses.
        QSettings raw(path, QSettings::IniFormat);
        raw.setValue("Settings/FTPPassword", "left by an old version");
    }
    QtSettingsStore store(path);
    // An old value can still be found so that the FTP layer can move it.
    EXPECT_EQ(Read(store, settings::FTPPassword), u"left by an old version");
    // The check after this write searches the whole file, so a clear copy under any key would fail
    // it.
    Write(store, settings::FTPPassword, u"s3cret-typed");
    EXPECT_FALSE(ReadAll(path).contains("s3cret-typed"));
    // An empty password removes the key altogether, and reading it back then gives empty text.
    Write(store, settings::FTPPassword, u"");
    EXPECT_FALSE(ReadAll(path).contains("FTPPassword"));
    EXPECT_EQ(Read(store, settings::FTPPassword), u"");
}

TEST(QtSettingsStore, RecentFilesRoundTripThroughTheSevenSlots) {
    const QString path = test::FreshDir("settings-recent") + "/store.ini";
    {
        // File0 is empty and File1 holds a path, so the manager must skip the gap and report a
        // single recent file.
        QSettings raw(path, QSettings::IniFormat);
        raw.setValue("RecentFiles/File0", "");
        raw.setValue("RecentFiles/File1", "/data/b.hlx");
    }
    QtSettingsStore store(path);
    {
        // By the time the manager leaves this scope it has written the list back through the
        // store.
        NotesMgr mgr(&store);
        ASSERT_EQ(mgr.RecentFiles.size(), 1u);
        EXPECT_EQ(mgr.RecentFiles[0], u"/data/b.hlx");
    }
    // The one entry now sits in File0, and each of the other six slots exists with an empty value,
    // so the file carries all seven keys even for a one-entry list.
    QSettings raw(path, QSettings::IniFormat);
    EXPECT_EQ(raw.value("RecentFiles/File0").toString(), "/data/b.hlx");
    for (int slot = 1; slot < 7; ++slot) {
        const QString key = QString("RecentFiles/File%1").arg(slot);
        EXPECT_TRUE(raw.contains(key)) << key.toStdString();
        EXPECT_EQ(raw.value(key).toString(), "") << key.toStdString();
    }
}

TEST(QtSettingsStore, ARecentFileKeepsTheBytesOfANameThatIsNotUtf8) {
    const QString path = test::FreshDir("settings-bytes") + "/store.ini";
    // PathToText turns a path whose bytes are not valid UTF-8 into text that TextToPath turns back
    // into the same bytes; the test checks that this text survives the INI file.
    const std::u16string latin1 = PathToText("/tmp/caf\xE9 & co.hlx");
    const std::u16string utf8 = u"/home/j\u00fcrgen/@notes.hlx";
    {
        QtSettingsStore store(path);
        // WriteText is called directly with the section and slot key, bypassing the settings
        // descriptors.
        store.WriteText(settings::RecentFilesSection, u"File0", latin1);
        store.WriteText(settings::RecentFilesSection, u"File1", utf8);
    }
    // QSettings keeps what this process wrote in memory: read a copy, as the next start would.
    const QString copy = path + ".copy";
    ASSERT_TRUE(QFile::copy(path, copy));
    QtSettingsStore store(copy);
    EXPECT_EQ(store.ReadText(settings::RecentFilesSection, u"File0", u""), latin1);
    EXPECT_EQ(store.ReadText(settings::RecentFilesSection, u"File1", u""), utf8);
    // Decoding the stored text back to a path must give the original byte, not a replacement
    // character.
    EXPECT_EQ(TextToPath(store.ReadText(settings::RecentFilesSection, u"File0", u"")),
              "/tmp/caf\xE9 & co.hlx");
    // A valid name stays a string, readable as before.
    QSettings raw(copy, QSettings::IniFormat);
    EXPECT_EQ(raw.value("RecentFiles/File1").toString(), QString::fromStdU16String(utf8));
}

} // namespace
} // namespace hl
