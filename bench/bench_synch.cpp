// Speed of the synchronisation window's send: 1,000 time-log entries and 200 expenses of the
// current user, each with a comment, sent one request each to the reference service on
// 127.0.0.1 over HTTPS, every send state written as its reply comes. Each round starts from
// rows that are all unsent.
#include "bench/BenchSupport.h"
#include "frame/frmMain.h"
#include "base/modMain.h"
#include "platform/dao/dao.h"
#include "store/modDBchr.h"
#include "sync/frmSynch.h"

#include <benchmark/benchmark.h>

namespace {

// The counts must match the rows FillRows writes and the totals Sent checks.
constexpr int kEntries = 1000, kExpenses = 200;

// The account served to the program: category 100, expense category 7 and task 10 of project 1,
// the same ids the rows below refer to.
const char Data[] = R"({ "accounts": [ { "username": "bench", "password": "bench", "fullname": "Bench",
  "categories": [ { "id": 100, "name": "Design" } ],
  "expenseCategories": [ { "id": 7, "name": "Hotel" } ],
  "projects": [ { "id": 1, "name": "Alpha", "tasks": [ { "id": 10, "name": "Logo", "categories": [100] } ] } ] } ] })";

// Fills a new database for user "bench" with task 10 of project 1, 1,000 entries with a comment
// each and 200 expenses, all written with cChk 0. BEGIN and COMMIT make the loops one transaction.
void FillRows(const QString &path)
{
    modDBchr::CreateDB(path);
    modMain::PCUserName = QStringLiteral("bench");
    {
        int16_t id = -1;
        modDBchr::CreateUser(id);
        modMain::CurrentUserID = id;
    }
    dao::Database &db = *modMain::DB;
    db.Execute(QStringLiteral("INSERT INTO tblProjTasks (cTaskID, cUsrID, cTaskName, cProjID, cChk, cExp) "
                              "VALUES (10, ?, 'Logo', 1, 0, 0)"),
               dao::dbFailOnError, {modMain::CurrentUserID});
    db.Execute(QStringLiteral("BEGIN"));
    for (int i = 1; i <= kEntries; ++i) {
        // Twenty entries share each day: i=1..19 fall on 20070101, i=20 starts 20070102, and after
        // 28 days, at i=560, the days start over. Start times (i%20)*1200 space the entries of a
        // day 1,200 s apart, and each lasts 600 s, so none of them overlap.
        const double day = 20070101 + (i / 20) % 28;
        db.Execute(QStringLiteral("INSERT INTO tblDaily (cID, cUsrID, cName, cStarted, cStarttime, cSec, cDate, "
                                  "cTaskID, cCatID, cChk) VALUES (?, ?, 'x', 0, ?, 600, ?, 10, 100, 0)"),
                   dao::dbFailOnError, {double(i), modMain::CurrentUserID, double((i % 20) * 1200), day});
        db.Execute(QStringLiteral("INSERT INTO tblDailyComments (cID, cUsrID, cComments) VALUES (?, ?, ?)"),
                   dao::dbFailOnError, {double(i), modMain::CurrentUserID, QStringLiteral("Entrée n° %1").arg(i)});
    }
    for (int i = 1; i <= kExpenses; ++i) {
        db.Execute(QStringLiteral("INSERT INTO tblDailyExp (cID, cUsrID, cExpID, cAmount, cDate, cTime, cTaskID, "
                                  "cProjID, cPayee, cCode, cChk) VALUES (?, ?, 7, '12.50', 20070105, 36000, 10, 1, "
                                  "'Café', 'R', 0)"),
                   dao::dbFailOnError, {double(i), modMain::CurrentUserID});
    }
    db.Execute(QStringLiteral("COMMIT"));
}

// Counts the rows of any user marked cChk = 1, read from the single row that COUNT(*) returns.
int Sent(const char *table)
{
    auto rs = modMain::DB->OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE cChk = 1").arg(QLatin1String(table)),
                                         dao::dbOpenSnapshot);
    return rs->Value(0).toInt();
}

void BM_SendAll1000EntriesAnd200Expenses(benchmark::State &state)
{
    frmSynch *w = frmSynch::Get();
    for (auto _ : state) {
        state.PauseTiming();
        // Untimed reset: all rows are marked unsent and the logged-in flag is cleared, so every
        // round starts from the same state.
        modMain::DB->Execute(QStringLiteral("UPDATE tblDaily SET cChk = 0"));
        modMain::DB->Execute(QStringLiteral("UPDATE tblDailyExp SET cChk = 0"));
        modMain::ServerLoggedIn = false;
        state.ResumeTiming();
        w->btnConnect_Click(1);
        state.PauseTiming();
        // Every entry and every expense must be marked sent after the round.
        if (Sent("tblDaily") != kEntries || Sent("tblDailyExp") != kExpenses)
            state.SkipWithError("not every row was accepted");
        state.ResumeTiming();
    }
    // One request per row, 1,200 in all.
    state.counters["requests"] = kEntries + kExpenses;
}
BENCHMARK(BM_SendAll1000EntriesAnd200Expenses)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    bench::BenchApp app(argc, argv);
    app.UseAsProgramDir();
    modMain::LoadLangTable(QStringLiteral(TARV_SOURCE_DIR "/data/StringTables.csv"));

    bench::BenchService service;
    if (!service.Start(app, Data))
        return 1;
    bench::StoreBenchCredentials();
    // The rows are written after the service has started and the credentials are stored.
    FillRows(app.Path(QStringLiteral("Tarv.crn")));

    app.Run();

    frmSynch::Unload();
    frmMain::Unload();
    return 0;
}
