// Speed of the daily log window on a large database: 50,000 entries over ten years (2,500
// days), one of them with 100 entries. Loading that day into the window's grid and filling
// the day list should each take well under 50 ms.
#include "bench/BenchSupport.h"
#include "frame/frmMain.h"
#include "base/modMain.h"
#include "platform/dao/dao.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Tag.h"
#include "store/modDBchr.h"
#include "timelog/frmDaily.h"
#include "ui/Lists.h"

#include <QDate>

#include <benchmark/benchmark.h>

namespace {

// The big day alone holds 100 entries; the other 49,900 are spread over the remaining 2,499 days.
constexpr int kDays = 2500;
constexpr int kEntries = 50000;
constexpr int kBigDay = 100;
int32_t g_bigDay = 0;

bool Fill(const QString &path)
{
    using namespace modMain;
    // CreateDB leaves the new database open in modMain::DB, which every insert below uses; the
    // reference download supplies project 1, task 10 and category 100 that each entry names.
    if (modDBchr::CreateDB(path) != 0)
        return false;
    CurrentUserID = 1;
    ReceivedBatch reference;
    reference.projects = {{1, QStringLiteral("Alpha"), QStringLiteral("TRUE"),
                           {{10, QStringLiteral("Design"), QStringLiteral("TRUE"), {{100, QStringLiteral("Drawing")}}}}}};
    if (modDBchr::SaveReferenceDownload(reference, false) != 0)
        return false;
    // Every fourth or so day of ten years has entries.
    const QDate first(2015, 1, 1);
    double id = 0;
    int left = kEntries - kBigDay;
    for (int d = 0; d < kDays; ++d) {
        // Offsets step by 1 or 2 days and never repeat (d = 3 gives 3 * 3650 / 2500 = 4), so all
        // 2,500 day keys are distinct.
        const int32_t day = DateToLong(first.addDays(d * 3650 / kDays));
        const bool big = d == kDays / 2;
        if (big)
            g_bigDay = day;
        // Each other day takes what is left divided by the days still to fill, not counting the
        // big day while it lies ahead. So d = 0 takes 49900 / 2499 = 19, and the last day's
        // divisor is 1, which brings the total to exactly 50,000.
        const int n = big ? kBigDay : left / (kDays - d - (d < kDays / 2 ? 1 : 0));
        if (!big)
            left -= n;
        // One transaction per day keeps the inserts from committing one by one.
        DB->Execute(QStringLiteral("BEGIN"));
        for (int i = 0; i < n; ++i) {
            ++id;
            DB->Execute(QStringLiteral("INSERT INTO tblDaily (cName, cID, cUsrID, cStarted, cStarttime, cSec, cDate, "
                                       "cTaskID, cCatID, cChk) VALUES ('Drawing', ?, 1, 0, ?, 300, ?, 10, 100, 0)"),
                        dao::dbFailOnError, {id, double((n - i) * 400 % 86000), double(day)});
            if (i % 4 == 0)
                DB->Execute(QStringLiteral("INSERT INTO tblDailyComments (cID, cUsrID, cComments) VALUES (?, 1, ?)"),
                            dao::dbFailOnError, {id, QStringLiteral("A comment of some length, as people write them.")});
        }
        DB->Execute(QStringLiteral("COMMIT"));
    }
    return true;
}

void BM_LoadDayOf100Entries(benchmark::State &state)
{
    frmDaily *w = frmDaily::Get();
    // The day shown through its label, as the calendar shows one.
    w->lblDay->SetCaption(modMain::ShortDateText(modMain::LongToDate(g_bigDay).value()));
    for (auto _ : state) {
        // A true result counts as failure.
        if (w->LoadDailyLog())
            state.SkipWithError("LoadDailyLog failed");
    }
    // Checked once after the timed loop: all 100 entries of the big day must be in the grid.
    if (w->lstLog->Rows() != kBigDay)
        state.SkipWithError("the day did not load whole");
}
BENCHMARK(BM_LoadDayOf100Entries)->Unit(benchmark::kMillisecond);

void BM_FillDayListOf2500Days(benchmark::State &state)
{
    forms::ComboBox list;
    for (auto _ : state)
        ui::FillRecordedDatesCombo(&list);
    // One list entry per distinct day key is expected.
    if (list.ListCount() != kDays)
        state.SkipWithError("the list is not whole");
}
BENCHMARK(BM_FillDayListOf2500Days)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    bench::BenchApp app(argc, argv);
    app.UseAsProgramDir();
    if (!Fill(app.Path(QStringLiteral("Tarv.crn"))))
        return 1;
    app.Run();
    frmDaily::Unload();
    frmMain::Unload();
    return 0;
}
