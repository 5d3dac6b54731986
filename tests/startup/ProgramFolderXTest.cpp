// The real program on a private X server, started on program folders whose database it may not
// use: held by another copy, read-only, unreadable, another person's, on a disk without a free
// file entry or without a free block; or a file that is no database of the program at all. What may be sound is left
// exactly where it is and the person is told why the program ends; only what the engine reads
// and finds is no database of the program is set aside, and the person is told its new name.
// Also the lock of the running copy, which lives in a folder only its owner can write.
//
// The tests run as root, and root ignores file modes: the program is started without the
// rights that override them (setpriv), and a full disk is a small tmpfs of a mount namespace of
// its own (unshare).
#include "platform/dao/dao.h"
#include "store/modDBchr.h"
#include "tests/startup/ProgramOnX.h"
#include "tests/support/TestEnv.h"
#include "tests/xserver/XServer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <functional>
#include <memory>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kNoOverride = QStringLiteral("--bounding-set=-dac_override,-dac_read_search,-fowner");

using startx::IsMessageText;
using startx::IsWindow;
using startx::ProgramOnX;
using uimap::UiItem;
using uimap::UiMap;

QByteArray Digest(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
}

class ProgramFolderX : public ::testing::Test {
protected:
    void SetUp() override
    {
        x = xtest::Current();
        ASSERT_NE(x, nullptr);
        root = testenv::MakeTempDir(QStringLiteral("folders"));
        config = root + QStringLiteral("/config");
        env = startx::BaseEnvironment(*x);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), RuntimeFolder(QStringLiteral("run")));
    }

    // A runtime folder of a session: the person's own, closed to others.
    QString RuntimeFolder(const QString &name)
    {
        const QString dir = root + QLatin1Char('/') + name;
        EXPECT_TRUE(QDir().mkpath(dir));
        ::chmod(QFile::encodeName(dir).constData(), 0700);
        return dir;
    }

    // A program folder with what stands beside the program (the string table).
    QString ProgramFolder(const QString &name)
    {
        const QString dir = root + QLatin1Char('/') + name;
        EXPECT_TRUE(QDir().mkpath(dir));
        EXPECT_TRUE(QFile::copy(QStringLiteral(TARV_BIN_DIR "/StringTables.csv"), dir + QStringLiteral("/StringTables.csv")));
        return dir;
    }

    // The folder of a person who has used the program before, with the day's download done.
    QString KnownPersonFolder(const QString &name)
    {
        const QString dir = ProgramFolder(name);
        EXPECT_EQ(startx::MakeKnownPerson(QStringLiteral(TARV_DEMO_FOLDER), dir, env), QString());
        return dir;
    }

    // Starts the program on a folder, through the wrapper (a program and its arguments, the
    // program's path last) when one is given.
    void Start(ProgramOnX &copy, const QString &folder, const QString &mapName, QProcessEnvironment e, QStringList wrapper = {})
    {
        e.insert(QStringLiteral("TARV_PROGRAM_DIR"), folder);
        QString error;
        ASSERT_TRUE(copy.Start(wrapper << QStringLiteral(TARV_PROGRAM), e, root + QLatin1Char('/') + mapName, &error))
            << error.toStdString();
    }

    // The files of a folder with their bytes' digest, the lock beside the database left out.
    static QMap<QString, QByteArray> Contents(const QString &dir)
    {
        QMap<QString, QByteArray> files;
        for (const QString &name : QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System))
            if (name != QLatin1String("Tarv.lock"))
                files.insert(name, Digest(dir + QLatin1Char('/') + name));
        return files;
    }

    xtest::XServer *x = nullptr;
    QString root, config;
    QProcessEnvironment env;
};

// Two copies on one program folder, started from two sessions (another runtime folder, so the
// running-copy lock of one is not seen by the other): the second never opens, moves or shares
// the first one's database, and says why it does not start. A third start in the first one's
// session only brings the first forward and ends without a word.
TEST_F(ProgramFolderX, ASecondCopyFromAnotherSessionLeavesTheFirstOnesDatabaseAlone)
{
    const QString dir = KnownPersonFolder(QStringLiteral("prog"));
    const QString db = dir + QStringLiteral("/Tarv.crn");
    struct stat dbBefore {};
    ASSERT_EQ(::stat(QFile::encodeName(db).constData(), &dbBefore), 0);

    ProgramOnX first;
    Start(first, dir, QStringLiteral("first.map"), env);
    UiMap seen;
    ASSERT_NE(first.WaitFor([](const UiItem &l) { return l.path.contains(QLatin1String("/frmStart/")); }, &seen), nullptr)
        << "the first copy did not start:\n" << first.Output().toStdString();
    const QStringList filesWhileFirstRuns = QDir(dir).entryList(QDir::Files | QDir::Hidden);

    QProcessEnvironment other = env;
    other.insert(QStringLiteral("XDG_RUNTIME_DIR"), RuntimeFolder(QStringLiteral("run2")));
    ProgramOnX second;
    Start(second, dir, QStringLiteral("second.map"), other);
    const UiItem *told = second.WaitFor(IsMessageText, &seen);
    ASSERT_NE(told, nullptr) << "the second copy said nothing; it "
                             << (second.Running() ? "runs" : "ended") << " and printed:\n" << second.Output().toStdString();
    EXPECT_TRUE(told->text.contains(QStringLiteral("in use by another copy of Tarvelo Desktop"))) << told->text.toStdString();
    EXPECT_TRUE(told->text.contains(db)) << told->text.toStdString();
    EXPECT_EQ(seen.Find([](const UiItem &l) { return l.path.startsWith(QLatin1String("frmLogin")); }), nullptr);
    ASSERT_TRUE(second.PressOk(*x));
    ASSERT_TRUE(second.process->waitForFinished(15000)) << "the second copy did not end once it had told why";
    EXPECT_EQ(second.process->exitCode(), 2);

    // A start in the first one's session: brought forward, nothing said, ended.
    ProgramOnX third;
    Start(third, dir, QStringLiteral("third.map"), env);
    ASSERT_TRUE(third.process->waitForFinished(20000));
    EXPECT_EQ(third.process->exitCode(), 0);
    EXPECT_EQ(third.Map().Find(IsMessageText), nullptr);

    // The first one's database: the same file, under its name, with no second journal beside it.
    EXPECT_TRUE(first.Running());
    struct stat dbNow {};
    ASSERT_EQ(::stat(QFile::encodeName(db).constData(), &dbNow), 0);
    EXPECT_EQ(dbNow.st_ino, dbBefore.st_ino);
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), filesWhileFirstRuns);
    EXPECT_TRUE(QDir(dir).entryList({QStringLiteral("*.unreadable-*")}, QDir::Files | QDir::Hidden).isEmpty());

    // The first ends as usual, and its database holds the person's profile.
    ::kill(pid_t(first.process->processId()), SIGTERM);
    ASSERT_TRUE(first.process->waitForFinished(20000));
    try {
        auto opened = dao::OpenDatabase(db, modDBchr::DBConnect());
        auto rs = opened->OpenRecordset(QStringLiteral("SELECT cPCUserName FROM tblUsers"), dao::dbOpenSnapshot);
        ASSERT_EQ(rs->RecordCount(), 1);
        EXPECT_EQ(rs->Value(0).toString(), QStringLiteral("demo"));
    } catch (const dao::DaoError &e) {
        FAIL() << "the first copy's database: " << e.what() << "\n" << first.Output().toStdString();
    }
}

// Each database file that may be sound but cannot be used is left as it is, with every byte
// and its name, and the person is told what is wrong; the program ends once the person has
// read it. Each file that the engine reads and finds is no database of the program is kept
// under a new name, told with that name, and a new database takes its place.
TEST_F(ProgramFolderX, AFileIsSetAsideOnlyWhenItIsNoDatabaseOfTheProgram)
{
    const QString known = KnownPersonFolder(QStringLiteral("known"));
    const QByteArray sound = [&] {
        QFile f(known + QStringLiteral("/Tarv.crn"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_GT(sound.size(), 4096);

    enum Kind { LeftInPlace, SetAside };
    struct Case {
        const char *name;
        Kind kind;
        const char *told;                                  // a piece of what the person reads
        std::function<void(const QString &db)> prepare;   // the file's state
        bool withoutOverride = false;                      // run without the rights that override modes
        bool fullDisk = false;                             // on a tmpfs without a free file entry
        bool noBlocks = false;                             // on a tmpfs without a free block
    };
    std::unique_ptr<QProcess> holder;
    auto write = [](const QString &path, const QByteArray &bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    auto mode = [](const QString &path, mode_t m) { ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), m), 0); };
    const Case cases[] = {
        {"read-only", LeftInPlace, "is read-only", [&](const QString &db) { mode(db, 0400); }, true},
        {"unreadable", LeftInPlace, "may not read the file", [&](const QString &db) { mode(db, 0000); }, true},
        {"another person's", LeftInPlace, "may not read the file",
         [&](const QString &db) {
             ASSERT_EQ(::chown(QFile::encodeName(db).constData(), 65534, 65534), 0);
             mode(db, 0600);
         }, true},
        // Held by another program: the engine's own shell, in an exclusive transaction.
        {"busy", LeftInPlace, "is in use by another copy",
         [&](const QString &db) {
             holder = std::make_unique<QProcess>();
             holder->setProcessChannelMode(QProcess::MergedChannels);
             holder->start(QStringLiteral("sqlcipher"), {QStringLiteral("-batch"), db});
             ASSERT_TRUE(holder->waitForStarted(5000));
             holder->write(QStringLiteral("PRAGMA key = '%1';\nPRAGMA locking_mode = EXCLUSIVE;\nBEGIN EXCLUSIVE;\n"
                                          "SELECT 'held', count(*) FROM tblUsers;\n")
                               .arg(modDBchr::DBPassword)
                               .toUtf8());
             ASSERT_TRUE(testenv::WaitFor([&] { return holder->peek(4096).contains("held"); }, 10000))
                 << holder->readAll().toStdString();
         }},
        {"no free file entry", LeftInPlace, "is full", [](const QString &) {}, false, true},
        // File entries to spare, but no block: the file would open, and every change fail.
        {"no free block", LeftInPlace, "is full", [](const QString &) {}, false, false, true},
        // The first start in a folder that may not be written.
        {"no database in a read-only folder", LeftInPlace, "may not write in its folder",
         [&](const QString &db) {
             QFile::remove(db);
             QFile::remove(QFileInfo(db).absolutePath() + QStringLiteral("/Tarv.lock"));
             mode(QFileInfo(db).absolutePath(), 0555);
         }, true},
        // No database of the program, in a folder where it cannot be renamed to keep it aside.
        {"no database, in a read-only folder", LeftInPlace, "could not be renamed",
         [&](const QString &db) {
             write(db, QByteArray("a person's notes, not a database"));
             mode(QFileInfo(db).absolutePath(), 0555);
         }, true},
        {"truncated", SetAside, "could not be read as a database", [&](const QString &db) { write(db, sound.left(3000)); }},
        {"random", SetAside, "could not be read as a database",
         [&](const QString &db) {
             QByteArray bytes(8192, '\0');
             for (int i = 0; i < bytes.size(); ++i)
                 bytes[i] = char((i * 7919 + 13) % 251);
             write(db, bytes);
         }},
        {"another key", SetAside, "could not be read as a database",
         [&](const QString &db) {
             QFile::remove(db);
             try {
                 auto other = dao::CreateDatabase(db, modDBchr::DBLocale + QStringLiteral(";pwd=another"), dao::dbEncrypt);
                 auto t = other->CreateTableDef(QStringLiteral("tblUsers"));
                 t->AppendField(t->CreateField(QStringLiteral("cUsrID"), dao::dbInteger));
                 other->AppendTableDef(*t);
                 other->Close();
             } catch (const dao::DaoError &e) {
                 FAIL() << e.what();
             }
         }},
    };

    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString dir = ProgramFolder(QStringLiteral("case%1").arg(++n));
        const QString db = dir + QStringLiteral("/Tarv.crn");
        write(db, sound);
        // The lock a run of the program left beside the database.
        write(dir + QStringLiteral("/Tarv.lock"), QByteArray());
        c.prepare(db);
        const QMap<QString, QByteArray> before = Contents(dir);
        struct stat st {};
        ::stat(QFile::encodeName(db).constData(), &st);
        const mode_t modeBefore = st.st_mode;

        QStringList wrapper;
        QString runDir = dir;
        if (c.fullDisk || c.noBlocks) {
            // The folder on a tmpfs whose file entries are all taken by the folder, the string
            // table, the database and the lock: the engine cannot make its journal. Or one
            // whose blocks a file beside them takes to the last.
            const QString mount = root + QStringLiteral("/full%1").arg(n);
            ASSERT_TRUE(QDir().mkpath(mount));
            runDir = mount;
            const QString script = QStringLiteral(
                "mount -t tmpfs -o %1 tmpfs \"$1\" && cp -p \"$2\"/StringTables.csv \"$2\"/Tarv.crn "
                "\"$2\"/Tarv.lock \"$1\"/ && { %2 exec \"$3\"; }")
                .arg(c.fullDisk ? QStringLiteral("size=2m,nr_inodes=4") : QStringLiteral("size=4m"),
                     c.fullDisk ? QString() : QStringLiteral("cat /dev/zero > \"$1\"/.fill 2>/dev/null;"));
            wrapper = {QStringLiteral("unshare"), QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"), script,
                       QStringLiteral("sh"), mount, dir};
        } else if (c.withoutOverride) {
            wrapper = {QStringLiteral("setpriv"), kNoOverride};
        }
        ProgramOnX copy;
        Start(copy, runDir, QStringLiteral("case%1.map").arg(n), env, wrapper);
        UiMap seen;
        const UiItem *told = copy.WaitFor(IsMessageText, &seen);
        ASSERT_NE(told, nullptr) << "nothing was said; the program " << (copy.Running() ? "runs" : "ended")
                                 << " and printed:\n" << copy.Output().toStdString();
        EXPECT_TRUE(told->text.contains(QString::fromLatin1(c.told))) << told->text.toStdString();
        EXPECT_TRUE(told->text.contains(runDir)) << told->text.toStdString();
        const QString text = told->text;
        if (c.fullDisk || c.noBlocks) {
            // The tmpfs is seen only inside the program's mount namespace: what it holds while
            // the person reads the message is what was copied there (and what fills it).
            const QString seenThere = QStringLiteral("/proc/%1/root%2").arg(copy.process->processId()).arg(runDir);
            QMap<QString, QByteArray> there = Contents(seenThere);
            there.remove(QStringLiteral(".fill"));
            EXPECT_EQ(there, before);
        }
        ASSERT_TRUE(copy.PressOk(*x));

        if (c.kind == LeftInPlace) {
            ASSERT_TRUE(copy.process->waitForFinished(15000)) << "the program did not end once it had told why";
            EXPECT_EQ(copy.process->exitCode(), 2) << copy.Output().toStdString();
            EXPECT_EQ(Contents(dir), before);
            ::stat(QFile::encodeName(db).constData(), &st);
            EXPECT_EQ(st.st_mode, modeBefore);
        } else {
            // The first-run sign-in on a new database; the file kept whole under the name told.
            ASSERT_NE(copy.WaitFor(IsWindow(QStringLiteral("frmLogin")), &seen),
                      nullptr) << copy.Output().toStdString();
            const QStringList aside = QDir(dir).entryList({QStringLiteral("Tarv.crn.unreadable-*")}, QDir::Files | QDir::Hidden);
            ASSERT_EQ(aside.size(), 1);
            EXPECT_TRUE(text.contains(dir + QLatin1Char('/') + aside.first())) << text.toStdString();
            EXPECT_EQ(Digest(dir + QLatin1Char('/') + aside.first()), before.value(QStringLiteral("Tarv.crn")));
            ::kill(pid_t(copy.process->processId()), SIGTERM);
            ASSERT_TRUE(copy.process->waitForFinished(20000));
            try {
                auto fresh = dao::OpenDatabase(db, modDBchr::DBConnect());
                EXPECT_EQ(fresh->TableNames().size(), 10);
            } catch (const dao::DaoError &e) {
                ADD_FAILURE() << "the new database: " << e.what() << "\n" << copy.Output().toStdString();
            }
        }
        if (holder) {
            holder->closeWriteChannel();
            holder->waitForFinished(5000);
            holder.reset();
        }
    }
}

// Without a runtime folder the running-copy lock does not go to the temporary folder that all
// users share: a lock file that another user put there under the program's name does not keep
// the program from starting.
TEST_F(ProgramFolderX, ALockPlantedInTheSharedTemporaryFolderDoesNotStopTheStart)
{
    const QString dir = ProgramFolder(QStringLiteral("prog"));
    const QString shared = root + QStringLiteral("/tmp");
    ASSERT_TRUE(QDir().mkpath(shared));
    ::chmod(QFile::encodeName(shared).constData(), 01777);
    const QString planted = shared + QStringLiteral("/TarveloPC-%1.lock").arg(::getuid());
    {
        QFile f(planted);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("4242\nsomeone\nTarveloPC\n");
    }
    ASSERT_EQ(::chown(QFile::encodeName(planted).constData(), 65534, 65534), 0);
    const QString home = root + QStringLiteral("/home");
    ASSERT_TRUE(QDir().mkpath(home));

    QProcessEnvironment e = env;
    e.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    e.remove(QStringLiteral("XDG_CACHE_HOME"));
    e.insert(QStringLiteral("TMPDIR"), shared);
    e.insert(QStringLiteral("HOME"), home);
    ProgramOnX copy;
    Start(copy, dir, QStringLiteral("planted.map"), e, {QStringLiteral("setpriv"), kNoOverride});
    UiMap seen;
    EXPECT_NE(copy.WaitFor(IsWindow(QStringLiteral("frmLogin")), &seen),
              nullptr) << "the program " << (copy.Running() ? "runs" : "ended") << " and printed:\n" << copy.Output().toStdString();

    // Its lock is in a folder of the person's own, closed to others.
    const QString own = home + QStringLiteral("/.cache/TarveloPC");
    EXPECT_TRUE(QFile::exists(own + QStringLiteral("/TarveloPC-%1.lock").arg(::getuid())));
    EXPECT_EQ(testenv::FileMode(own), 0700);
    EXPECT_EQ(QDir(shared).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(planted).fileName()});
}

// A private folder for the lock that another user made beforehand cannot hold it: that is told,
// and the program starts all the same (the lock beside the database still keeps a second copy
// off the database).
TEST_F(ProgramFolderX, ALockFolderOfAnotherUserIsToldAndTheStartGoesOn)
{
    const QString dir = ProgramFolder(QStringLiteral("prog"));
    const QString home = root + QStringLiteral("/home");
    const QString taken = home + QStringLiteral("/.cache/TarveloPC");
    ASSERT_TRUE(QDir().mkpath(taken));
    ::chmod(QFile::encodeName(taken).constData(), 0700);
    ASSERT_EQ(::chown(QFile::encodeName(taken).constData(), 65534, 65534), 0);

    QProcessEnvironment e = env;
    e.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    e.remove(QStringLiteral("XDG_CACHE_HOME"));
    e.insert(QStringLiteral("HOME"), home);
    ProgramOnX copy;
    Start(copy, dir, QStringLiteral("taken.map"), e, {QStringLiteral("setpriv"), kNoOverride});
    UiMap seen;
    const UiItem *told = copy.WaitFor(IsMessageText, &seen);
    ASSERT_NE(told, nullptr) << "nothing was said; the program " << (copy.Running() ? "runs" : "ended") << " and printed:\n"
                             << copy.Output().toStdString();
    EXPECT_TRUE(told->text.contains(QStringLiteral("belongs to another user"))) << told->text.toStdString();
    EXPECT_TRUE(told->text.contains(taken)) << told->text.toStdString();
    ASSERT_TRUE(copy.PressOk(*x));
    EXPECT_NE(copy.WaitFor(IsWindow(QStringLiteral("frmLogin")), &seen),
              nullptr) << "the start did not go on:\n" << copy.Output().toStdString();
}

// A running-copy lock that a live process holds without answering the request to come forward
// is told; the start ends after it, and nothing is done to the folder.
TEST_F(ProgramFolderX, ALockHeldByACopyThatDoesNotAnswerIsTold)
{
    const QString dir = KnownPersonFolder(QStringLiteral("prog"));
    const QString lock = env.value(QStringLiteral("XDG_RUNTIME_DIR")) + QStringLiteral("/TarveloPC-%1.lock").arg(::getuid());
    QProcess silent;
    silent.start(QStringLiteral("flock"), {QStringLiteral("-n"), lock, QStringLiteral("sleep"), QStringLiteral("60")});
    ASSERT_TRUE(silent.waitForStarted(5000));
    ASSERT_TRUE(testenv::WaitFor([&] { return QFile::exists(lock); }, 5000));
    const QMap<QString, QByteArray> before = Contents(dir);

    ProgramOnX copy;
    Start(copy, dir, QStringLiteral("held.map"), env);
    UiMap seen;
    const UiItem *told = copy.WaitFor(IsMessageText, &seen);
    ASSERT_NE(told, nullptr) << "nothing was said; the program " << (copy.Running() ? "runs" : "ended") << " and printed:\n"
                             << copy.Output().toStdString();
    EXPECT_TRUE(told->text.contains(QStringLiteral("does not answer"))) << told->text.toStdString();
    EXPECT_TRUE(told->text.contains(lock)) << told->text.toStdString();
    ASSERT_TRUE(copy.PressOk(*x));
    ASSERT_TRUE(copy.process->waitForFinished(15000));
    EXPECT_EQ(copy.process->exitCode(), 2);
    EXPECT_EQ(Contents(dir), before);
    silent.kill();
    silent.waitForFinished(5000);
}

} // namespace

int main(int argc, char **argv)
{
    return xtest::RunAllTestsOnX(argc, argv);
}
