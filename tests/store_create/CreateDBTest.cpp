// Creation and opening of the database file, against real files.
#include "frame/frmLogin.h"
#include "frame/frmMain.h"
#include "base/modMain.h"
#include "platform/dao/dao.h"
#include "store/modDBchr.h"
#include "tests/support/EarlierDatabase.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <map>
#include <vector>

namespace {

// Runs f and turns its outcome into one number: 0 when f returns, the DaoError's Number() when it
// throws one. Any other exception passes through. This lets the case tables below compare a single
// int per statement.
int ErrorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const dao::DaoError &e) {
        return e.Number();
    }
    return 0;
}

// Each test gets its own temporary folder with a database path in it. TearDown drops the shared
// modMain::DB and unloads both forms, so an open database or a loaded window from one test never
// meets the next.
class CreateDBTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        testenv::PutEnv("TARV_NO_PAUSES", "1");
        // Loaded once for the whole suite, because the progress captions and details checked below
        // come from GetLangString.
        modMain::LoadLangTable(QStringLiteral(TARV_SOURCE_DIR "/data/StringTables.csv"));
    }
    void SetUp() override
    {
        // A folder per test keeps a file one test leaves, such as a Tarv.crn that CreateDB would
        // refuse to overwrite, away from the others.
        dir = testenv::MakeTempDir(QStringLiteral("store"));
        path = dir + QStringLiteral("/Tarv.crn");
    }
    void TearDown() override
    {
        // Leaves the next test with no database, which OpenFailuresLeaveTheDatabaseAsItWas relies
        // on at its start when it expects modMain::DB to be empty.
        modMain::DB.reset();
        frmLogin::Unload();
        frmMain::Unload();
    }
    QString dir;
    QString path;
};

// One expected field: its name, its dao type constant and its size. The size is the character
// width for text fields and 0 for every other type in Expected().
struct F {
    const char *name;
    int type;
    int size;
};
// Expected definition of one table. indexes lists, in the order Indexes() must return them, the
// single field each index covers and whether that index is primary.
struct Table {
    const char *name;
    std::vector<F> fields;
    std::vector<std::pair<const char *, bool>> indexes;   // field, primary
};
// Short aliases keep the rows of Expected() compact; each stands for the dao type constant
// compared with a field's Type.
constexpr int I = dao::dbInteger, D = dao::dbDouble, B = dao::dbByte, T = dao::dbText, M = dao::dbMemo;

// The schema CreateDB must produce, in the order TableNames(), Fields() and Indexes() return it.
// The static vector is built on the first call and shared by every test. Counting its entries
// gives 25 indexes, 5 of them primary, which are the totals checked after the loop in the first
// test.
const std::vector<Table> &Expected()
{
    static const std::vector<Table> tables = {
        {"tblUsers",
         {{"cUsrID", I, 0}, {"cPCUserName", T, 256}, {"cUserName", T, 60}, {"cPassw", T, 60}, {"cFullName", T, 60},
          {"cLangID", I, 0}, {"cTimeStart", D, 0}, {"cTimeEnd", D, 0}, {"cAutoStart", B, 0}, {"cAutoSynch", B, 0},
          {"cAutoCheck", B, 0}, {"cBalloons", B, 0}, {"cKey", T, 20}, {"cMask", T, 20}, {"cTimeOut", I, 0}},
         {{"cUsrID", true}, {"cPCUserName", false}}},
        {"tblCategs", {{"cCatID", D, 0}, {"cUsrID", I, 0}, {"cName", T, 60}, {"cChk", I, 0}},
         {{"cCatID", false}, {"cUsrID", false}}},
        {"tblDaily",
         {{"cID", D, 0}, {"cUsrID", I, 0}, {"cName", T, 60}, {"cStarted", I, 0}, {"cStarttime", D, 0}, {"cSec", D, 0},
          {"cDate", D, 0}, {"cTaskID", D, 0}, {"cCatID", D, 0}, {"cChk", I, 0}},
         {{"cID", true}, {"cUsrID", false}}},
        {"tblDailyComments", {{"cID", D, 0}, {"cComments", M, 0}, {"cUsrID", I, 0}}, {{"cID", true}, {"cUsrID", false}}},
        {"tblProjects", {{"cProjID", D, 0}, {"cUsrID", I, 0}, {"cName", T, 60}, {"cChk", I, 0}, {"cExp", I, 0}},
         {{"cProjID", false}, {"cUsrID", false}}},
        {"tblProjTasks",
         {{"cTaskID", D, 0}, {"cUsrID", I, 0}, {"cTaskName", T, 60}, {"cProjID", D, 0}, {"cChk", I, 0}, {"cExp", I, 0}},
         {{"cTaskID", false}, {"cProjID", false}, {"cUsrID", false}}},
        {"tblTaskCategs", {{"cUsrID", I, 0}, {"cTaskID", D, 0}, {"cCatID", D, 0}, {"cChk", I, 0}},
         {{"cTaskID", false}, {"cCatID", false}, {"cUsrID", false}}},
        {"tblExpCategs", {{"cExpID", D, 0}, {"cUsrID", I, 0}, {"cExpName", T, 60}, {"cChk", I, 0}},
         {{"cExpID", false}, {"cUsrID", false}}},
        {"tblDailyExp",
         {{"cID", D, 0}, {"cUsrID", I, 0}, {"cExpID", D, 0}, {"cAmount", T, 30}, {"cDate", D, 0}, {"cTime", D, 0},
          {"cTaskID", D, 0}, {"cProjID", D, 0}, {"cPayee", T, 60}, {"cCode", T, 30}, {"cChk", I, 0}},
         {{"cID", true}, {"cExpID", false}, {"cTaskID", false}, {"cProjID", false}, {"cUsrID", false}}},
        {"tblDailyExpComments", {{"cID", D, 0}, {"cComments", M, 0}, {"cUsrID", I, 0}},
         {{"cID", true}, {"cUsrID", false}}},
    };
    return tables;
}

// On success CreateDB returns 0 and sets DB. It also hides the main window's progress bar and
// leaves no override cursor, so the busy state is undone.
TEST_F(CreateDBTest, CreatesTheTenTablesWithTheirFieldsAndIndexesInAnEncryptedFile)
{
    QString why;
    ASSERT_EQ(modDBchr::CreateDB(path, &why), 0) << why.toStdString();
    ASSERT_TRUE(modMain::DB);
    EXPECT_FALSE(frmMain::Get()->PgB->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    QStringList names;
    for (const Table &t : Expected())
        names << QString::fromLatin1(t.name);
    EXPECT_EQ(modMain::DB->TableNames(), names);

    // Summed over all tables, so that the totals check Expected() itself as well as the file.
    int indexes = 0, primaries = 0;
    for (const Table &t : Expected()) {
        auto td = modMain::DB->ReadTableDef(QString::fromLatin1(t.name));
        ASSERT_EQ(td->Fields().size(), t.fields.size()) << t.name;
        for (std::size_t k = 0; k < t.fields.size(); ++k) {
            EXPECT_EQ(td->Fields()[k].Name, QString::fromLatin1(t.fields[k].name)) << t.name << " " << k;
            EXPECT_EQ(td->Fields()[k].Type, t.fields[k].type) << t.fields[k].name;
            EXPECT_EQ(td->Fields()[k].Size, t.fields[k].size) << t.fields[k].name;
        }
        ASSERT_EQ(td->Indexes().size(), t.indexes.size()) << t.name;
        for (std::size_t k = 0; k < t.indexes.size(); ++k) {
            const dao::Index &idx = td->Indexes()[k];
            EXPECT_EQ(idx.Name, QString::fromLatin1(t.indexes[k].first)) << t.name;
            // Every index here covers one field and is named after it, so the field's name must
            // equal the index name.
            ASSERT_EQ(idx.Fields.size(), 1u);
            EXPECT_EQ(idx.Fields[0].Name, idx.Name);
            EXPECT_EQ(idx.Primary, t.indexes[k].second) << t.name << "." << t.indexes[k].first;
            // Required is expected to be true for every index, not only for the primary ones.
            EXPECT_TRUE(idx.Required) << t.name << "." << t.indexes[k].first;
            ++indexes;
            primaries += idx.Primary ? 1 : 0;
        }
    }
    EXPECT_EQ(indexes, 25);
    EXPECT_EQ(primaries, 5);

    // Encrypted with the program's password; OpenDB of the held file is refused.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A plain SQLite file begins with the 16-byte header "SQLite format 3". Finding no such header
    // shows the file is stored encrypted.
    EXPECT_FALSE(f.read(16).startsWith("SQLite format 3"));
    f.close();
    dao::Database *held = modMain::DB.get();
    // While DB holds the file, OpenDB returns ErrFileInUse, keeps the very same Database object,
    // and writes a description into why.
    EXPECT_EQ(modDBchr::OpenDB(path, &why), dao::ErrFileInUse);
    EXPECT_EQ(modMain::DB.get(), held);
    EXPECT_FALSE(why.isEmpty());

    modMain::DB->Close();
    modMain::DB.reset();
    // After closing, only Tarv.crn is in the folder: no journal or other file stays beside it.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{QStringLiteral("Tarv.crn")});
    // The description pointer can be left out; the reopened file still lists all ten tables.
    EXPECT_EQ(modDBchr::OpenDB(path), 0);
    ASSERT_TRUE(modMain::DB);
    EXPECT_EQ(modMain::DB->TableNames().size(), 10);
}

// The cases run in order on one database with dbFailOnError, and each outcome is mapped to a
// number by ErrorOf. They build on the two rows inserted first.
TEST_F(CreateDBTest, TheSchemaHoldsTheEngineRules)
{
    ASSERT_EQ(modDBchr::CreateDB(path), 0);
    dao::Database &db = *modMain::DB;
    // These two rows are the targets of the duplicate-key and UPDATE cases below: cID 1 in
    // tblDaily and cID 1 in tblDailyExp.
    db.Execute("INSERT INTO tblDaily (cID, cUsrID, cName) VALUES (1, 1, 'a')", dao::dbFailOnError);
    db.Execute("INSERT INTO tblDailyExp (cID, cUsrID, cExpID, cTaskID, cProjID, cCode) VALUES (1, 1, 1, 1, 1, NULL)",
               dao::dbFailOnError);
    struct Case {
        const char *sql;
        int number;
    } cases[] = {
        {"INSERT INTO tblDaily (cID, cUsrID) VALUES (1, 2)", dao::ErrDuplicateKey},
        {"INSERT INTO tblDaily (cID, cUsrID) VALUES (NULL, 2)", dao::ErrNullInRequired},
        {"INSERT INTO tblDaily (cID) VALUES (2)", dao::ErrNullInRequired},
        {"INSERT INTO tblTaskCategs (cUsrID, cTaskID) VALUES (1, 5)", dao::ErrNullInRequired},
        {"INSERT INTO tblProjects (cProjID, cUsrID, cName) VALUES (7, 1, 'P')", 0},
        {"INSERT INTO tblProjects (cProjID, cUsrID, cName) VALUES (7, 2, 'P')", 0},
        {"INSERT INTO tblTaskCategs (cUsrID, cTaskID, cCatID) VALUES (1, 5, 6)", 0},
        {"INSERT INTO tblTaskCategs (cUsrID, cTaskID, cCatID) VALUES (1, 5, 6)", 0},
        {"UPDATE tblDailyExp SET cCode = '' WHERE cID = 1", dao::ErrZeroLength},
        {"UPDATE tblDailyExp SET cPayee = '' WHERE cID = 1", dao::ErrZeroLength},
        {"INSERT INTO tblDailyComments (cID, cUsrID, cComments) VALUES (1, 1, '')", dao::ErrZeroLength},
        {"UPDATE tblDaily SET cName = '' WHERE cID = 1", dao::ErrZeroLength},
        {"UPDATE tblDailyExp SET cCode = NULL, cPayee = NULL, cAmount = NULL WHERE cID = 1", 0},
        {"UPDATE tblDaily SET cStarted = 40000 WHERE cID = 1", dao::ErrNumericOverflow},
        {"INSERT INTO tblUsers (cUsrID, cPCUserName, cAutoStart) VALUES (1, 'me', 256)", dao::ErrNumericOverflow},
        {"INSERT INTO tblUsers (cUsrID, cPCUserName, cKey) VALUES (1, 'me', '123456789012345678901')", dao::ErrTextTooLong},
        {"INSERT INTO tblUsers (cUsrID, cPCUserName) VALUES (1, NULL)", dao::ErrNullInRequired},
        {"INSERT INTO tblUsers (cUsrID, cPCUserName, cKey, cMask) VALUES (1, 'me', '121', '2')", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ErrorOf([&] { db.Execute(QString::fromLatin1(c.sql), dao::dbFailOnError); }), c.number) << c.sql;
}

TEST_F(CreateDBTest, OpenFailuresLeaveTheDatabaseAsItWas)
{
    // A missing file gives ErrFileNotFound, leaves DB unset and creates no file at the path.
    EXPECT_EQ(modDBchr::OpenDB(path), dao::ErrFileNotFound);
    EXPECT_FALSE(modMain::DB);
    EXPECT_FALSE(QFile::exists(path));

    // Another password, and a file that is not a database: each with its own number.
    dao::CreateDatabase(dir + "/other.crn", ";LANGID=0x0409;CP=1252;COUNTRY=0;pwd=another", dao::dbEncrypt)->Close();
    {
        // A few bytes of text that are not a database, used to get ErrNotADatabase.
        QFile f(dir + "/junk.crn");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Tarvelo\n");
    }
    // A wrong password and a non-database each give their own number, and neither sets DB.
    EXPECT_EQ(modDBchr::OpenDB(dir + "/other.crn"), dao::ErrBadPassword);
    EXPECT_EQ(modDBchr::OpenDB(dir + "/junk.crn"), dao::ErrNotADatabase);
    EXPECT_FALSE(modMain::DB);

    // With a database open, a failed open keeps it.
    ASSERT_EQ(modDBchr::CreateDB(path), 0);
    dao::Database *open = modMain::DB.get();
    // A failed open while a database is held keeps the same object, still open.
    EXPECT_EQ(modDBchr::OpenDB(dir + "/junk.crn"), dao::ErrNotADatabase);
    EXPECT_EQ(modMain::DB.get(), open);
    EXPECT_TRUE(modMain::DB->IsOpen());

    // Another process is refused while the program holds the file.
    QProcess cli;
    cli.setProcessChannelMode(QProcess::MergedChannels);
    // The sqlcipher shell is given the program's own key, so a wrong key is not what stops it. The
    // merged output is expected to report the file as locked. The test needs sqlcipher on the
    // PATH.
    cli.start("sqlcipher", {"-batch", path});
    cli.write(QStringLiteral("PRAGMA key = '%1';\nSELECT count(*) FROM tblDaily;\n").arg(modDBchr::DBPassword).toUtf8());
    // Closing stdin ends the batch, so the shell exits and waitForFinished can return.
    cli.closeWriteChannel();
    ASSERT_TRUE(cli.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(cli.readAll()).contains("locked"));
}

namespace {

// The amount of each expense, by id.
std::map<int, QString> StoredAmounts()
{
    std::map<int, QString> out;
    auto rs = modMain::DB->OpenRecordset(QStringLiteral("SELECT cID, cAmount FROM tblDailyExp"), dao::dbOpenSnapshot);
    // Reads every user's expenses, keyed by cID. A NULL amount is written as "<Null>" so it stays
    // distinct from an empty text in the comparisons.
    for (; !rs->Eof(); rs->MoveNext())
        out[rs->Value(0).toInt()] = rs->Value(1).isNull() ? QStringLiteral("<Null>") : rs->Value(1).toString();
    return out;
}

// Closes and releases the connection, so that the next OpenDB starts from no database and a free
// file.
void CloseDB()
{
    modMain::DB->Close();
    modMain::DB.reset();
}

} // namespace

// Amounts that an earlier build stored in the number form of its locale are brought to the one
// stored form when the database is opened, in every profile's rows and whatever their state,
// where the text has one reading only; any other text is left as it stands. A second opening
// changes nothing more.
TEST_F(CreateDBTest, OpeningBringsAnEarlierBuildsAmountsToTheStoredForm)
{
    const struct {
        const char *text;     // as an earlier build stored it
        const char *opened;   // after the opening
    } cases[] = {
        {"1234.50", "1234.50"},       // the stored form
        {"12.99", "12.99"},
        {"1,240.00", "1240.00"},      // English
        {"1,234,567.89", "1234567.89"},
        {"1.240,00", "1240.00"},      // the decimal comma
        {"12,99", "12.99"},
        {"0,50", "0.50"},
        {".50", "0.50"},              // an older program's English form
        {",5", "0.50"},
        {"7", "7.00"},
        {"-3,20", "-3.20"},
        {" 12.50 ", "12.50"},
        {"1.234.567", "1234567.00"},
        {"1.234", "1.234"},           // 1.234 in English, 1234 with the decimal comma: left
        {"2,000", "2,000"},
        {"12,345", "12,345"},
        {"1.2.3", "1.2.3"},
        {"abc", "abc"},
        {"1000000000000.00", "1000000000000.00"},
    };
    ASSERT_EQ(modDBchr::CreateDB(path), 0);
    // Each case is inserted twice, for users 1 and 2, so case k (counting from 0) holds ids 2k+1
    // and 2k+2. For example, "1,240.00" is case 2 with ids 5 and 6, both expected as "1240.00".
    // cChk = id % 4 cycles through 0 to 3, so rows in every state are converted.
    int id = 0;
    std::map<int, QString> expected;
    for (const auto &c : cases) {
        for (int user : {1, 2}) {
            ++id;
            modMain::DB->Execute(QStringLiteral("INSERT INTO tblDailyExp (cID, cUsrID, cExpID, cAmount, cDate, cTime, cTaskID, "
                                                "cProjID, cPayee, cCode, cChk) VALUES (?, ?, 3, ?, 20240315, 36000, 10, 1, "
                                                "'Shop', NULL, ?)"),
                                 dao::dbFailOnError, {id, user, QString::fromLatin1(c.text), id % 4});
            expected[id] = QString::fromLatin1(c.opened);
        }
    }
    // A 39th row with a NULL amount, expected to stay NULL. For it (39-1)/2 = 19, and the modulo
    // by the 19 cases keeps the index in the failure message in range.
    ++id;
    modMain::DB->Execute(QStringLiteral("INSERT INTO tblDailyExp (cID, cUsrID, cExpID, cAmount, cDate, cTime, cTaskID, "
                                        "cProjID, cPayee, cCode, cChk) VALUES (?, 1, 3, NULL, 20240315, 36000, 10, 1, "
                                        "'Shop', NULL, 0)"),
                         dao::dbFailOnError, {id});
    expected[id] = QStringLiteral("<Null>");
    // The rows are written through this connection and then closed, so any change to them can only
    // be the work of the next OpenDB.
    CloseDB();

    ASSERT_EQ(modDBchr::OpenDB(path), 0);
    const std::map<int, QString> opened = StoredAmounts();
    // Equal counts first: the opening must neither add nor drop a row.
    ASSERT_EQ(opened.size(), expected.size());
    for (const auto &[row, text] : expected)
        EXPECT_EQ(opened.at(row), text) << "row " << row << " stored as \"" << cases[(row - 1) / 2 % std::size(cases)].text << "\"";
    CloseDB();

    // Once: the next opening finds nothing more to change.
    ASSERT_EQ(modDBchr::OpenDB(path), 0);
    // The second opening must leave the first one's results exactly as they are.
    EXPECT_EQ(StoredAmounts(), opened);
}

// The rows the opening could not read are named to the person: the current user's rows not
// accepted yet, by day.
TEST_F(CreateDBTest, TheAmountsThatCouldNotBeReadAreListed)
{
    // Traced: row 1 ("1.234", chk 0) and row 2 ("abc", chk 2) are listed. Row 3 ("2,000", chk 1),
    // row 4 (converted from "12,50"), row 5 (user 2) and row 6 ("9.95") are not. Row 2, dated
    // 20240315, comes before row 1, dated 20240316.
    ASSERT_EQ(modDBchr::CreateDB(path), 0);
    const struct {
        int id, user, day, chk;
        const char *amount;
    } rows[] = {
        {1, 1, 20240316, 0, "1.234"}, {2, 1, 20240315, 2, "abc"},   {3, 1, 20240315, 1, "2,000"},
        {4, 1, 20240315, 0, "12,50"}, {5, 2, 20240315, 0, "1.234"}, {6, 1, 20240314, 3, "9.95"},
    };
    for (const auto &r : rows)
        modMain::DB->Execute(QStringLiteral("INSERT INTO tblDailyExp (cID, cUsrID, cExpID, cAmount, cDate, cTime, cTaskID, "
                                            "cProjID, cPayee, cCode, cChk) VALUES (?, ?, 3, ?, ?, 36000, 10, 1, 'Shop', NULL, ?)"),
                             dao::dbFailOnError, {r.id, r.user, QString::fromLatin1(r.amount), r.day, r.chk});
    CloseDB();
    ASSERT_EQ(modDBchr::OpenDB(path), 0);
    // Set before the call, so only user 1's rows are candidates.
    modMain::CurrentUserID = 1;
    std::vector<modDBchr::ExpenseEntry> unread;
    ASSERT_EQ(modDBchr::LoadUnreadableAmounts(unread), 0);
    QStringList got;
    for (const auto &e : unread)
        got << QStringLiteral("%1 %2").arg(e.cID).arg(e.cAmount);
    EXPECT_EQ(got, (QStringList{"2 abc", "1 1.234"}));
}

TEST_F(CreateDBTest, FailedCreationReportsAndCleansUp)
{
    frmLogin::Get();
    // Hidden beforehand, so a bar left visible by the failed creation would show in the check
    // below.
    frmMain::Get()->PgB->setVisible(false);
    // An existing file is refused and left alone.
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    QString description;
    // An existing file gives ErrDatabaseExists, and its bytes must still read "keep me"
    // afterwards.
    EXPECT_EQ(modDBchr::CreateDB(path, &description), dao::ErrDatabaseExists);
    EXPECT_FALSE(description.isEmpty());
    // The text is the engine's own description of this failure.
    EXPECT_TRUE(description.contains(QStringLiteral("exists"))) << description.toStdString();
    EXPECT_FALSE(modMain::DB);
    EXPECT_FALSE(frmMain::Get()->PgB->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("keep me"));

    // A path inside a folder that does not exist gives ErrInvalidPath. That failure also leaves no
    // DB and no override cursor.
    EXPECT_EQ(modDBchr::CreateDB(dir + "/no/such/folder/Tarv.crn"), dao::ErrInvalidPath);
    EXPECT_FALSE(modMain::DB);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Records what the sign-in window and the progress bar show each time the message label is
// painted, which ShowProgress does once per step.
class StepRecorder : public QObject {
public:
    struct Step {
        QString caption, detail;
        int value;
    };
    std::vector<Step> steps;
    // Reads both labels and the main bar at each paint of lblMsg. A paint with the same caption
    // and bar value as the last recorded step is dropped, so repaints collapse into one step; the
    // detail is not compared. It returns false so the label still paints.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint) {
            frmLogin *login = frmLogin::Peek();
            Step s{login->lblMsg->text(), login->lblMsg1->text(), frmMain::Get()->PgB->value()};
            if (steps.empty() || steps.back().caption != s.caption || steps.back().value != s.value)
                steps.push_back(s);
        }
        return false;
    }
};

TEST_F(CreateDBTest, ProgressStepsShowOnTheSignInWindow)
{
    frmMain *main = frmMain::Get();
    main->show();
    frmLogin *login = frmLogin::Get();
    login->show();
    // Paint events only reach an exposed window, so recording starts once the window is on screen.
    ASSERT_TRUE(testenv::WaitFor([&] { return login->windowHandle() && login->windowHandle()->isExposed(); }));
    StepRecorder rec;
    login->lblMsg->installEventFilter(&rec);

    ASSERT_EQ(modDBchr::CreateDB(path, nullptr, login), 0);

    const QString crlf = "\r\n";
    const QString intro = modMain::GetLangString(1300) + crlf + crlf + modMain::GetLangString(1301) + crlf + crlf
                          + modMain::GetLangString(1302) + " ";
    const int dots[] = {1, 2, 3, 4, 5, 6, 7, 8, 8, 9, 0};
    // Eleven steps with bar values 0, 10, …, 100. The captions carry the dot counts in dots[]:
    // steps 7 and 8 both have 8 dots but differ in value, so both are recorded, and the last step
    // has none. A step whose detail string is empty goes unchecked.
    ASSERT_EQ(rec.steps.size(), 11u);
    for (int k = 0; k < 11; ++k) {
        EXPECT_EQ(rec.steps[k].caption, intro + QString(dots[k], '.')) << k;
        EXPECT_EQ(rec.steps[k].value, k * 10) << k;
        const QString detail = modMain::GetLangString(int16_t(1303 + k));
        if (!detail.isEmpty()) {
            EXPECT_EQ(rec.steps[k].detail, "  " + detail) << k;
        }
    }
    // The bar is hidden again once creation ends.
    EXPECT_FALSE(main->PgB->isVisible());

    // An empty detail leaves the detail line as it was.
    modDBchr::ShowProgress("x", 5, "", login);
    EXPECT_EQ(login->lblMsg->text(), "x");
    EXPECT_EQ(login->lblMsg1->text(), rec.steps.back().detail);
    EXPECT_EQ(main->PgB->value(), 5);
}

TEST_F(CreateDBTest, WithoutADisplayNothingIsShown)
{
    frmMain *main = frmMain::Get();
    const int before = main->PgB->value();
    ASSERT_EQ(modDBchr::CreateDB(path), 0);
    // With no login window, ShowProgress changes no bar value and does not load the sign-in form,
    // so FormLoaded for it stays false.
    modDBchr::ShowProgress("caption", 50, "detail", nullptr);
    EXPECT_EQ(main->PgB->value(), before);
    EXPECT_EQ(frmLogin::Peek(), nullptr);
    EXPECT_FALSE(modMain::FormLoaded[modMain::fiLogin]);
}

TEST_F(CreateDBTest, TheSignInWindowShowsTheStepsWithoutLoadingTheMainWindow)
{
    // The main window was unloaded: the creation must not bring it back for its bar.
    frmMain::Unload();
    frmLogin *login = frmLogin::Get();
    // The detail lines are still written while frmMain::Peek() stays null. The last one is string
    // 1313, the detail of the eleventh step.
    ASSERT_EQ(modDBchr::CreateDB(path, nullptr, login), 0);
    EXPECT_EQ(frmMain::Peek(), nullptr);
    EXPECT_EQ(login->lblMsg1->text(), "  " + modMain::GetLangString(1313));
}

} // namespace

// An earlier build kept logon names of at most 20 characters. Its file is widened once, when
// it is opened: tblUsers becomes the table a new database has, with its rows (row ids too),
// its indexes and its rules; every other table, index and trigger of the file stays exactly as
// it was. A second opening changes nothing.
TEST_F(CreateDBTest, AnEarlierBuildsFileHasItsLogonNamesWidenedOnceWhenOpened)
{
    // The table as a new database has it.
    ASSERT_EQ(modDBchr::CreateDB(dir + QStringLiteral("/new.crn")), 0);
    // tblUsers as CreateDB makes it, the reference for the widened table.
    const testdb::Contents fresh = testdb::ReadContents(*modMain::DB);
    CloseDB();

    ASSERT_EQ(testdb::MakeEarlierBuildDatabase(path), QString());
    testdb::Contents before;
    {
        // Opened through dao directly rather than OpenDB, so no widening runs while the test fills
        // the file.
        auto db = dao::OpenDatabase(path, modDBchr::DBConnect());
        testdb::AddProfile(*db, 1, QStringLiteral("nikos"), QStringLiteral("Níkos Pappás"));
        testdb::AddProfile(*db, 3, QStringLiteral("maria.o"), QStringLiteral("Maria O'Brien"));
        db->Execute(QStringLiteral("INSERT INTO tblDaily (cID, cUsrID, cName, cStarted, cStarttime, cSec, cDate, cTaskID, "
                                   "cCatID, cChk) VALUES (1, 1, 'Design', 0, 32400, 3600, 20240315, 10, 5, 0)"),
                    dao::dbFailOnError);
        db->Execute(QStringLiteral("INSERT INTO tblProjects (cProjID, cUsrID, cName, cChk, cExp) VALUES (7, 3, 'Harbour', 0, 0)"),
                    dao::dbFailOnError);
        // The width of the logon names in this file.
        EXPECT_EQ(ErrorOf([&] {
                      // A 25-character name fails with ErrTextTooLong, which shows this file still
                      // has the narrow column.
                      testdb::AddProfile(*db, 4, QStringLiteral("konstantinos.papadopoulos"), QStringLiteral("K. P."));
                  }),
                  dao::ErrTextTooLong);
        before = testdb::ReadContents(*db);
        db->Close();
    }

    ASSERT_EQ(modDBchr::OpenDB(path), 0);
    const testdb::Contents opened = testdb::ReadContents(*modMain::DB);
    EXPECT_EQ(opened.rows, before.rows);
    for (const QString &table : before.schema.keys()) {
        if (table != QLatin1String("tblUsers")) {
            EXPECT_EQ(opened.schema.value(table), before.schema.value(table)) << table.toStdString();
        }
    }
    // Keeps only the first three '|'-separated fields of each schema entry, so anything after them
    // does not take part in the comparison.
    auto withoutPages = [](QStringList entries) {
        for (QString &e : entries)
            e = e.section(QLatin1Char('|'), 0, 2);
        return entries;
    };
    EXPECT_EQ(withoutPages(opened.schema.value(QStringLiteral("tblUsers"))),
              withoutPages(fresh.schema.value(QStringLiteral("tblUsers"))));
    // After widening, the open file reports a width of 256 for logon names.
    EXPECT_EQ(modDBchr::RoomForLogonName(QStringLiteral("konstantinos.papadopoulos")).width, 256);

    // Once: the next opening finds the table as it is and leaves it.
    CloseDB();
    ASSERT_EQ(modDBchr::OpenDB(path), 0);
    EXPECT_EQ(testdb::ReadContents(*modMain::DB).schema, opened.schema);

    // The table's rules, its new width among them.
    const QVariant null;
    // Rules of the rebuilt table: 256 characters fit and 257 do not. The default QVariant passes a
    // NULL.
    const struct {
        const char *what;
        QVariantList params;   // cUsrID, cPCUserName, cKey
        int number;
    } cases[] = {
        {"a logon name of 256 characters", {10, QString(256, QChar(u'κ')), QStringLiteral("121")}, 0},
        {"one of 257", {11, QString(257, QChar(u'k')), QStringLiteral("121")}, dao::ErrTextTooLong},
        {"an empty logon name", {12, QString(""), QStringLiteral("121")}, dao::ErrZeroLength},
        {"no logon name", {13, null, QStringLiteral("121")}, dao::ErrNullInRequired},
        {"an id taken", {3, QStringLiteral("other"), QStringLiteral("121")}, dao::ErrDuplicateKey},
        {"a hot key of 21 characters", {14, QStringLiteral("other"), QString(21, QChar(u'1'))}, dao::ErrTextTooLong},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ErrorOf([&] {
                      modMain::DB->Execute(QStringLiteral("INSERT INTO tblUsers (cUsrID, cPCUserName, cKey) VALUES (?, ?, ?)"),
                                           dao::dbFailOnError, c.params);
                  }),
                  c.number)
            << c.what;
}

// A file whose tblUsers could not be widened keeps its width, and the sign-in learns it.
TEST_F(CreateDBTest, TheRoomForALogonNameIsTheOpenFilesWidth)
{
    ASSERT_EQ(testdb::MakeEarlierBuildDatabase(path), QString());
    // Set directly with dao, bypassing OpenDB, so tblUsers keeps its width of 20.
    modMain::DB = dao::OpenDatabase(path, modDBchr::DBConnect());
    const struct {
        QString name;
        int length;
        bool fits;
    } cases[] = {
        {QStringLiteral("konstantinos.papadopoulos"), 25, false},
        {QString(20, QChar(u'ω')), 20, true},
        {QString(), 0, false},
        // Characters, not the two halves that a character beyond the first plane takes.
        {QString::fromUtf8("\xF0\x9D\x92\x9C").repeated(20), 20, true},
    };
    for (const auto &c : cases) {
        const modDBchr::LogonNameRoom room = modDBchr::RoomForLogonName(c.name);
        // length counts characters: 25 for the long name, 0 for the empty one, and 20 for twenty
        // characters that take two UTF-16 units each. In these cases Fits() holds only for lengths
        // from 1 to 20.
        EXPECT_EQ(room.length, c.length) << c.name.toStdString();
        EXPECT_EQ(room.width, 20);
        EXPECT_EQ(room.Fits(), c.fits) << c.name.toStdString();
    }
}
