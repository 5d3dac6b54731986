// Cost of the timers window's display tick: one timer left running in the real window
// (headless) while the event loop runs, as it does all day on a person's desktop. Reports the
// share of one core the process used over the wall time (target: under one percent) and the
// number of ticks that came.
#include "bench/BenchSupport.h"
#include "base/ReceivedBatch.h"
#include "base/modMain.h"
#include "frame/frmMain.h"
#include "platform/system/System.h"
#include "recorder/frmStart.h"
#include "store/modDBchr.h"
#include "ui/Lists.h"

#include <QEventLoop>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

bench::BenchApp *g_app = nullptr;

double CpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// A database with one project, task and category, and the timers window with that timer
// started.
frmStart *StartOneTimer()
{
    using namespace modMain;
    modDBchr::CreateDB(g_app->Path(QStringLiteral("Tarv.crn")));
    CurrentUserID = 1;
    ReceivedBatch reference;
    reference.projects = {{10, QStringLiteral("Website"), QStringLiteral("TRUE"),
                           {{100, QStringLiteral("Design"), QStringLiteral("TRUE"), {{1000, QStringLiteral("Meetings")}}}}}};
    modDBchr::SaveReferenceDownload(reference, false);
    frmMain::Get()->show();
    frmStart *w = frmStart::Get();
    w->ShowForm();
    if (w->MyTree->Count() == 0)
        ui::FillProjectTree(w->MyTree, false, false);
    w->AddTimers({{QStringLiteral("Meetings"), 1000, QStringLiteral("Design"), 100, QStringLiteral("Website"), 10}});
    w->lstTimers->SetRow(0);
    w->lstTimers_Click();
    w->btnStart->click();
    QApplication::processEvents();
    return w;
}

// Each iteration lets the event loop run for ten seconds with the timer running.
void BM_RunningTimerTick(benchmark::State &state)
{
    frmStart *w = StartOneTimer();
    if (!w->tmr->isActive()) {
        state.SkipWithError("the timer did not start");
        return;
    }
    int ticks = 0;
    QObject::connect(w->tmr, &QTimer::timeout, [&] { ++ticks; });
    double cpu = 0, wallSeconds = 0;
    for (auto _ : state) {
        const double cpu0 = CpuSeconds();
        QElapsedTimer wall;
        wall.start();
        QEventLoop loop;
        QTimer::singleShot(10000, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
        cpu += CpuSeconds() - cpu0;
        wallSeconds += wall.elapsed() / 1000.0;
        state.SetIterationTime(wall.elapsed() / 1000.0);
    }
    state.counters["cpu_share_pct"] = wallSeconds > 0 ? 100.0 * cpu / wallSeconds : 0;
    state.counters["ticks"] = ticks;
}
BENCHMARK(BM_RunningTimerTick)->UseManualTime()->Iterations(3)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    bench::BenchApp app(argc, argv);
    g_app = &app;
    app.UseAsProgramDir();
    sysplat::SetOnlineOverride(false);
    app.Run();
    frmStart::Unload();
    frmMain::Unload();
    return 0;
}
