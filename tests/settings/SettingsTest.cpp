// The profile's load, save and defaults, the default language and the autostart entry.
#include "base/CCrypto.h"
#include "base/modHttp.h"
#include "base/modMain.h"
#include "platform/registry/Registry.h"
#include "platform/shell/Shell.h"
#include "tests/support/TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace modMain;

namespace {

// "<missing>" as the default tells an absent key apart from one stored empty.
QString Stored(const QString &section, const QString &key)
{
    return registry::GetSetting("Tarv", section, key, "<missing>");
}

void Store(const QString &section, const QString &key, const QString &value)
{
    registry::SaveSetting("Tarv", section, key, value);
}

// Each test gets a fresh configuration folder, an en_US desktop locale and a profile filled with
// marker values. This makes the language default and every assignment made by a load visible.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_config = testenv::MakeTempDir("config");
        qputenv("XDG_CONFIG_HOME", m_config.toUtf8());
        qputenv("LC_ALL", "en_US.UTF-8");
        if (!Crypto)
            Crypto = std::make_unique<CCrypto>();
        ResetProfile();
    }
    // Values no load or default would give, so that every assignment shows.
    static void ResetProfile()
    {
        StoredUserName = StoredPassword = PCUserName = UserFullName = "stale";
        UserNameURL = PasswordURL = "staleURL";
        // A LangID of 2 also lets the defaults test show that SetDefaultSettings leaves the
        // language alone.
        LangID = 2;
        WorkDayStart = WorkDayEnd = 1;
        AutoStart = AutoSynch = AutoCheck = ShowBalloons = 7;
        TimeOut = HotKeyCode = HotKeyMask = 7;
    }
    QString m_config;
};

// With nothing stored and a Greek desktop, the load gives LangID 1. The work day runs from 32400 s
// (9*3600, 09:00) to 61200 s (17:00).
TEST_F(SettingsTest, EmptyStoreGivesTheDefaults)
{
    qputenv("LC_ALL", "el_GR.UTF-8");
    LoadSettings();
    EXPECT_EQ(StoredUserName, "");
    EXPECT_EQ(StoredPassword, "");
    EXPECT_EQ(UserNameURL, "staleURL");   // an empty stored value leaves its URL text alone
    EXPECT_EQ(PasswordURL, "staleURL");
    EXPECT_EQ(PCUserName, "");
    EXPECT_EQ(UserFullName, "");
    EXPECT_EQ(LangID, 1);                 // from the desktop's language
    EXPECT_EQ(WorkDayStart, 32400);
    EXPECT_EQ(WorkDayEnd, 61200);
    EXPECT_EQ(AutoStart, 1);
    EXPECT_EQ(AutoCheck, 1);
    EXPECT_EQ(AutoSynch, 1);
    EXPECT_EQ(ShowBalloons, 1);
    EXPECT_EQ(TimeOut, 15);
    EXPECT_EQ(HotKeyCode, 121);
    EXPECT_EQ(HotKeyMask, 2);
}

// From the table, a German desktop gives 3, French gives 2 and any other gives 0. A stored "0" is
// kept even on a German desktop, while "-1" and "deux" fall back to the desktop's language.
TEST_F(SettingsTest, StoredLanguageWinsOnlyWhenNotEmpty)
{
    struct Case { const char *stored; const char *locale; int16_t lang; };
    const Case cases[] = {
        {"0", "de_DE.UTF-8", 0},      // English chosen: not replaced by the desktop's German
        {"3", "el_GR.UTF-8", 3},
        {"", "de_DE.UTF-8", 3},
        {"", "fr_FR.UTF-8", 2},
        {"", "de_CH.UTF-8", 0},       // Swiss German is not one of the three ids
        {"", "en_US.UTF-8", 0},
        {"-1", "fr_FR.UTF-8", 2},     // no such language: the desktop's
        {"deux", "fr_FR.UTF-8", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " " + c.locale);
        Store("user", "langid", c.stored);
        qputenv("LC_ALL", c.locale);
        // 9 is no result of any case, so each load must assign LangID.
        LangID = 9;
        LoadSettings();
        EXPECT_EQ(LangID, c.lang);
    }
}

// "08:30:00" is read as 8*3600+30*60 = 30600 s. The missing end takes its default, and the save
// writes both back as hh:mm:ss text.
TEST_F(SettingsTest, StartTimeRoundTripsAsText)
{
    Store("org", "timestart", "08:30:00");
    LoadSettings();
    EXPECT_EQ(WorkDayStart, 30600);
    EXPECT_EQ(WorkDayEnd, 61200);
    SaveSettings();
    EXPECT_EQ(Stored("org", "timestart"), "08:30:00");
    EXPECT_EQ(Stored("org", "timeend"), "17:00:00");
}

// Fourteen keys: the eleven plain ones in the table plus user, passw and fullname.
TEST_F(SettingsTest, SaveWritesTheFourteenKeysAndLoadReadsThemBack)
{
    StoredUserName = Crypto->Encrypt("jsmith", CryptoPassPhrase, false, CCrypto::TypeRC2);
    StoredPassword = Crypto->Encrypt(QStringLiteral("p@ss wörd"), CryptoPassPhrase, false, CCrypto::TypeRC2);
    PCUserName = "jane";
    UserFullName = QStringLiteral("Jane Smith-Παπαδοπούλου");
    LangID = 3;
    WorkDayStart = 27000;
    WorkDayEnd = 64800;
    AutoStart = 0;
    AutoCheck = 1;
    AutoSynch = 0;
    ShowBalloons = 0;
    TimeOut = 30;
    HotKeyCode = 112;
    HotKeyMask = 5;
    UserNameURL = PasswordURL = "never written";
    // The URL texts are set to a marker that must not appear in the file, so they are never saved.
    SaveSettings();

    const struct { const char *section, *key, *value; } plain[] = {
        {"user", "pcuser", "jane"}, {"user", "langid", "3"}, {"org", "timestart", "07:30:00"},
        {"org", "timeend", "18:00:00"}, {"tarv", "autostart", "0"}, {"tarv", "autocheck", "1"},
        {"tarv", "autosynch", "0"}, {"tarv", "showballoons", "0"}, {"tarv", "timeout", "30"},
        {"tarv", "vkey", "112"}, {"tarv", "vmask", "5"},
    };
    for (const auto &p : plain)
        EXPECT_EQ(Stored(p.section, p.key), p.value) << p.section << "/" << p.key;
    // The encrypted credentials are stored as given, and the full name keeps its Greek letters.
    EXPECT_EQ(Stored("user", "user"), StoredUserName);
    EXPECT_EQ(Stored("user", "passw"), StoredPassword);
    EXPECT_EQ(Stored("user", "fullname"), UserFullName);
    QFile file(registry::SettingsFilePath("Tarv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("never written"));

    // Copies are taken before ResetProfile overwrites the globals with "stale".
    const QString user = StoredUserName, pass = StoredPassword, full = UserFullName;
    ResetProfile();
    LoadSettings();
    EXPECT_EQ(StoredUserName, user);
    EXPECT_EQ(StoredPassword, pass);
    EXPECT_EQ(UserNameURL, "jsmith");
    // "p@ss wörd" becomes "p%40ss+w%F6rd": "@" is encoded, the space becomes "+" and ö is the
    // single byte %F6.
    EXPECT_EQ(PasswordURL, "p%40ss+w%F6rd");
    EXPECT_EQ(PCUserName, "jane");
    EXPECT_EQ(UserFullName, full);
    EXPECT_EQ(LangID, 3);
    EXPECT_EQ(WorkDayStart, 27000);
    EXPECT_EQ(WorkDayEnd, 64800);
    EXPECT_EQ(AutoStart, 0);
    EXPECT_EQ(AutoCheck, 1);
    EXPECT_EQ(AutoSynch, 0);
    EXPECT_EQ(ShowBalloons, 0);
    EXPECT_EQ(TimeOut, 30);
    EXPECT_EQ(HotKeyCode, 112);
    EXPECT_EQ(HotKeyMask, 5);
}

// A hand-edited file: a value that is not a number takes its default, and the keys after it
// are still read.
TEST_F(SettingsTest, UnreadableNumbersTakeTheirDefaultsAndLoadingGoesOn)
{
    // "nine" falls back to 32400 s, while "18:15:00" gives 65700 s, showing the keys after a bad
    // value are still read.
    Store("org", "timestart", "nine");
    Store("org", "timeend", "18:15:00");
    Store("tarv", "autostart", "");
    Store("tarv", "autocheck", "0");
    Store("tarv", "timeout", "abc");
    // A vkey of 99999 falls back to 121; the vmask " 4 " shows that blanks around a number are
    // accepted.
    Store("tarv", "vkey", "99999");
    Store("tarv", "vmask", " 4 ");
    LoadSettings();
    EXPECT_EQ(WorkDayStart, 32400);
    EXPECT_EQ(WorkDayEnd, 65700);
    EXPECT_EQ(AutoStart, 1);
    EXPECT_EQ(AutoCheck, 0);
    EXPECT_EQ(TimeOut, 15);
    EXPECT_EQ(HotKeyCode, 121);
    EXPECT_EQ(HotKeyMask, 4);
}

// A value the program could never have written is read as its default; a value inside its
// range stays, even one the options window does not offer (a time-out of 20 seconds).
TEST_F(SettingsTest, ValuesOutsideTheirRangeAreReadAsTheirDefaults)
{
    // Read from the table: hours must be 0..23, and minutes and seconds 0..59, with seconds
    // optional ("7:45" gives 27900 s). The time-out is an integer from 1 to 32767, langid an
    // integer 0..3, vmask 0..7 and vkey 0..254.
    struct Case { const char *section, *key, *stored; double expected; };
    const Case cases[] = {
        {"org", "timestart", "99:99", 32400},       // shown as 100:39:00 before
        {"org", "timestart", "25:61:99", 32400},    // shown as 26:02:39 before
        {"org", "timestart", "24:00:00", 32400},
        {"org", "timestart", "12:60", 32400},
        {"org", "timestart", "12:00:60", 32400},
        {"org", "timestart", "-1:30", 32400},
        {"org", "timestart", "08:-5:00", 32400},
        {"org", "timestart", "00:00:00", 0},
        {"org", "timestart", "7:45", 27900},
        {"org", "timeend", "23:59:59", 86399},
        {"org", "timeend", "100:39:00", 61200},
        {"tarv", "timeout", "0", 15},
        {"tarv", "timeout", "-30", 15},
        {"tarv", "timeout", "7.5", 15},
        {"tarv", "timeout", "20", 20},
        {"tarv", "timeout", "1", 1},
        {"tarv", "timeout", "32767", 32767},
        {"user", "langid", "4", 0},                 // the desktop's language (English here)
        {"user", "langid", "1.5", 0},
        {"user", "langid", "3", 3},
        {"tarv", "vmask", "-7", 2},                 // read as Shift before
        {"tarv", "vmask", "8", 2},
        {"tarv", "vmask", "9", 2},
        {"tarv", "vmask", "2.5", 2},
        {"tarv", "vmask", "7", 7},
        {"tarv", "vmask", "0", 0},                  // no hot key
        {"tarv", "vkey", "255", 121},
        {"tarv", "vkey", "-1", 121},
        {"tarv", "vkey", "65.5", 121},
        {"tarv", "vkey", "1", 1},
        {"tarv", "vkey", "254", 254},
        {"tarv", "vkey", "0", 0},                   // the key removed in the options
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key + " = " + c.stored);
        // The file is removed for each case, so only the key under test is stored and everything
        // else takes its default.
        QFile::remove(registry::SettingsFilePath("Tarv"));
        Store(c.section, c.key, c.stored);
        ResetProfile();
        LoadSettings();
        const QString key = c.key;
        // Picks the global that the case's key loads into. A double holds each of their types
        // exactly.
        const double read = key == "timestart" ? WorkDayStart
                          : key == "timeend"   ? WorkDayEnd
                          : key == "timeout"   ? TimeOut
                          : key == "langid"    ? LangID
                          : key == "vmask"     ? HotKeyMask
                                               : HotKeyCode;
        EXPECT_EQ(read, c.expected);
    }
}

TEST_F(SettingsTest, DefaultsOfANewProfileLeaveLanguageAndCredentials)
{
    // Called on the profile that ResetProfile filled, so LangID 2 and the "stale" name show that
    // neither the language nor the credentials are touched.
    SetDefaultSettings();
    EXPECT_EQ(WorkDayStart, 32400);
    EXPECT_EQ(WorkDayEnd, 61200);
    EXPECT_EQ(AutoStart + AutoSynch + AutoCheck + ShowBalloons, 4);
    EXPECT_EQ(HotKeyCode, 121);
    EXPECT_EQ(HotKeyMask, 2);
    EXPECT_EQ(TimeOut, 15);
    EXPECT_EQ(LangID, 2);
    EXPECT_EQ(StoredUserName, "stale");
}

TEST_F(SettingsTest, SaveReportsAnUnwritableFile)
{
    // A plain file takes the application folder's name, so nothing can be created under it and
    // SaveSettings must throw.
    QFile blocker(m_config + "/Tarv");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_THROW(SaveSettings(), registry::RegistryError);
}

// Points the program folder at a folder whose name holds a space and "%" through TARV_PROGRAM_DIR.
// The entry is expected under the configuration home's autostart folder.
class StartupEntryTest : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        // A program folder whose name needs quoting on the Exec line.
        m_program = testenv::MakeTempDir("prog dir 100%");
        testenv::PutEnv("TARV_PROGRAM_DIR", m_program.toUtf8());
        m_entry = m_config + "/autostart/Tarvelo Desktop.desktop";
    }
    void TearDown() override { testenv::UnsetEnv("TARV_PROGRAM_DIR"); }
    QString EntryText()
    {
        QFile f(m_entry);
        // An absent entry reads as an empty string.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QString m_program;
    QString m_entry;
};

TEST_F(StartupEntryTest, CreatedAndRemoved)
{
    // The program stands in its folder.
    {
        // An empty file made executable by its owner stands in the program folder. The inner block
        // closes it before the entry is made.
        QFile program(m_program + "/TarveloPC");
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    AutoStart = 1;
    SetStartupShortcut(true);
    ASSERT_TRUE(QFile::exists(m_entry));
    // In the Exec line a literal "%" is doubled, as desktop entry files require, and the path is
    // quoted because of the space. The Path line carries the folder unchanged.
    QString escaped = m_program;
    escaped.replace("%", "%%");
    const QString text = EntryText();
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(text.contains("\nType=Application\n"));
    EXPECT_TRUE(text.contains("\nExec=\"" + escaped + "/TarveloPC\"\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nPath=" + m_program + "\n")) << text.toStdString();
    EXPECT_EQ(AutoStart, 1);

    // A second call rewrites the entry with identical text.
    SetStartupShortcut(true);             // an existing entry is overwritten
    EXPECT_EQ(EntryText(), text);

    // Turning it off removes the entry and sets AutoStart to 0. A second call with nothing to
    // remove throws nothing and keeps 0.
    SetStartupShortcut(false);
    EXPECT_FALSE(QFile::exists(m_entry));
    EXPECT_EQ(AutoStart, 0);
    AutoStart = 1;
    EXPECT_NO_THROW(SetStartupShortcut(false));   // nothing left to remove: no error
    EXPECT_EQ(AutoStart, 0);
}

// A program folder the program was pointed at from elsewhere holds no program: the entry starts
// the program that runs, never a file that is not there.
TEST_F(StartupEntryTest, WithoutAProgramInItsFolderTheEntryStartsTheRunningOne)
{
    // With no program file in the folder, Exec names the running executable while Path still names
    // the program folder.
    ASSERT_FALSE(QFile::exists(m_program + "/TarveloPC"));
    AutoStart = 1;
    SetStartupShortcut(true);
    QString escaped = QCoreApplication::applicationFilePath();
    escaped.replace("%", "%%");
    const QString text = EntryText();
    EXPECT_TRUE(text.contains("\nExec=\"" + escaped + "\"\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nPath=" + m_program + "\n")) << text.toStdString();
}

TEST_F(StartupEntryTest, FailuresReachTheCallerAndOffStaysOff)
{
    // Something that is not a file stands where the entry goes: it cannot be removed.
    ASSERT_TRUE(QDir().mkpath(m_entry + "/inside"));
    AutoStart = 1;
    EXPECT_THROW(SetStartupShortcut(false), shell::ShellError);
    EXPECT_EQ(AutoStart, 0);
    EXPECT_THROW(SetStartupShortcut(true), shell::ShellError);

    // No autostart folder can be made.
    const QString other = testenv::MakeTempDir("config2");
    qputenv("XDG_CONFIG_HOME", other.toUtf8());
    // A plain file named autostart stops that folder from being made, so creating the entry throws
    // ShellError.
    QFile blocker(other + "/autostart");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_THROW(SetStartupShortcut(true), shell::ShellError);
}

} // namespace
