// Speed of the reference tables: a whole download stored as the synchronisation window stores
// it, and the project tree filled from it. The set: 200 projects of 10 tasks, 5 categories per
// task (from a pool of 60), 20 expense categories; a second local user holds the same set.
#include "bench/BenchSupport.h"
#include "base/modMain.h"
#include "platform/dao/dao.h"
#include "platform/forms/ImageList.h"
#include "platform/forms/TreeView.h"
#include "store/modDBchr.h"
#include "ui/Lists.h"

#include <QFile>

#include <benchmark/benchmark.h>

namespace {

constexpr int kProjects = 200;
constexpr int kTasksPerProject = 10;
constexpr int kCategsPerTask = 5;
constexpr int kCategPool = 60;
constexpr int kExpCategs = 20;

bench::BenchApp *g_app = nullptr;

QString FreshDB()
{
    const QString path = g_app->NextDatabasePath();
    modDBchr::CreateDB(path);
    return path;
}

ReceivedBatch TheSet()
{
    ReceivedBatch set;
    for (int p = 1; p <= kProjects; ++p) {
        ReceivedProject project{double(p), QStringLiteral("Project %1's").arg(p, 3, 10, QLatin1Char('0')),
                                p % 7 == 0 ? QStringLiteral("FALSE") : QStringLiteral("TRUE"), {}};
        for (int t = 1; t <= kTasksPerProject; ++t) {
            const int id = p * 100 + t;
            ReceivedTask task{double(id), QStringLiteral("Task %1").arg(id),
                              t % 4 == 0 ? QStringLiteral("FALSE") : QString(), {}};
            for (int c = 0; c < kCategsPerTask; ++c) {
                const int categ = (id * 7 + c * 11) % kCategPool + 1;
                task.categories.append({double(categ), QStringLiteral("Activity %1").arg(categ)});
            }
            project.tasks.append(task);
        }
        set.projects.append(project);
    }
    for (int x = 1; x <= kExpCategs; ++x)
        set.expCategories.append({double(x), QStringLiteral("Expense %1").arg(x)});
    return set;
}

// One download as the synchronisation window stores it, for the current user.
void Download()
{
    static const ReceivedBatch set = TheSet();
    modDBchr::SaveReferenceDownload(set, false);
}

// The first download of user 1 into tables that hold user 2's set already.
void BM_FirstDownload(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = FreshDB();
        modMain::CurrentUserID = 2;
        Download();
        modMain::CurrentUserID = 1;
        state.ResumeTiming();
        Download();
        state.PauseTiming();
        bench::CloseDatabase();
        QFile::remove(path);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstDownload)->Unit(benchmark::kMillisecond)->Iterations(3);

// A later download of the same set: every item is found and its mark raised.
void BM_RepeatDownload(benchmark::State &state)
{
    const QString path = FreshDB();
    modMain::CurrentUserID = 2;
    Download();
    modMain::CurrentUserID = 1;
    Download();
    for (auto _ : state)
        Download();
    bench::CloseDatabase();
    QFile::remove(path);
}
BENCHMARK(BM_RepeatDownload)->Unit(benchmark::kMillisecond)->Iterations(3);

void FillTree(benchmark::State &state, bool tasksOnly, bool expensesOnly, int expectedMin)
{
    const QString path = FreshDB();
    modMain::CurrentUserID = 2;
    Download();
    modMain::CurrentUserID = 1;
    Download();
    forms::TreeView tree;
    tree.SetImageList(&forms::ProjectTreeImages());
    for (auto _ : state) {
        ui::FillProjectTree(&tree, tasksOnly, expensesOnly);
        if (tree.Count() < expectedMin)
            state.SkipWithError("tree not filled");
    }
    state.counters["nodes"] = tree.Count();
    bench::CloseDatabase();
    QFile::remove(path);
}

// The full tree as the timers window, the task loader and the daily log show it.
void BM_FillProjectTree(benchmark::State &state)
{
    FillTree(state, false, false, kProjects * kTasksPerProject * (1 + kCategsPerTask));
}
BENCHMARK(BM_FillProjectTree)->Unit(benchmark::kMillisecond);

// Tasks only, with the expense filter, as the daily expenses window shows it.
void BM_FillExpenseTree(benchmark::State &state)
{
    FillTree(state, true, true, 1);
}
BENCHMARK(BM_FillExpenseTree)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    bench::BenchApp app(argc, argv);
    g_app = &app;
    app.Run();
    return 0;
}
