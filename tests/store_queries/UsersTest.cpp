// Profile rows of tblUsers and the highest id of a table, on a real database file.
#include "tests/store_queries/StoreFixture.h"

#include <functional>
#include <initializer_list>

#include "platform/shell/Shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using modMain::CurrentUserID;
using storetest::StoreFixture;

// Profile fields are given quotes of both kinds and values unlike those the tests overwrite later,
// so a value read back can only have come from the stored row.
class Users : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        // The logon name that CreateUser stores and that GetUserID and LoadUserSettings look up;
        // its apostrophe checks that it is matched as typed.
        modMain::PCUserName = QStringLiteral("o'neil");
        modMain::StoredUserName = QStringLiteral("enc'user");
        modMain::StoredPassword = QStringLiteral("p'w\"d");
        modMain::UserFullName = QStringLiteral("Ann O'Neil");
        modMain::LangID = 2;
        // Seconds after midnight: 8 * 3600 = 28800 (08:00), and 16 * 3600 + 30 * 60 = 59400
        // (16:30).
        modMain::WorkDayStart = 8 * 3600;
        modMain::WorkDayEnd = 16 * 3600 + 30 * 60;
        // With AutoStart 0, CreateUser must make no desktop entry, as the first test checks.
        modMain::AutoStart = 0;
        modMain::AutoSynch = 1;
        modMain::AutoCheck = 0;
        modMain::ShowBalloons = 1;
        // Stored as the texts "121" and "2" in cKey and cMask, and turned back into numbers on
        // load.
        modMain::HotKeyCode = 121;
        modMain::HotKeyMask = 2;
        modMain::TimeOut = 25;
    }

    // The id each profile procedure gives (-1 for none).
    static int16_t Created()
    {
        // Starts at -1 so that a call that sets nothing reads as "none"; each procedure hands its
        // id back through the reference.
        int16_t id = -1;
        modDBchr::CreateUser(id);
        return id;
    }
    static int16_t Found(const QString &logon)
    {
        int16_t id = -1;
        modDBchr::GetUserID(logon, id);
        return id;
    }
    static int16_t Loaded(const QString &logon)
    {
        int16_t id = -1;
        modDBchr::LoadUserSettings(logon, id);
        return id;
    }

    static void AddUser(int id, const QString &logon)
    {
        // The id and logon are parameters and the other columns are fixed; cKey '121' and cMask
        // '2' are texts, as CreateUser writes them, and 32400 to 61200 is 09:00 to 17:00.
        Exec(QStringLiteral("INSERT INTO tblUsers VALUES (?, ?, 'u', 'p', 'Full', 0, 32400, 61200, 1, 1, 1, 1, "
                            "'121', '2', 15)"),
             {id, logon});
    }
};

TEST_F(Users, CreateUserStoresTheProfileAsTypedApostrophesIncludedAndLoadsItBack)
{
    // In an empty table the first id is 1.
    const int16_t id = Created();
    ASSERT_EQ(id, 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblUsers")), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT cKey FROM tblUsers")).toString(), QStringLiteral("121"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT cMask FROM tblUsers")).toString(), QStringLiteral("2"));
    // A profile that does not start with the desktop gets no entry that starts the program.
    EXPECT_FALSE(QFile::exists(shell::AutostartEntryPath(QStringLiteral("Tarvelo Desktop"))));

    EXPECT_EQ(Found(QStringLiteral("o'neil")), 1);

    // Another run's values in the profile; loading brings the stored ones back.
    modMain::StoredUserName = modMain::StoredPassword = modMain::UserFullName = QStringLiteral("x");
    // Every field now differs from the stored value, so each check below passes only if
    // LoadUserSettings wrote that field.
    modMain::LangID = 0;
    modMain::WorkDayStart = modMain::WorkDayEnd = 0;
    modMain::AutoStart = modMain::AutoSynch = modMain::AutoCheck = modMain::ShowBalloons = 9;
    modMain::HotKeyCode = modMain::HotKeyMask = modMain::TimeOut = 0;
    CurrentUserID = -1;
    // A successful load returns the id and also sets CurrentUserID.
    ASSERT_EQ(Loaded(QStringLiteral("o'neil")), 1);
    EXPECT_EQ(CurrentUserID, 1);
    // PCUserName was not overwritten above, so this only shows the load left it as it was.
    EXPECT_EQ(modMain::PCUserName, QStringLiteral("o'neil"));
    EXPECT_EQ(modMain::StoredUserName, QStringLiteral("enc'user"));
    EXPECT_EQ(modMain::StoredPassword, QStringLiteral("p'w\"d"));
    EXPECT_EQ(modMain::UserFullName, QStringLiteral("Ann O'Neil"));
    EXPECT_EQ(modMain::LangID, 2);
    EXPECT_EQ(modMain::WorkDayStart, 8 * 3600);
    EXPECT_EQ(modMain::WorkDayEnd, 16 * 3600 + 30 * 60);
    EXPECT_EQ(modMain::AutoStart, 0);
    EXPECT_EQ(modMain::AutoSynch, 1);
    EXPECT_EQ(modMain::AutoCheck, 0);
    EXPECT_EQ(modMain::ShowBalloons, 1);
    EXPECT_EQ(modMain::HotKeyCode, 121);
    EXPECT_EQ(modMain::HotKeyMask, 2);
    EXPECT_EQ(modMain::TimeOut, 25);
}

TEST_F(Users, AnUnknownLogonNameFindsNothingAndLeavesTheProfileAlone)
{
    AddUser(1, QStringLiteral("ann"));
    CurrentUserID = 7;
    modMain::UserFullName = QStringLiteral("kept");
    // A plain unknown name, a name holding quotes and an always-true condition that must be
    // matched as plain text, and the empty name: none matches a row.
    for (const QString &name : {QStringLiteral("bob"), QStringLiteral("ann' OR '1'='1"), QString()}) {
        EXPECT_EQ(Found(name), -1) << name.toStdString();
        EXPECT_EQ(Loaded(name), -1) << name.toStdString();
    }
    // No call succeeded, so the current user and profile stay as they were set before.
    EXPECT_EQ(CurrentUserID, 7);
    EXPECT_EQ(modMain::UserFullName, QStringLiteral("kept"));
}

// A profile row that cannot be read whole (here a hot key that is no number) loads nothing: the
// run keeps the profile it had, not the first half of the stored one.
TEST_F(Users, AProfileThatCannotBeReadWholeLeavesTheProfileAlone)
{
    AddUser(1, QStringLiteral("ann"));
    // cKey is a text column, so the update itself succeeds; only turning it into a hot key number
    // fails.
    Exec(QStringLiteral("UPDATE tblUsers SET cKey = 'F10' WHERE cUsrID = 1"), {});
    CurrentUserID = 7;
    modMain::PCUserName = QStringLiteral("kept");
    modMain::UserFullName = QStringLiteral("kept");
    // This differs from the stored row, so a half-done load would show here.
    modMain::LangID = 3;
    EXPECT_EQ(Loaded(QStringLiteral("ann")), -1);
    EXPECT_EQ(CurrentUserID, 7);
    EXPECT_EQ(modMain::PCUserName, QStringLiteral("kept"));
    EXPECT_EQ(modMain::UserFullName, QStringLiteral("kept"));
    EXPECT_EQ(modMain::LangID, 3);
}

TEST_F(Users, NewIdsFollowTheHighestOneAndStopAtTheLastSixteenBitId)
{
    AddUser(1, QStringLiteral("a"));
    AddUser(2, QStringLiteral("b"));
    AddUser(5, QStringLiteral("c"));
    // The next id is the highest plus one: the highest is 5, so 6, not the row count plus one (3 +
    // 1 = 4).
    EXPECT_EQ(Created(), 6);

    // 32767 is the largest int16_t; the next id, 32768, cannot be held, so CreateUser gives -1.
    AddUser(32767, QStringLiteral("last"));
    modMain::PCUserName = QStringLiteral("one more");
    EXPECT_EQ(Created(), -1);
    // Rows 1, 2, 5, 6 and 32767 make 5: the refused call added none.
    EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblUsers")), 5);
    EXPECT_EQ(Found(QStringLiteral("one more")), -1);
}

TEST_F(Users, AnEmptyFullNameStillMakesAProfile)
{
    // The service may answer with a name that trims to nothing.
    modMain::UserFullName.clear();
    // The empty name is stored and a profile is still made.
    ASSERT_EQ(Created(), 1);
    modMain::UserFullName = QStringLiteral("x");
    ASSERT_EQ(Loaded(QStringLiteral("o'neil")), 1);
    // The empty name comes back as an empty QString, not as the "x" set just before.
    EXPECT_EQ(modMain::UserFullName, QString());
}

TEST_F(Users, WithoutADatabaseEveryCallGivesItsDefault)
{
    // TearDown checks IsOpen before closing, so closing here is harmless.
    modMain::DB->Close();
    EXPECT_EQ(Found(QStringLiteral("ann")), -1);
    EXPECT_EQ(Loaded(QStringLiteral("ann")), -1);
    EXPECT_EQ(Created(), -1);
    // Each call gives its "nothing" value: -1 for ids and 0 for counts and the last id.
    EXPECT_EQ(modDBchr::CountCategs(), 0);
    EXPECT_EQ(modDBchr::GetLastID(), 0);
}

TEST_F(Users, AFailureIsToldWithTheEnginesNumberAndText)
{
    AddUser(1, QStringLiteral("ann"));
    QString error;
    int16_t id = 0;
    // Success returns 0 and leaves the error text empty.
    EXPECT_EQ(modDBchr::GetUserID(QStringLiteral("ann"), id, &error), 0);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(error, QString());

    // The ids used up: not the engine's failure, told under the store's own number.
    AddUser(32767, QStringLiteral("last"));
    // Running out of ids is reported under ErrDiskError, with a text and -1 as the id.
    EXPECT_EQ(modDBchr::CreateUser(id, &error), dao::ErrDiskError);
    EXPECT_EQ(id, -1);
    EXPECT_FALSE(error.isEmpty());

    modMain::DB->Close();
    for (auto call : std::initializer_list<std::function<int32_t(int16_t &, QString *)>>{
             [](int16_t &i, QString *e) { return modDBchr::GetUserID(QStringLiteral("ann"), i, e); },
             [](int16_t &i, QString *e) { return modDBchr::LoadUserSettings(QStringLiteral("ann"), i, e); },
             [](int16_t &i, QString *e) { return modDBchr::CreateUser(i, e); }}) {
        // Each call starts from id 0 and an empty text, so the -1 and the text must come from the
        // call.
        id = 0;
        error.clear();
        EXPECT_EQ(call(id, &error), dao::ErrClosed);
        EXPECT_EQ(id, -1);
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST_F(Users, CountCategsCountsOnlyTheCurrentUsersCategories)
{
    EXPECT_EQ(modDBchr::CountCategs(), 0);
    for (int i = 0; i < 7; ++i)
        Exec(QStringLiteral("INSERT INTO tblCategs VALUES (?, 1, 'c', 0)"), {100 + i});
    // User 2 reuses ids 100 to 102, so the count follows cUsrID and not distinct ids.
    for (int i = 0; i < 3; ++i)
        Exec(QStringLiteral("INSERT INTO tblCategs VALUES (?, 2, 'c', 0)"), {100 + i});
    EXPECT_EQ(modDBchr::CountCategs(), 7);
    // The count follows CurrentUserID.
    CurrentUserID = 2;
    EXPECT_EQ(modDBchr::CountCategs(), 3);
}

TEST_F(Users, GetLastIDIsTheHighestIdOverAllUsers)
{
    EXPECT_EQ(modDBchr::GetLastID(), 0);
    // An empty table gives 0, as there is no highest id.
    EXPECT_EQ(modDBchr::GetLastID(QStringLiteral("tblDailyExp")), 0);
    AddDaily(1, 1, 20240105);
    AddDaily(2, 1, 20240105);
    // Id 7 belongs to user 2, yet it is the result: the highest id is taken over all users.
    AddDaily(7, 2, 20240105);
    EXPECT_EQ(modDBchr::GetLastID(), 7);
    // The call without arguments gave the same 7 as tblDaily's cID.
    EXPECT_EQ(modDBchr::GetLastID(QStringLiteral("tblDaily"), QStringLiteral("cID")), 7);
    AddExp(12, 2, 20240105);
    AddExp(3, 1, 20240105);
    // 12 was added before 3, so the result is the highest id, not the last one added.
    EXPECT_EQ(modDBchr::GetLastID(QStringLiteral("tblDailyExp")), 12);
    AddUser(4, QStringLiteral("d"));
    // tblUsers keys on cUsrID, so the column is named.
    EXPECT_EQ(modDBchr::GetLastID(QStringLiteral("tblUsers"), QStringLiteral("cUsrID")), 4);
    // A table or column that does not exist reads as empty.
    EXPECT_EQ(modDBchr::GetLastID(QStringLiteral("tblNone")), 0);
}


// The entry that starts the program with the desktop follows the profile being made: one that
// starts with the desktop gets it; one that does not is made without touching an entry that is
// there already (another profile's).
TEST_F(Users, CreateUserMakesTheDesktopEntryOnlyForAProfileThatStartsWithTheDesktop)
{
    const QString entry = shell::AutostartEntryPath(QStringLiteral("Tarvelo Desktop"));
    struct Case {
        int16_t autoStart;
        bool entryBefore;
        bool entryAfter;
    };
    // Each case is AutoStart, whether an entry exists before, and whether one must exist after:
    // AutoStart 1 always leaves an entry, while AutoStart 0 neither makes one nor removes one that
    // is there.
    const Case cases[] = {{1, false, true}, {1, true, true}, {0, false, false}, {0, true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "AutoStart " << c.autoStart << ", entry before " << c.entryBefore);
        // Each case starts from its own entryBefore state, whatever the previous case left.
        QFile::remove(entry);
        if (c.entryBefore) {
            QDir().mkpath(QFileInfo(entry).path());
            QFile f(entry);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // This entry points elsewhere, so a later read can tell whether it was rewritten.
            f.write("[Desktop Entry]\nType=Application\nExec=/elsewhere/TarveloPC\n");
        }
        // A different logon per case, so all four profiles are made in the one database.
        modMain::PCUserName = QStringLiteral("user%1%2").arg(c.autoStart).arg(c.entryBefore);
        modMain::AutoStart = c.autoStart;
        ASSERT_GT(Created(), 0);
        EXPECT_EQ(QFile::exists(entry), c.entryAfter);
        // The setting itself is what the caller chose.
        EXPECT_EQ(modMain::AutoStart, c.autoStart);
        // The one case where an existing entry must be left as it was: its contents still name the
        // other path.
        if (c.entryBefore && !c.autoStart) {
            QFile f(entry);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_TRUE(f.readAll().contains("/elsewhere/TarveloPC"));
        }
    }
}

} // namespace
