// The settings file, the autostart entry and the language id, on their own.
#include "platform/fs/FileSystem.h"
#include "platform/registry/Registry.h"
#include "platform/shell/Shell.h"
#include "platform/system/LangId.h"
#include "tests/support/TestEnv.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <gtest/gtest.h>

#include <sys/stat.h>

// Catches what the desktop would be asked to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // URLs in the order the handler received them.
    QList<QUrl> opened;
public slots:
    // Registered by the name "Open" in setUrlHandler, so renaming this slot breaks the routing.
    void Open(const QUrl &url) { opened << url; }
};

namespace {

// Each test starts with a fresh configuration home. UseConfigHome lets a test switch it later, and
// the registry then reads from the new place.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { UseConfigHome(testenv::MakeTempDir("config")); }
    void UseConfigHome(const QString &dir) { qputenv("XDG_CONFIG_HOME", dir.toUtf8()); }
};

TEST_F(RegistryTest, FileLivesInTheConfigFolderOfTheApplication)
{
    const QString dir = testenv::MakeTempDir("cfg");
    UseConfigHome(dir);
    // The file lives at <config home>/<app>/<app>.ini.
    EXPECT_EQ(registry::SettingsFilePath("Tarv"), dir + "/Tarv/Tarv.ini");
    registry::SaveSetting("Tarv", "tarv", "timeout", "15");
    EXPECT_TRUE(QFile::exists(dir + "/Tarv/Tarv.ini"));
    EXPECT_EQ(registry::GetSetting("Tarv", "tarv", "timeout"), "15");
    // A missing key returns the default given. With no default it returns an empty string.
    EXPECT_EQ(registry::GetSetting("Tarv", "tarv", "vkey", "121"), "121");
    // Section names are case-sensitive: "TARV" does not find the key saved under "tarv".
    EXPECT_EQ(registry::GetSetting("Tarv", "TARV", "timeout"), "");
}

// Encrypted credentials may hold any character 0..255: every one of them, and the values the
// INI syntax gives a meaning to, must come back unchanged from a fresh read of the file.
TEST_F(RegistryTest, EveryByteSurvivesSaveAndLoad)
{
    // One string holding every character from 0 to 255.
    QString all;
    for (int c = 0; c < 256; ++c)
        all += QChar(static_cast<char16_t>(c));
    QStringList values{all, " lead", "trail ", "@Variant(x)", "@", "a,b", "\"q\"", ";x", "#x",
                       "=", "\\", "[s]", "a\r\nb", ""};
    // Each character is stored alone and again followed by "x", so each is tested both at the end
    // of a value and inside it.
    for (int c = 0; c < 256; ++c)
        values << QString(QChar(static_cast<char16_t>(c))) << QString(QChar(static_cast<char16_t>(c))) + "x";
    for (int i = 0; i < values.size(); ++i)
        registry::SaveSetting("Tarv", "user", "k" + QString::number(i), values[i]);

    // Read from a copy in another folder, so nothing can come from an in-memory cache.
    const QString copy = testenv::MakeTempDir("copy");
    ASSERT_TRUE(QDir().mkpath(copy + "/Tarv"));
    // Reads then go to the copy, which was never written through the registry calls.
    ASSERT_TRUE(QFile::copy(registry::SettingsFilePath("Tarv"), copy + "/Tarv/Tarv.ini"));
    UseConfigHome(copy);
    for (int i = 0; i < values.size(); ++i) {
        const QString back = registry::GetSetting("Tarv", "user", "k" + QString::number(i), "missing");
        // The hex of the UTF-8 form is printed so that control characters show in a failure.
        EXPECT_EQ(back, values[i]) << "value " << i << ": " << values[i].toUtf8().toHex().constData();
    }
}

// Deleting with a key removes only that key; deleting without one removes the whole section. Other
// sections stay, and deleting a missing key throws nothing.
TEST_F(RegistryTest, DeleteKeyOrSection)
{
    registry::SaveSetting("Tarv", "7", "CheckTablesDate", "20240101");
    registry::SaveSetting("Tarv", "7", "other", "x");
    registry::SaveSetting("Tarv", "updates", "versionNew", "1.2.3");
    registry::DeleteSetting("Tarv", "7", "CheckTablesDate");
    EXPECT_EQ(registry::GetSetting("Tarv", "7", "CheckTablesDate", "0"), "0");
    EXPECT_EQ(registry::GetSetting("Tarv", "7", "other"), "x");
    registry::DeleteSetting("Tarv", "7");
    EXPECT_EQ(registry::GetSetting("Tarv", "7", "other", "gone"), "gone");
    EXPECT_EQ(registry::GetSetting("Tarv", "updates", "versionNew"), "1.2.3");
    EXPECT_NO_THROW(registry::DeleteSetting("Tarv", "none", "none"));
}

// A plain file named like the application folder stops the folder from being made, so the save
// must throw RegistryError.
TEST_F(RegistryTest, UnwritableFileIsReported)
{
    // The application folder is taken by a plain file: nothing can be written under it.
    const QString dir = testenv::MakeTempDir("blocked");
    UseConfigHome(dir);
    QFile blocker(dir + "/Tarv");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_THROW(registry::SaveSetting("Tarv", "user", "user", "x"), registry::RegistryError);
}

// A file that is not a settings file (what a power loss or a wrong copy leaves) holds no
// setting and is never written over; it can be set aside, whole, and a new file then starts.
TEST_F(RegistryTest, ABrokenFileIsReadAsEmptyNeverWrittenOverAndSetAside)
{
    // Fills 600 bytes from a fixed formula, so every run writes the same file.
    QByteArray random(600, 0);
    for (int i = 0; i < random.size(); ++i)
        random[i] = char((i * 7919 + 13) % 256);
    // The usable cases show what the reader accepts: comment lines with ; and #, CRLF line ends,
    // blank lines, a tab-indented key with blanks around "=", a line continued with a backslash,
    // and a UTF-8 byte-order mark.
    struct Case { const char *name; QByteArray bytes; registry::FileState state; };
    const Case cases[] = {
        {"NUL bytes", QByteArray(4096, '\0'), registry::FileState::Broken},
        {"random bytes", random, registry::FileState::Broken},
        {"one NUL in a good file", QByteArray("[tarv]\ntimeout=30") + '\0' + '\n', registry::FileState::Broken},
        {"a line that is no key", QByteArray("[tarv]\ntimeout 30\n"), registry::FileState::Broken},
        {"a section left open", QByteArray("[tarv\ntimeout=30\n"), registry::FileState::Broken},
        {"a hand-edited file", QByteArray("; mine\r\n# too\r\n\r\n[tarv]\r\n\ttimeout = 30\r\nvkey=1\\\n  21\n"),
         registry::FileState::Usable},
        {"a byte-order mark in front", QByteArray("\xef\xbb\xbf[tarv]\ntimeout=30\n"), registry::FileState::Usable},
    };
    const QString file = registry::SettingsFilePath("Tarv");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Recreated for each case, because SetAside moves the file and its folder must exist for
        // the write.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
        {
            // The inner block closes the file, so all bytes are on disk before Inspect reads it.
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.bytes);
        }
        EXPECT_EQ(registry::Inspect("Tarv"), c.state);
        if (c.state != registry::FileState::Broken) {
            EXPECT_EQ(registry::GetSetting("Tarv", "tarv", "timeout"), "30");
            continue;
        }
        // For a broken file, reads give the default, save and delete throw, and the file's bytes
        // are left exactly as written.
        EXPECT_EQ(registry::GetSetting("Tarv", "tarv", "timeout", "15"), "15");
        EXPECT_THROW(registry::SaveSetting("Tarv", "tarv", "timeout", "45"), registry::RegistryError);
        EXPECT_THROW(registry::DeleteSetting("Tarv", "tarv"), registry::RegistryError);
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), c.bytes);
        }
        const QString kept = registry::SetAside("Tarv");
        ASSERT_FALSE(kept.isEmpty());
        EXPECT_TRUE(kept.startsWith(file + ".unreadable-")) << kept.toStdString();
        QFile k(kept);
        ASSERT_TRUE(k.open(QIODevice::ReadOnly));
        EXPECT_EQ(k.readAll(), c.bytes);
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_EQ(registry::Inspect("Tarv"), registry::FileState::Usable);
        EXPECT_TRUE(registry::Writable("Tarv"));
        registry::SaveSetting("Tarv", "tarv", "timeout", "45");
        EXPECT_EQ(registry::GetSetting("Tarv", "tarv", "timeout"), "45");
        // A second file set aside in the same second keeps the first.
        QFile::remove(file);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        // A second file set aside right after the first gets a different name, and the first one
        // is not lost.
        const QString second = registry::SetAside("Tarv");
        EXPECT_FALSE(second.isEmpty());
        EXPECT_NE(second, kept);
        EXPECT_TRUE(QFile::exists(kept));
        // Both set-aside files are removed so the next case starts with none.
        QFile::remove(kept);
        QFile::remove(second);
    }
    // Where the settings would go is no file at all.
    QFile::remove(file);
    // A folder standing at the file's path is Unreadable, and saving there throws.
    ASSERT_TRUE(QDir().mkpath(file));
    EXPECT_EQ(registry::Inspect("Tarv"), registry::FileState::Unreadable);
    EXPECT_THROW(registry::SaveSetting("Tarv", "tarv", "timeout", "45"), registry::RegistryError);
}

// The settings file holds the service credentials: it is its owner's alone whatever the
// umask, from its first write on, and the first read of a start narrows one that an earlier
// version left readable by others.
TEST_F(RegistryTest, TheFileIsItsOwnersAlone)
{
    // Under each umask, the file must be 0600 after its first write and stay so after a later save
    // and a delete.
    for (const unsigned mask : {022u, 002u, 0u}) {
        SCOPED_TRACE(mask);
        const testenv::Umask umask(mask);
        UseConfigHome(testenv::MakeTempDir("private"));
        registry::SaveSetting("Tarv", "user", "passw", "x");
        EXPECT_EQ(testenv::FileMode(registry::SettingsFilePath("Tarv")), 0600);
        registry::SaveSetting("Tarv", "user", "user", "y");
        registry::DeleteSetting("Tarv", "user", "user");
        EXPECT_EQ(testenv::FileMode(registry::SettingsFilePath("Tarv")), 0600);
    }

    const QString file = registry::SettingsFilePath("Tarv");
    // The file is widened to 0644 by hand. One read must still return the value and narrow the
    // file back to 0600.
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    EXPECT_EQ(registry::GetSetting("Tarv", "user", "passw"), "x");
    EXPECT_EQ(testenv::FileMode(file), 0600);
}

// The helpers behind it: a new file for its owner alone whatever the umask, and an existing
// one narrowed without gaining what it lacked.
TEST(PrivateFiles, MadeAndNarrowed)
{
    // A umask of 0 means the 0600 result comes from CreatePrivateFile itself, not from the mask.
    const testenv::Umask umask(0);
    const QString dir = testenv::MakeTempDir("fs");
    // CreatePrivateFile fails on an existing file and on a path inside a missing folder.
    EXPECT_TRUE(fsys::CreatePrivateFile(dir + "/new"));
    EXPECT_EQ(testenv::FileMode(dir + "/new"), 0600);
    EXPECT_FALSE(fsys::CreatePrivateFile(dir + "/new")) << "it exists";
    EXPECT_FALSE(fsys::CreatePrivateFile(dir + "/no/such/folder/file"));
    const struct {
        int before, after;
    } cases[] = {{0644, 0600}, {0666, 0600}, {0755, 0700}, {0440, 0400}, {0600, 0600}, {0400, 0400}};
    for (const auto &c : cases) {
        // The file name carries the starting mode in octal, for example "f644".
        const QString f = dir + "/f" + QString::number(c.before, 8);
        ASSERT_TRUE(QFile(f).open(QIODevice::WriteOnly));
        ASSERT_EQ(::chmod(QFile::encodeName(f).constData(), mode_t(c.before)), 0);
        EXPECT_TRUE(fsys::MakePrivate(f));
        EXPECT_EQ(testenv::FileMode(f), c.after) << QString::number(c.before, 8).toStdString();
    }
    // NarrowToOwner reports success on a missing file; MakePrivate fails on a path inside a
    // missing folder.
    EXPECT_TRUE(fsys::NarrowToOwner(dir + "/missing"));
    EXPECT_FALSE(fsys::MakePrivate(dir + "/no/such/folder/file"));
}

// The codeset and any @ modifier are ignored, and a bare language such as "de" maps like its
// country form. C, POSIX, C.UTF-8 and an empty name give 1033. Pairs without their own id, such as
// de_BE and xx_YY, give 4096.
TEST(LangId, LocaleNamesGiveWindowsLanguageIds)
{
    struct Case { const char *locale; uint16_t id; };
    const Case cases[] = {
        {"el_GR.UTF-8", 1032}, {"fr_FR.UTF-8", 1036}, {"de_DE@euro", 1031}, {"de_CH.UTF-8", 2055},
        {"en_US.UTF-8", 1033}, {"en_GB", 2057}, {"fr_CA", 3084}, {"de_AT", 3079}, {"de", 1031},
        {"el", 1032}, {"C", 1033}, {"POSIX", 1033}, {"C.UTF-8", 1033}, {"", 1033},
        {"de_BE", 4096}, {"xx_YY", 4096},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sysplat::LangIdOfLocale(c.locale), c.id) << c.locale;
}

// LC_ALL wins over LC_MESSAGES, which wins over LANG. An empty variable counts as unset, so empty
// LC_ALL and LC_MESSAGES fall through to LANG. With none of them set, the result is 1033.
TEST(LangId, MessagesLocaleFollowsThePosixOrder)
{
    qputenv("LC_ALL", "");
    qputenv("LC_MESSAGES", "");
    qputenv("LANG", "fr_FR.UTF-8");
    EXPECT_EQ(sysplat::UserDefaultLangID(), 1036);
    qputenv("LC_MESSAGES", "el_GR.UTF-8");
    EXPECT_EQ(sysplat::UserDefaultLangID(), 1032);
    qputenv("LC_ALL", "de_DE.UTF-8");
    EXPECT_EQ(sysplat::UserDefaultLangID(), 1031);
    qunsetenv("LC_ALL");
    qunsetenv("LC_MESSAGES");
    qunsetenv("LANG");
    EXPECT_EQ(sysplat::UserDefaultLangID(), 1033);
}

// Handlers for the three schemes send every open to the catcher instead of the desktop.
TEST(ShellExecute, FilesAndAddressesGoToTheDesktopAsUrls)
{
    UrlCatcher catcher;
    for (const char *scheme : {"file", "https", "mailto"})
        QDesktopServices::setUrlHandler(scheme, &catcher, "Open");
    // The folder name holds a space, so the local path must become a file URL through
    // QUrl::fromLocalFile.
    const QString dir = testenv::MakeTempDir("help pages");
    QFile page(dir + "/hlp_index.htm");
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();

    EXPECT_TRUE(shell::ShellExecute(dir + "/hlp_index.htm"));
    EXPECT_TRUE(shell::ShellExecute("https://example.org/web/action.do?tile=supp_3downloads"));
    EXPECT_TRUE(shell::ShellExecute("mailto:someone@example.org"));
    // An empty target returns false and reaches no handler, which is why exactly three URLs are
    // expected.
    EXPECT_FALSE(shell::ShellExecute(""));
    ASSERT_EQ(catcher.opened.size(), 3);
    EXPECT_EQ(catcher.opened[0], QUrl::fromLocalFile(dir + "/hlp_index.htm"));
    EXPECT_EQ(catcher.opened[1].toString(), "https://example.org/web/action.do?tile=supp_3downloads");
    EXPECT_EQ(catcher.opened[2].scheme(), "mailto");
    // The handlers are unset before the catcher goes out of scope, so nothing later is routed to a
    // destroyed object.
    for (const char *scheme : {"file", "https", "mailto"})
        QDesktopServices::unsetUrlHandler(scheme);
}

} // namespace

#include "PlatformTest.moc"
